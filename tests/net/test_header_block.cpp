#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "net/header_block.h"

namespace {

const std::string url = "http://g.example/cgi-bin/p?a=1";
const std::string userAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
const std::string accept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*";
const std::string referer = "Referer: " + url;
const std::string language = "Accept-Language: zh-cn";
const std::string formType = "Content-Type: application/x-www-form-urlencoded";
const std::string defaults = accept + "\r\n" + referer + "\r\n" + language + "\r\n";

// The block a request completes from the caller's lines, and the lines that
// then go on the wire after Host.
TEST(HeaderBlock, CompletesTheCallersLinesAndHandsTheWireItsOwn) {
    const struct {
        const char* name;
        std::string extraHeaders;
        bool post;
        size_t bodySize;
        std::string block;
        std::vector<std::string> wire;
    } cases[] = {
        {"get", "", false, 0, defaults, {userAgent, accept, referer, language, "Expect:"}},
        // The length stays in the block handed back; on the wire libcurl
        // writes its own, for the body it really sends.
        {"post",
         "",
         true,
         3,
         defaults + formType + "\r\nContent-Length: 3\r\n",
         {userAgent, accept, referer, language, formType, "Expect:"}},
        {"empty post sends no content headers",
         "",
         true,
         0,
         defaults,
         {userAgent, accept, referer, language, "Expect:", "Content-Length:", "Content-Type:"}},
        {"empty post keeps the caller's type",
         "content-type: text/plain\r\n",
         true,
         0,
         "content-type: text/plain\r\n" + defaults,
         {userAgent, "content-type: text/plain", accept, referer, language,
          "Expect:", "Content-Length:"}},
        // Caller lines come first; a default they name, in any letter case,
        // is not added again.
        {"caller lines replace defaults",
         "X-Token: 7\r\naccept-language: en-us\r\nREFERER: http://elsewhere/\r\naccept: */*\r\n",
         false,
         0,
         "X-Token: 7\r\naccept-language: en-us\r\nREFERER: http://elsewhere/\r\naccept: */*\r\n",
         {userAgent, "X-Token: 7", "accept-language: en-us", "REFERER: http://elsewhere/",
          "accept: */*", "Expect:"}},
        // Framing that could contradict the body never reaches the wire,
        // however its name is spaced or written.
        {"caller framing left out",
         "Content-Length : 999\r\ntransfer-encoding: chunked\r\n",
         true,
         3,
         "Content-Length : 999\r\ntransfer-encoding: chunked\r\n" + defaults + formType +
             "\r\nContent-Length: 3\r\n",
         {userAgent, accept, referer, language, formType, "Expect:"}},
        {"bare line feeds and blank lines",
         "X-A: 1\n\r\nX-B: 2\r\n",
         false,
         0,
         "X-A: 1\n\r\nX-B: 2\r\n" + defaults,
         {userAgent, "X-A: 1", "X-B: 2", accept, referer, language, "Expect:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string block = completeHeaderBlock(c.extraHeaders, url, c.post, c.bodySize);
        EXPECT_EQ(block, c.block);
        EXPECT_EQ(wireHeaderLines(block, c.post, c.bodySize), c.wire);
    }
}

} // namespace
