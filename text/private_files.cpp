#include "text/private_files.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

bool ownedByPlayerOrRoot(const struct stat& status) {
    return status.st_uid == ::geteuid() || status.st_uid == 0;
}

bool writableByOthers(const struct stat& status) {
    return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// The one rule: only the player (the effective user) or root can have
// written it. Owned by one of them, and writable by neither group nor others.
bool isPrivateStatus(const struct stat& status) {
    return ownedByPlayerOrRoot(status) && !writableByOthers(status);
}

// Why the entry behind `fd` (called `shown`) cannot be trusted; empty when it
// can.
std::string distrust(int fd, const std::string& shown, bool folder) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return shown + " cannot be examined";
    if (folder ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode))
        return shown + (folder ? " is not a folder" : " is not a regular file");
    if (!isPrivateStatus(status))
        return shown + (!ownedByPlayerOrRoot(status) ? " belongs to another user"
                                                     : " is writable by other users");
    return {};
}

// Why opening `name` (called `shown`) in the folder `at` failed, when not
// for its absence.
std::string openFailure(int at, const char* name, const std::string& shown) {
    const int error = errno;
    if (error == ENOENT)
        return {};
    struct stat status {};
    if (::fstatat(at, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
        return shown + " is a symbolic link";
    if (error == ENOTDIR)
        return shown + " is not a folder";
    return shown + " cannot be opened";
}

} // namespace

std::string programFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

bool isPrivateFolder(const std::string& folder) {
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0 || !distrust(fd.get(), folder, true).empty())
        return false;
    // Whoever may rename an entry of a folder above could put another folder
    // in this one's place: every folder up to the root is the player's or
    // root's, and writable by no one else unless sticky (as /tmp is, where
    // only an entry's owner may rename it).
    std::error_code error;
    const std::filesystem::path above =
        std::filesystem::canonical(std::filesystem::absolute(folder).parent_path(), error);
    if (error)
        return false;
    for (std::filesystem::path at = above;; at = at.parent_path()) {
        struct stat status {};
        if (::stat(at.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            !ownedByPlayerOrRoot(status) ||
            (writableByOthers(status) && (status.st_mode & S_ISVTX) == 0))
            return false;
        if (at == at.parent_path())
            return true;
    }
}

int openPrivateFile(const std::string& folder, const std::string& relativePath,
                    std::string& refusal) {
    refusal.clear();
    Descriptor at(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (at.get() < 0) {
        refusal = openFailure(AT_FDCWD, folder.c_str(), folder);
        return -1;
    }
    if (refusal = distrust(at.get(), folder, true); !refusal.empty())
        return -1;
    std::string shown = folder;
    size_t start = 0;
    for (;;) {
        const size_t end = relativePath.find('/', start);
        const bool last = end == std::string::npos;
        const std::string name = relativePath.substr(start, last ? std::string::npos : end - start);
        shown += "/" + name;
        // Only names that go down: the walk must stay below the folder.
        if (name.empty() || name == "." || name == "..") {
            refusal = shown + " is not a plain name";
            return -1;
        }
        // The file is opened without blocking, in case a pipe stands there;
        // a regular file reads the same either way.
        const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK : O_DIRECTORY);
        Descriptor next(::openat(at.get(), name.c_str(), flags));
        if (next.get() < 0) {
            refusal = openFailure(at.get(), name.c_str(), shown);
            return -1;
        }
        if (refusal = distrust(next.get(), shown, !last); !refusal.empty())
            return -1;
        if (last)
            return next.release();
        at.reset(next.release());
        start = end + 1;
    }
}

int openOwnFolder(const std::string& given) {
    // A trailing '/' would make open() follow a symbolic link after all.
    std::string path = given;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    ::mkdir(path.c_str(), 0700);
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid() ||
        ((status.st_mode & 0077) != 0 && ::fchmod(fd.get(), 0700) != 0))
        return -1;
    return fd.release();
}
