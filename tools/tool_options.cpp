#include "tools/tool_options.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* kStandardOptions = "  -h, --help              show this text and exit\n"
                                         "  -v, --version           show the version and exit\n";

} // namespace

std::optional<int> answerHelpOrVersion(int argc, char** argv, const ToolUsage& usage) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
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
        if (options && arg.size() > 1 && arg.front() == '-')
            return usageError(usage, "unknown option " + std::string(arg));
        if (found)
            return usageError(usage, "one file only");
        file = arg;
        found = true;
    }
    if (!found)
        return usageError(usage, "");
    return std::nullopt;
}
