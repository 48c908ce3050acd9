// voxa-pack: writes a payload container and, given the launcher, the single
// file that carries it.
//
//   voxa-pack --module LIB [--file PATH]... [--key HEX] [--directory-number N]
//             [--directory-name NAME] [--launcher PROGRAM] --output FILE
//
// The module goes in under the name "krnln.fnr", each --file under its own
// base name. With --launcher the output is the launcher followed by the
// payload and its trailer, ready to run; without it, the bare payload. The
// directory number defaults to a checksum of the records, so that different
// builds unpack into different directories.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include <zlib.h>

#include "launcher/payload.h"
#include "tools/tool_options.h"

namespace {

bool parseNumber(const std::string& text, int base, uint32_t& value) {
    char* end = nullptr;
    errno = 0;
    unsigned long parsed = std::strtoul(text.c_str(), &end, base);
    if (text.empty() || *end != '\0' || errno != 0 || parsed > 0xffffffffUL)
        return false;
    value = uint32_t(parsed);
    return true;
}

constexpr ToolUsage kUsage = {
    "voxa-pack",
    "usage: voxa-pack --module LIB [--file PATH]... [--key HEX] [--directory-number N]\n"
    "                 [--directory-name NAME] [--launcher PROGRAM] --output FILE\n"
    "Writes a payload container of LIB (as krnln.fnr) and the files; with --launcher,\n"
    "the launcher followed by the payload, ready to run.\n"
    "  --key HEX               the payload's key, up to 8 hexadecimal digits\n"
    "  --directory-number N    the unpack directory's number (default: a checksum)\n"
    "  --directory-name NAME   the unpack directory's name\n"};

int fail(const std::string& message) {
    std::fprintf(stderr, "voxa-pack: %s\n", message.c_str());
    return 1;
}

// What the command line asks for.
struct PackRequest {
    std::string module, launcher, output, directoryName;
    std::vector<std::string> files;
    uint32_t key = 0x5ac317e2;
    uint32_t directoryNumber = 0;
    bool numberGiven = false;
};

// Reads the options into `request`; a status to end with when they are off.
std::optional<int> readRequest(int argc, char** argv, PackRequest& request) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc)
            return usageError(kUsage, "option " + option + " needs a value");
        std::string value = argv[++i];
        if (option == "--module")
            request.module = value;
        else if (option == "--file")
            request.files.push_back(value);
        else if (option == "--launcher")
            request.launcher = value;
        else if (option == "--output")
            request.output = value;
        else if (option == "--directory-name")
            request.directoryName = value;
        else if (option == "--key") {
            if (!parseNumber(value, 16, request.key))
                return fail("the key must be up to 8 hexadecimal digits");
        } else if (option == "--directory-number") {
            if (!parseNumber(value, 0, request.directoryNumber))
                return fail("the directory number must be a 32-bit number");
            request.numberGiven = true;
        } else
            return usageError(kUsage, "unknown option " + option);
    }
    if (request.module.empty() || request.output.empty())
        return usageError(kUsage, "--module and --output are needed");
    return std::nullopt;
}

// The payload of the module and the files, or a status to end with.
std::optional<int> buildPayload(PackRequest& request, std::vector<uint8_t>& payload) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> contents;
    contents.push_back({"krnln.fnr", {}});
    if (std::string error = readInputFile(request.module, contents.back().second); !error.empty())
        return fail(error);
    for (const std::string& path : request.files) {
        contents.push_back({std::filesystem::path(path).filename().string(), {}});
        if (std::string error = readInputFile(path, contents.back().second); !error.empty())
            return fail(error);
    }
    std::vector<PayloadEntry> entries;
    for (const auto& [name, bytes] : contents)
        entries.push_back({name, bytes});
    std::vector<uint8_t> inflated = packPayloadEntries(entries);
    if (int64_t(inflated.size()) > kLargestPayloadSize)
        return fail("the files are too large for one payload");
    if (!request.numberGiven)
        request.directoryNumber = uint32_t(crc32(0, inflated.data(), uInt(inflated.size())));

    PayloadHeader header;
    header.directoryNumber = request.directoryNumber;
    for (int i = 0; i < 4; ++i)
        header.key[i] = uint8_t(request.key >> (24 - 8 * i));
    payload = writePayload(header, request.directoryName, inflated);
    return std::nullopt;
}

// Writes the payload, after the launcher when there is one; 0 or 1.
int writeOutput(const PackRequest& request, std::vector<uint8_t> payload) {
    std::vector<uint8_t> out;
    if (!request.launcher.empty()) {
        if (std::string error = readInputFile(request.launcher, out); !error.empty())
            return fail(error);
        out.insert(out.end(), payload.begin(), payload.end());
        std::vector<uint8_t> trailer = payloadTrailer(uint32_t(payload.size()));
        out.insert(out.end(), trailer.begin(), trailer.end());
    } else {
        out = std::move(payload);
    }
    std::ofstream file(request.output, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    file.close();
    if (!file)
        return fail("cannot write " + request.output);
    if (!request.launcher.empty())
        std::filesystem::permissions(request.output,
                                     std::filesystem::perms::owner_exec |
                                         std::filesystem::perms::group_exec |
                                         std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (std::optional<int> status = answerHelpOrVersion(argc, argv, kUsage))
        return *status;
    PackRequest request;
    if (std::optional<int> status = readRequest(argc, argv, request))
        return *status;
    std::vector<uint8_t> payload;
    if (std::optional<int> status = buildPayload(request, payload))
        return *status;
    return writeOutput(request, std::move(payload));
}
