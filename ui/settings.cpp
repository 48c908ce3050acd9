/*
 * Parses, checks and writes the assistant's settings file, a line-based "name = value" text with #
 * comments. readSettingsFile starts from a base Settings and applies each known line through the
 * value checkers, which the server dialog also uses. It collects service addresses in
 * ServerChoices and lays them over the result at the end. It stops at the first bad line, naming
 * the path and line number. writeServerSettings rewrites only the service and proxy lines, keeping
 * every other line. It replaces the file through replaceFile, so a reader sees either the old text
 * or the new.
 */
#include "ui/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "text/numbers.h"
#include "text/support.h"

Settings defaultSettings() {
    Settings settings;
    settings.loginServer = kDefaultServer;
    settings.gameServer = kDefaultServer;
    settings.imageServer = kDefaultServer;
    settings.catalogueServer = kDefaultServer;
    return settings;
}

namespace {

// Space, tab and the carriage return that a CRLF file leaves at line ends.
constexpr std::string_view kBlanks = " \t\r";
constexpr const char* kExpectedLine =
    "expected \"server = http://host:port\" or one of login-server, game-server, image-server, "
    "catalogue-server, proxy, scan-parallel, command-gap, log-days";

// A whole number of decimal digits from lo to hi.
std::optional<int> boundedNumber(std::string_view text, int lo, int hi) {
    // The range check is inclusive at both ends: with 1 to 65535, "65535" passes, while "0" and
    // "65536" give nothing.
    const std::optional<int64_t> value = decimalDigits(text, 9);
    if (!value || *value < lo || *value > hi)
        return std::nullopt;
    return static_cast<int>(*value);
}

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

// Hex digits, colons and dots, the dots allowing an IPv4 tail inside brackets.
bool isIpv6Character(char c) {
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' ||
           c == '.';
}

// The name of a "name = value" line, without its comment and blanks.
std::string_view lineName(std::string_view line) {
    // Cutting at '#' first keeps an '=' inside a comment from being taken as the separator; a line
    // without '=' yields its whole trimmed text as the name.
    std::string_view text = trimSpaces(line.substr(0, line.find('#')), kBlanks);
    return trimSpaces(text.substr(0, text.find('=')), kBlanks);
}

// Writes `bytes` to a file of a name no one else can have chosen beside
// `path`, on the disk before it is renamed over `path`, so that a crash or a
// full disk leaves the old file or the new one, and nothing planted in the
// folder is written through. A file that was there keeps its permissions.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& error) {
    std::string temporary = path + ".XXXXXX";
    // mkostemp replaces the XXXXXX with a unique suffix and creates the file exclusively, so an
    // existing file of that name is never opened; O_CLOEXEC keeps the descriptor out of child
    // processes.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot write beside " + path + ": " + std::strerror(errno);
        return false;
    }
    // Without an existing file, the temporary keeps mkostemp's owner-only mode; otherwise the old
    // permission bits are copied.
    if (struct stat old; ::stat(path.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 0777);
    size_t done = 0;
    int problem = 0;
    // write may store fewer bytes than asked, hence the loop; EINTR retries, and a write of zero
    // bytes is treated as a full disk.
    while (done < bytes.size() && problem == 0) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote > 0)
            done += static_cast<size_t>(wrote);
        else if (wrote == 0)
            problem = ENOSPC;
        else if (errno != EINTR)
            problem = errno;
    }
    // fsync comes before rename, so the new contents are on disk before the name points at them.
    if (problem == 0 && ::fsync(fd) != 0)
        problem = errno;
    // close can report a delayed write error, so its failure counts unless an earlier problem is
    // already recorded.
    if (::close(fd) != 0 && problem == 0)
        problem = errno;
    if (problem != 0) {
        error = "cannot write " + temporary + ": " + std::strerror(problem);
        ::unlink(temporary.c_str());
        return false;
    }
    // rename replaces path in one step because the temporary lies in the same folder.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A failure to open or sync the folder is ignored, since the file itself is already complete.
    if (const int dir =
            ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

std::optional<int> scanParallelValue(std::string_view text, std::string& error) {
    // For example, "0" or a value above kMaxScanParallel yields a message naming the accepted
    // range.
    std::optional<int> value = boundedNumber(text, 1, kMaxScanParallel);
    if (!value) {
        error = "\"" + std::string(text) + "\" is not a number from 1 to " +
                std::to_string(kMaxScanParallel);
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> proxyAddress(std::string_view text, std::string& error) {
    // An empty field means no proxy and is accepted as an empty string.
    if (text.empty())
        return std::string();
    std::string_view rest = text;
    if (equalsIgnoringCase(rest.substr(0, 7), "http://"))
        rest.remove_prefix(7);
    while (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    // The last colon separates the port, so a bracketed IPv6 host keeps its own colons:
    // "[::1]:3128" splits into "[::1]" and "3128".
    const size_t colon = rest.rfind(':');
    const std::string_view host = rest.substr(0, colon);
    bool valid = colon != std::string_view::npos && !host.empty() &&
                 boundedNumber(rest.substr(colon + 1), 1, 65535).has_value();
    if (valid && host.front() == '[') {
        // A size above 2 requires something between the brackets.
        valid = host.size() > 2 && host.back() == ']' &&
                std::all_of(host.begin() + 1, host.end() - 1, isIpv6Character);
    } else if (valid) {
        valid = std::all_of(host.begin(), host.end(), isHostCharacter);
    }
    if (!valid) {
        error = "\"" + std::string(text) + "\" is not an HTTP proxy as host:port";
        return std::nullopt;
    }
    return std::string(rest);
}

std::optional<CommandGap> commandGapValue(std::string_view text, std::string& error) {
    // Without a dash the one number is both bounds: "250" gives {250, 250}, "100-300" gives {100,
    // 300}, and "300-100" is refused.
    const size_t dash = text.find('-');
    std::optional<int> low =
        boundedNumber(trimSpaces(text.substr(0, dash), kBlanks), 0, kMaxCommandGapMs);
    std::optional<int> high =
        dash == std::string_view::npos
            ? low
            : boundedNumber(trimSpaces(text.substr(dash + 1), kBlanks), 0, kMaxCommandGapMs);
    if (!low || !high || *high < *low) {
        error = "\"" + std::string(text) +
                "\" is not a gap in milliseconds as MIN-MAX, from 0 to " +
                std::to_string(kMaxCommandGapMs);
        return std::nullopt;
    }
    return CommandGap{*low, *high};
}

bool ServerChoices::knows(std::string_view name) {
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

// An unknown name returns false and changes nothing; choosing the same name again replaces the
// earlier address.
bool ServerChoices::choose(std::string_view name, std::string address) {
    for (size_t k = 0; k < kNames.size(); ++k) {
        if (name == kNames[k]) {
            chosen_[k] = std::move(address);
            return true;
        }
    }
    return false;
}

Settings ServerChoices::over(const Settings& base) const {
    Settings settings = base;
    std::string* services[] = {&settings.loginServer, &settings.gameServer, &settings.imageServer,
                               &settings.catalogueServer};
    for (size_t k = 0; k < std::size(services); ++k) {
        // Index 0 is the fallback for all four services and indices 1 to 4 their own choices. So
        // with 0 set to A and the game service's to B, the game service gets B and the other three
        // get A; with neither set, base is kept.
        if (const std::optional<std::string>& own = chosen_[k + 1])
            *services[k] = *own;
        else if (chosen_[0])
            *services[k] = *chosen_[0];
    }
    return settings;
}

std::optional<std::string> serviceBaseUrl(std::string_view address, std::string& error) {
    constexpr std::string_view scheme = "http://";
    // hostOfUrl would take "https" for the host of such an address.
    if (equalsIgnoringCase(address.substr(0, 8), "https://")) {
        error = "\"" + std::string(address) +
                "\": only http:// is served; the game services speak plain HTTP";
        return std::nullopt;
    }
    bool valid = address.starts_with(scheme) && address.size() > scheme.size() &&
                 address[scheme.size()] != '/';
    // Spaces, control characters and any byte outside printable ASCII refuse the address.
    for (char c : address) {
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            valid = false;
    }
    if (!valid) {
        error = "\"" + std::string(address) + "\" is not an http:// address";
        return std::nullopt;
    }
    while (address.back() == '/')
        address.remove_suffix(1);
    return std::string(address);
}

std::string settingsFilePath() {
    std::string folder;
    // An empty XDG_CONFIG_HOME counts as unset; with neither variable set, the path is empty,
    // which writeServerSettings refuses.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        folder = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::string(home) + "/.config";
    else
        return {};
    return folder + "/voxa-assistant/settings.conf";
}

std::optional<Settings> readSettingsFile(const std::string& path, const Settings& base,
                                         std::string& error) {
    std::ifstream in(path);
    // A file that cannot be opened is not an error: base comes back unchanged.
    if (!in)
        return base;
    ServerChoices choices;
    Settings settings = base;
    std::string line;
    // Lines are numbered from 1, so an error names the line as an editor shows it.
    for (int number = 1; std::getline(in, line); ++number) {
        std::string_view text =
            trimSpaces(std::string_view(line).substr(0, line.find('#')), kBlanks);
        if (text.empty())
            continue;
        const size_t eq = text.find('=');
        const std::string_view name = lineName(text);
        const std::string_view value = trimSpaces(text.substr(eq + 1), kBlanks);
        std::string problem;
        if (eq == std::string_view::npos) {
            problem = kExpectedLine;
        } else if (name == "scan-parallel") {
            if (std::optional<int> count = scanParallelValue(value, problem))
                settings.scanParallel = *count;
        } else if (name == "proxy") {
            if (std::optional<std::string> proxy = proxyAddress(value, problem))
                settings.proxy = std::move(*proxy);
        } else if (name == "command-gap") {
            if (std::optional<CommandGap> gap = commandGapValue(value, problem))
                settings.commandGap = *gap;
        } else if (name == "log-days") {
            // log-days has no checker of its own, so its message is written here.
            if (std::optional<int> days = boundedNumber(value, 1, kMaxLogDays))
                settings.logDays = *days;
            else
                problem =
                    "log-days is a whole number of days from 1 to " + std::to_string(kMaxLogDays);
        } else if (ServerChoices::knows(name)) {
            // Service lines are only collected here and laid over settings at the end, so the
            // fallback and a service's own address combine the same way whichever line comes
            // first.
            if (std::optional<std::string> url = serviceBaseUrl(value, problem))
                choices.choose(name, std::move(*url));
        } else {
            problem = kExpectedLine;
        }
        if (!problem.empty()) {
            // The first bad line ends the read with nothing returned, so a caller never sees
            // half-applied settings.
            error = path + ":" + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
    }
    return choices.over(settings);
}

bool writeServerSettings(const std::string& path, const ServiceAddresses& addresses,
                         const std::string& proxy, std::string& error) {
    // An empty path, which settingsFilePath gives without a home folder, is refused before any
    // file is touched.
    if (path.empty()) {
        error = "there is no folder for the settings file";
        return false;
    }
    std::string kept;
    {
        // A missing file simply yields no kept lines.
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            const std::string_view name = lineName(line);
            // Every service and proxy line is dropped, while comments, blank lines and other
            // settings stay in order; the new lines are appended after them.
            if (!ServerChoices::knows(name) && name != "proxy")
                kept += line + "\n";
        }
    }
    kept += "login-server = " + addresses.loginServer + "\n";
    kept += "game-server = " + addresses.gameServer + "\n";
    kept += "image-server = " + addresses.imageServer + "\n";
    kept += "catalogue-server = " + addresses.catalogueServer + "\n";
    // An empty proxy writes no line, so the next read leaves the proxy at its base value.
    if (!proxy.empty())
        kept += "proxy = " + proxy + "\n";

    const std::filesystem::path file(path);
    std::error_code ignored;
    // A failure to create the folder is ignored here; replaceFile reports it when it cannot create
    // the temporary.
    std::filesystem::create_directories(file.parent_path(), ignored);
    return replaceFile(path, kept, error);
}
