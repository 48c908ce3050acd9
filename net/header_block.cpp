/*
 * Builds a request's headers in two stages: completeHeaderBlock fills in the defaults the caller's
 * lines lack, and wireHeaderLines splits that block into the lines libcurl sends, leaving out
 * framing that libcurl writes itself.
 */
#include "net/header_block.h"

#include "text/support.h"

namespace {

constexpr std::string_view userAgentLine =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr std::string_view acceptLine =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";

// Everything before the first colon, or the whole line when it has none, with trailing blanks cut,
// so "Content-Length :" still counts as Content-Length.
std::string_view headerName(std::string_view line) {
    std::string_view name = line.substr(0, line.find(':'));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    return name;
}

} // namespace

std::string completeHeaderBlock(std::string_view extraHeaders, std::string_view url, bool post,
                                size_t bodySize) {
    std::string block(extraHeaders);
    // Each default is looked for case-insensitively with its colon and space, so a block holding
    // only "Accept-Language: " still gets the Accept line.
    if (findIgnoringCase(block, "Accept: ") == std::string_view::npos)
        block += acceptLine;
    if (findIgnoringCase(block, "Referer: ") == std::string_view::npos)
        block.append("Referer: ").append(url).append("\r\n");
    if (findIgnoringCase(block, "Accept-Language: ") == std::string_view::npos)
        block += "Accept-Language: zh-cn\r\n";
    if (post && bodySize > 0) {
        block += "Content-Type: application/x-www-form-urlencoded\r\n";
        block += "Content-Length: " + std::to_string(bodySize) + "\r\n";
    }
    return block;
}

std::vector<std::string> wireHeaderLines(std::string_view block, bool post, size_t bodySize) {
    std::vector<std::string> lines{std::string(userAgentLine)};
    bool namesContentType = false;
    size_t start = 0;
    while (start < block.size()) {
        // A last line without LF counts too, and a CR before the LF is cut below: "A: 1\r\nB: 2"
        // gives "A: 1" and "B: 2".
        size_t end = block.find('\n', start);
        if (end == std::string_view::npos)
            end = block.size();
        std::string_view line = block.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        std::string_view name = headerName(line);
        if (equalsIgnoringCase(name, "Content-Length") ||
            equalsIgnoringCase(name, "Transfer-Encoding"))
            continue;
        namesContentType = namesContentType || equalsIgnoringCase(name, "Content-Type");
        lines.emplace_back(line);
    }
    // Empty headers make libcurl leave out its own. The blank Content-Type is skipped when the
    // block names one.
    lines.emplace_back("Expect:");
    if (post && bodySize == 0) {
        lines.emplace_back("Content-Length:");
        if (!namesContentType)
            lines.emplace_back("Content-Type:");
    }
    return lines;
}
