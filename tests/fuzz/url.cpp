// The URL cuts, over any text given as a URL. The host comes back in lower
// case without a "/" or a ":", a URL whose host names no port has port 80,
// and the path is the URL's own text from the first "/" after the host (that
// is, after the scheme, since the host holds no "/"), or "/" without one.
#include "net/url.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/check.h"
#include "text/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);

    const std::string host = hostOfUrl(url);
    FUZZ_CHECK(host == lowerAsciiLetters(host));
    FUZZ_CHECK(host.find_first_of("/:") == std::string::npos);

    constexpr std::string_view scheme = "http://";
    const size_t authority =
        url.size() >= scheme.size() && equalsIgnoringCase(url.substr(0, scheme.size()), scheme)
            ? scheme.size()
            : 0;
    const size_t slash = url.find('/', authority);
    const std::string_view hostAndPort = url.substr(authority, slash - authority);
    if (hostAndPort.find(':') == std::string_view::npos)
        FUZZ_CHECK(portOfUrl(url) == 80);
    else
        portOfUrl(url);

    const std::string path = pathOfUrl(url);
    FUZZ_CHECK(path == (slash == std::string_view::npos ? "/" : url.substr(slash)));
    return 0;
}
