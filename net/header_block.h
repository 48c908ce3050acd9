#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The header block of a request, worked out before any connection: what the
// caller's lines become once the browser-like defaults are added, and the
// lines the transfer sends after its Host line.

// The caller's lines, then each default header the block does not already
// name (Accept, a Referer naming the URL, Accept-Language), then for a POST
// with a body its type and length.
std::string completeHeaderBlock(std::string_view extraHeaders, std::string_view url, bool post,
                                size_t bodySize);

// The lines the transfer sends after Host, each without its CR LF: the
// User-Agent, then the block's lines in order, then the empty headers that
// keep libcurl from adding its own (Expect, and for an empty POST its content
// headers). The body's framing is libcurl's own: it writes Content-Length
// last, right where the block has it, and block lines that would contradict
// the real body (Content-Length, Transfer-Encoding) are left out, as are
// blank ones.
std::vector<std::string> wireHeaderLines(std::string_view block, bool post, size_t bodySize);
