/*
 * Finds a named section's bytes in a 64-bit little-endian ELF file held in memory, checking each
 * header offset and size against the file's length before reading it.
 */
#include "tools/elf_section.h"

#include <cstring>
#include <elf.h>

namespace {

// Compares size with the room left after offset rather than adding the two, so a huge offset
// cannot wrap around: offset 10 and size 5 in a 12-byte file give 5 <= 2, false.
bool fits(std::span<const uint8_t> file, uint64_t offset, uint64_t size) {
    return offset <= file.size() && size <= file.size() - offset;
}

} // namespace

std::span<const uint8_t> elfSection(std::span<const uint8_t> file, const std::string& name) {
    Elf64_Ehdr head;
    if (file.size() < sizeof head)
        return {};
    std::memcpy(&head, file.data(), sizeof head);
    if (std::memcmp(head.e_ident, ELFMAG, SELFMAG) != 0 || head.e_ident[EI_CLASS] != ELFCLASS64 ||
        head.e_ident[EI_DATA] != ELFDATA2LSB || head.e_shentsize != sizeof(Elf64_Shdr) ||
        !fits(file, head.e_shoff, uint64_t(head.e_shnum) * sizeof(Elf64_Shdr)) ||
        head.e_shstrndx >= head.e_shnum)
        return {};

    auto sectionHead = [&](size_t index) {
        Elf64_Shdr section;
        std::memcpy(&section, file.data() + head.e_shoff + index * sizeof section, sizeof section);
        return section;
    };
    Elf64_Shdr names = sectionHead(head.e_shstrndx);
    if (!fits(file, names.sh_offset, names.sh_size))
        return {};
    for (size_t i = 0; i < head.e_shnum; ++i) {
        Elf64_Shdr section = sectionHead(i);
        // Names that start outside the name table are skipped, as are SHT_NOBITS sections, which
        // have no bytes in the file.
        if (section.sh_name >= names.sh_size || section.sh_type == SHT_NOBITS)
            continue;
        const char* start =
            reinterpret_cast<const char*>(file.data() + names.sh_offset + section.sh_name);
        size_t room = names.sh_size - section.sh_name;
        // strnlen stops at the table's end, so it cannot run past a name that has no terminator;
        // the length test keeps a prefix such as ".voxa" from matching ".voxa_image".
        if (strnlen(start, room) == name.size() &&
            std::memcmp(start, name.data(), name.size()) == 0 &&
            fits(file, section.sh_offset, section.sh_size))
            return file.subspan(section.sh_offset, section.sh_size);
    }
    return {};
}
