#include "launcher/platform.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

std::string temporaryDirectoryPath() {
    const char* fromEnvironment = std::getenv("TMPDIR");
    std::string path =
        fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : "/tmp";
    if (path.front() != '/')
        return {};
    if (path.back() != '/')
        path += '/';
    return path;
}

int openPrivateDirectory(const std::string& given) {
    // A trailing '/' would make open() follow a symbolic link after all.
    std::string path = given;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // An existing directory is fine (a previous start made it); whatever
    // stands there is judged after opening it, so it cannot be swapped between
    // the check and the use.
    mkdir(path.c_str(), 0700);
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        ((info.st_mode & 0077) != 0 && fchmod(fd, 0700) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

namespace {

// Whether the file `name` already holds exactly these bytes, as it does on
// every start after the first: then nothing needs writing.
bool holdsAlready(int directoryFd, const std::string& name, std::span<const uint8_t> bytes) {
    int fd = openat(directoryFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool same =
        fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && uint64_t(info.st_size) == bytes.size();
    std::vector<uint8_t> buffer(same ? 1 << 16 : 0);
    for (size_t done = 0; same && done < bytes.size();) {
        ssize_t got = read(fd, buffer.data(), std::min(buffer.size(), bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        same = got > 0 && std::memcmp(buffer.data(), bytes.data() + done, size_t(got)) == 0;
        done += got > 0 ? size_t(got) : 0;
    }
    close(fd);
    return same;
}

} // namespace

bool replaceFile(int directoryFd, const std::string& name, std::span<const uint8_t> bytes) {
    if (holdsAlready(directoryFd, name, bytes))
        return true;
    // A short temporary name, so that any name that fits the directory does.
    static std::atomic<unsigned> counter{0};
    std::string temporary = ".unpack-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    int fd = openat(directoryFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    if (fd < 0)
        return false;
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    bool written = true;
    while (left > 0) {
        ssize_t put = write(fd, data, left);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            written = false;
            break;
        }
        data += put;
        left -= size_t(put);
    }
    written = close(fd) == 0 && written;
    if (!written || renameat(directoryFd, temporary.c_str(), directoryFd, name.c_str()) != 0) {
        unlinkat(directoryFd, temporary.c_str(), 0);
        return false;
    }
    return true;
}
