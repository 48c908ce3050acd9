#include "launcher/launcher.h"

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include "launcher/payload.h"
#include "launcher/platform.h"

namespace {

// A record or directory name must stay a plain name inside the unpack
// directory: no separators and no way up.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool isKernelModuleName(const std::string& name) {
    return strcasecmp(name.c_str(), "krnln.fnr") == 0 || strcasecmp(name.c_str(), "krnln.fne") == 0;
}

// The unpack directory's name: the stored one, or "E_N" and the directory
// number in upper-case hexadecimal; then "-" and the user's id. Without the
// id, the first user to start the edition would own the one directory every
// other user of the machine is refused.
std::string directoryName(const PayloadContents& contents) {
    std::string name = contents.directoryName;
    if (name.empty()) {
        char formatted[16];
        std::snprintf(formatted, sizeof formatted, "E_N%X", contents.header.directoryNumber);
        name = formatted;
    }
    return name + "-" + std::to_string(geteuid());
}

class Directory {
public:
    explicit Directory(int fd) : fd_(fd) {}
    ~Directory() {
        if (fd_ >= 0)
            close(fd_);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::string unpackRuntime(const std::string& ownFile, const std::string& temporaryRoot,
                          UnpackedRuntime& unpacked) {
    std::vector<uint8_t> payload;
    if (std::string error = readAppendedPayload(ownFile, payload); !error.empty())
        return error;
    if (temporaryRoot.empty())
        return std::string(kMessageNoTemporaryDirectory);

    PayloadContents contents;
    std::string error = unpackPayload(payload, contents);
    if (!contents.directoryName.empty() && !isPlainFileName(contents.directoryName))
        return std::string(kMessageBadFileName);
    const std::string name = directoryName(contents);
    if (name.size() > NAME_MAX)
        return std::string(kMessagePathTooLong);
    unpacked.directory = temporaryRoot + name + "/";
    if (unpacked.directory.size() >= PATH_MAX)
        return std::string(kMessagePathTooLong);
    // The directory is made before the stream is inflated, so a start that
    // fails to inflate still leaves it behind; a damaged head stops earlier.
    if (!error.empty() && error != kMessageFailedToDecompress &&
        error != kMessageInsufficientMemory)
        return error;
    Directory directory(openPrivateDirectory(unpacked.directory));
    if (directory.get() < 0)
        return std::string(kMessageUnsafeDirectory);
    if (!error.empty())
        return error;
    std::vector<uint8_t>().swap(payload);

    std::vector<PayloadEntry> entries;
    if (error = splitPayloadEntries(contents.inflatedData(), entries); !error.empty())
        return error;
    // Every name is judged before any file is written, so a damaged payload
    // leaves the directory as it was.
    const std::string* kernelName = nullptr;
    for (const PayloadEntry& entry : entries) {
        if (!isPlainFileName(entry.name))
            return std::string(kMessageBadFileName);
        if (entry.name.size() > NAME_MAX ||
            unpacked.directory.size() + entry.name.size() >= PATH_MAX)
            return std::string(kMessagePathTooLong);
        if (isKernelModuleName(entry.name))
            kernelName = &entry.name;
    }
    // Another file that cannot be written is skipped: the one already there,
    // if any, is used instead. The module itself is not: an older one could
    // not run with this program image.
    bool kernelWritten = false;
    for (const PayloadEntry& entry : entries) {
        const bool written = replaceFile(directory.get(), entry.name, entry.bytes);
        if (&entry.name == kernelName)
            kernelWritten = written;
    }
    if (kernelName == nullptr)
        return std::string(kMessageKernelNotFound);
    if (!kernelWritten)
        return std::string(kMessageKernelNotWritten);
    unpacked.modulePath = unpacked.directory + *kernelName;
    unpacked.moduleFd =
        openat(directory.get(), kernelName->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (unpacked.moduleFd < 0)
        return std::string(kMessageFailedToLoadKernel);
    return {};
}

UnpackedRuntime::~UnpackedRuntime() {
    if (moduleFd >= 0)
        close(moduleFd);
}

std::string UnpackedRuntime::moduleLoadPath() const {
    return "/proc/self/fd/" + std::to_string(moduleFd);
}

std::string startRuntime(const std::string& modulePath, const void* programImage) {
    // The module stays loaded for the life of the process. Its symbols are
    // bound on first use, as a program's own are, which keeps the start short.
    void* module = dlopen(modulePath.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr)
        return std::string(kMessageFailedToLoadKernel);
    auto getNewSock = reinterpret_cast<GetNewSockFunction>(dlsym(module, kKernelExportName));
    if (getNewSock == nullptr)
        return std::string(kMessageKernelInvalid);
    uintptr_t entry = getNewSock(kKernelInterfaceNumber);
    if (entry == 0)
        return std::string(kMessageKernelInterfaceInvalid);
    reinterpret_cast<RuntimeEntryFunction>(entry)(programImage);
    return {};
}

int runLauncher(const void* programImage) {
    UnpackedRuntime unpacked;
    std::string error = unpackRuntime("/proc/self/exe", temporaryDirectoryPath(), unpacked);
    if (error.empty())
        error = startRuntime(unpacked.moduleLoadPath(), programImage);
    if (!error.empty()) {
        std::fprintf(stderr, "Error: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
