#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the tools' command lines have in common. -h or --help prints the
// usage, -v or --version the version, on standard output with status 0,
// wherever they stand before a "--": no option's value and no file name takes
// them. A usage error prints its message and the usage on standard error with
// status 2.

struct ToolUsage {
    const char* name; // "voxa-inspect"
    // "usage: voxa-inspect FILE\n" and the lines that describe it, each ending
    // in a line break; the lines for -h and -v follow.
    const char* text;
};

// The status to end with when the arguments ask for help or the version,
// which are then printed; nothing otherwise.
std::optional<int> answerHelpOrVersion(int argc, char** argv, const ToolUsage& usage);

// Prints "NAME: message" (unless the message is empty) and the usage on
// standard error; gives status 2.
int usageError(const ToolUsage& usage, const std::string& message);

// A command line of exactly one file, which "--" lets start with a dash. The
// status to end with when the program ends here (help, version, a usage
// error); otherwise nothing, with `file` set.
std::optional<int> readFileArgument(int argc, char** argv, const ToolUsage& usage,
                                    std::string& file);

// Reads the whole of a regular file of at most 256 MiB, far more than any
// program with its payload holds. A device, a pipe or a folder is refused
// before anything is read (/dev/zero never ends), a larger file before it
// fills the memory. Returns the failure's message, empty on success.
std::string readInputFile(const std::string& path, std::vector<uint8_t>& bytes);
