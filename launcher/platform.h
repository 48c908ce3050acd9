#pragma once

#include <cstdint>
#include <span>
#include <string>

// The few operating-system services the launcher needs, over POSIX.

// The directory for unpacked files: $TMPDIR, or /tmp when it is unset or
// empty, always ending in '/'. Empty when $TMPDIR is not an absolute path.
std::string temporaryDirectoryPath();

// Creates the directory at `path` with mode 0700 unless it exists, and opens it.
// Refuses (returns -1) a symbolic link, anything but a directory, and a
// directory owned by another user; narrows a directory of ours that others
// could write to 0700. The caller closes the descriptor.
int openPrivateDirectory(const std::string& path);

// Writes `bytes` as the file `name` in the directory `directoryFd`: first under
// a temporary name, then renamed over any file of that name, so a copy of the
// program that has the old file mapped keeps it intact. A file that already
// holds these bytes is left as it is. Returns false (and leaves any existing
// file alone) when the file cannot be written in full.
bool replaceFile(int directoryFd, const std::string& name, std::span<const uint8_t> bytes);
