/*
 * Shared command-line and input handling for the tools: readFileArgument first lets
 * answerHelpOrVersion end the run for -h or -v, then accepts exactly one file, sending anything
 * else to usageError with status 2; readInputFile loads a file into memory up to a size limit.
 */
#include "tools/tool_options.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kStandardOptions = "  -h, --help              show this text and exit\n"
                                         "  -v, --version           show the version and exit\n";

// 256 MiB: 256 shifted left by 20 bits.
constexpr off_t kLargestInput = off_t(256) << 20;

} // namespace

std::optional<int> answerHelpOrVersion(int argc, char** argv, const ToolUsage& usage) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Scanning stops at "--", so a file named -h after it is not taken as a request for help.
        if (arg == "--")
            break;
        if (arg == "-h" || arg == "--help") {
            std::printf("%s%s", usage.text, kStandardOptions);
            return 0;
        }
        if (arg == "-v" || arg == "--version") {
            std::printf("%s %s\n", usage.name, VOXA_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

int usageError(const ToolUsage& usage, const std::string& message) {
    if (!message.empty())
        std::fprintf(stderr, "%s: %s\n", usage.name, message.c_str());
    std::fprintf(stderr, "%s%s", usage.text, kStandardOptions);
    return 2;
}

std::optional<int> readFileArgument(int argc, char** argv, const ToolUsage& usage,
                                    std::string& file) {
    if (std::optional<int> status = answerHelpOrVersion(argc, argv, usage))
        return status;
    bool options = true;
    bool found = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
            continue;
        }
        // A lone "-" is one character long, so it is not treated as an option and becomes the file
        // name.
        if (options && arg.size() > 1 && arg.front() == '-')
            return usageError(usage, "unknown option " + std::string(arg));
        if (found)
            return usageError(usage, "one file only");
        file = arg;
        found = true;
    }
    // With no file at all, only the usage is printed, with no message, and the status is 2.
    if (!found)
        return usageError(usage, "");
    return std::nullopt;
}

std::string readInputFile(const std::string& path, std::vector<uint8_t>& bytes) {
    // Not blocking: opening a pipe would otherwise wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return "cannot open " + path;
    std::string error;
    struct stat info {};
    // The type and size are taken through the same descriptor that is read, so they describe the
    // file actually read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        error = path + " is not a regular file";
    else if (info.st_size > kLargestInput)
        error = path + " is larger than 256 MiB";
    else
        bytes.resize(size_t(info.st_size));
    // Reads until the buffer is full; an interrupted read is retried, and an early end of file
    // shrinks the buffer to what was read, which also ends the loop.
    for (size_t done = 0; error.empty() && done < bytes.size();) {
        const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = "cannot read " + path;
        else if (got == 0)
            bytes.resize(done); // the file shrank while it was read
        else
            done += size_t(got);
    }
    // The descriptor is closed on every path after a successful open, whether or not reading
    // failed.
    close(fd);
    return error;
}
