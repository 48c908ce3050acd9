#pragma once

#include <string>

// Files the program may trust because no other user can have put them there,
// and folders of the player's own. A file or folder is private when it is
// owned by the player (the effective user) or root and writable by neither
// its group nor others. Every test runs on a descriptor opened without
// following a symbolic link, so what is judged is what is used.

// The folder that holds the running program; empty when it cannot be read.
std::string programFolder();

// Whether `folder` is a private folder (not a symbolic link to one), and
// every folder above it the player's or root's and writable by no one else
// (unless sticky, as /tmp).
bool isPrivateFolder(const std::string& folder);

// Opens the regular file `relativePath` ("sound/voxa-sound.so": plain names
// joined by '/') under `folder` for reading, one name at a time and never
// through a symbolic link, and only when the folder, every folder on the way
// and the file itself are private. Returns the descriptor
// (close-on-exec; the caller closes it), or -1 with `refusal` saying why. A
// file or folder that is simply not there leaves `refusal` empty.
int openPrivateFile(const std::string& folder, const std::string& relativePath,
                    std::string& refusal);

// Makes the folder `path` with mode 0700 unless it exists, and opens it.
// Refuses (returns -1) a symbolic link, anything but a folder, and a folder
// of another user's; narrows one of the player's own to 0700. The caller
// closes the descriptor.
int openOwnFolder(const std::string& path);
