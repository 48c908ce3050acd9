#pragma once

#include <optional>
#include <string>
#include <string_view>

// Cutting an absolute URL into what the connection needs. The cuts are
// deliberately simple: only "http://" is recognised as a scheme, the host is
// everything up to the first "/" (and before any ":"), and a query that follows
// the host directly is not part of the path.

// The host in lower case: "http://Game.Example:8080/a" gives "game.example".
std::string hostOfUrl(std::string_view url);

// The port after the host's ":", or 80 when the URL names none. The port text
// counts for its leading numeric value, so a text that is no number gives 0
// (the default port).
int portOfUrl(std::string_view url);

// The path from the first "/" after the host to the end, query included; "/"
// when there is none.
std::string pathOfUrl(std::string_view url);

// The URL a request is sent to, rebuilt from the host, port and path above:
// "http://", the host, ":port" unless it is 80 (or 0), and the path with its
// blanks percent-encoded. Unset for a URL with control bytes, no host, a port
// outside 0 to 65535, or a host that could not be a name (one carrying "@",
// "?" or other URL syntax would move the request elsewhere).
std::optional<std::string> requestTargetOfUrl(std::string_view url);

// Whether a redirect's Location leads to the same server (host and port) as
// url: a reference without a scheme (but not "//host"), or "http://" (or
// "//") with that host and port. Anything the cuts above would read
// differently from a full URL parser (user info, a backslash, a port that is not
// all digits) counts as another server.
bool redirectStaysOnServer(std::string_view url, std::string_view location);

// The proxy URL for a "host:port" text: empty for an empty text (a direct
// connection), unset for one with control bytes.
std::optional<std::string> proxyUrlOf(std::string_view hostPort);
