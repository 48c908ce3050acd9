#include "net/http.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "net/url.h"
#include "text/pacing.h"
#include "text/support.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* userAgentLine =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr std::string_view acceptLine =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";

// How long one wait for socket activity may last before the window gets its
// messages again.
constexpr int pollStepMs = 15;

// ---- process-wide set-up -------------------------------------------------

// libcurl's global state and the one cookie store that every request shares.
// Each kind of shared data has its own lock, so that a second thread could use
// the store safely; the GUI thread alone never contends for it.
struct CurlProcess {
    CURLSH* share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    CurlProcess() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return;
        share = curl_share_init();
        if (!share)
            return;
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &CurlProcess::lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &CurlProcess::unlock);
        if (curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
            curl_share_cleanup(share);
            share = nullptr;
        }
    }

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        auto* process = static_cast<CurlProcess*>(self);
        if (data < process->locks.size())
            process->locks[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* self) {
        auto* process = static_cast<CurlProcess*>(self);
        if (data < process->locks.size())
            process->locks[data].unlock();
    }
};

// Created on first use and kept for the whole run: the cookie store must
// outlive every request, including any still running while the process ends.
CurlProcess* curlProcess() {
    static CurlProcess* process = new CurlProcess;
    return process->share ? process : nullptr;
}

std::mutex timeoutsLock;
HttpTimeouts currentTimeouts;

// ---- header block --------------------------------------------------------

// The caller's lines, then each default header the block does not already
// name, then for a POST with a body its type and length.
std::string completeHeaderBlock(std::string_view extraHeaders, std::string_view url, bool post,
                                size_t bodySize) {
    std::string block(extraHeaders);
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

std::string_view headerName(std::string_view line) {
    std::string_view name = line.substr(0, line.find(':'));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    return name;
}

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

bool append(Slist& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown)
        return false;
    list.release();
    list.reset(grown);
    return true;
}

// The lines libcurl sends after Host. The body's framing is libcurl's own: it
// writes Content-Length last, right where the block has it, and caller lines
// that would contradict the real body (Content-Length, Transfer-Encoding) are
// left out. libcurl's own Accept, Expect and, for an empty POST, its content
// headers are suppressed.
std::optional<Slist> wireHeaders(std::string_view block, bool post, size_t bodySize) {
    Slist list;
    if (!append(list, userAgentLine))
        return std::nullopt;
    bool namesContentType = false;
    size_t start = 0;
    while (start < block.size()) {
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
        if (!append(list, std::string(line)))
            return std::nullopt;
    }
    if (!append(list, "Expect:"))
        return std::nullopt;
    if (post && bodySize == 0) {
        if (!append(list, "Content-Length:"))
            return std::nullopt;
        if (!namesContentType && !append(list, "Content-Type:"))
            return std::nullopt;
    }
    return list;
}

// ---- where the request goes ------------------------------------------------

bool isHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

bool hasControlBytes(std::string_view text) {
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

// The URL that libcurl is given, rebuilt from the host, port and path that the
// URL helpers cut. A host that could not be a name (one carrying "@", "?" or
// other URL syntax) is refused instead of letting it redirect the request.
std::optional<std::string> targetUrl(std::string_view url) {
    if (hasControlBytes(url))
        return std::nullopt;
    std::string host = hostOfUrl(url);
    if (host.empty())
        return std::nullopt;
    for (char c : host) {
        if (!isHostChar(c))
            return std::nullopt;
    }
    int port = portOfUrl(url);
    if (port < 0 || port > 65535)
        return std::nullopt;
    std::string target = "http://";
    target += host;
    if (port != 0 && port != 80) {
        target += ':';
        target += std::to_string(port);
    }
    for (char c : pathOfUrl(url)) {
        if (c == ' ')
            target += "%20";
        else
            target += c;
    }
    return target;
}

// ---- one transfer ----------------------------------------------------------

struct Transfer {
    std::string body;
    std::string headers;
    bool tooLarge = false;
    size_t received = 0;
};

size_t onBody(char* data, size_t size, size_t count, void* userdata) {
    auto* transfer = static_cast<Transfer*>(userdata);
    size_t bytes = size * count;
    transfer->received += bytes;
    if (transfer->body.size() + bytes > maxHttpReplyBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    try {
        transfer->body.append(data, bytes);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return bytes;
}

size_t onHeader(char* data, size_t size, size_t count, void* userdata) {
    auto* transfer = static_cast<Transfer*>(userdata);
    size_t bytes = size * count;
    transfer->received += bytes;
    std::string_view line(data, bytes);
    // Interim and redirect responses come first; only the last one counts.
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/")
        transfer->headers.clear();
    try {
        transfer->headers.append(line);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return bytes;
}

struct EasyFree {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiFree {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

template <typename T> bool set(CURL* easy, CURLoption option, T value) {
    return curl_easy_setopt(easy, option, value) == CURLE_OK;
}

// Runs the prepared handle to its end, letting the window handle its messages
// between steps. Returns whether the transfer completed.
bool drive(CURLM* multi, CURL* easy, const Transfer& transfer, size_t bodySize,
           const HttpTimeouts& timeouts) {
    long lastRequestSize = 0;
    curl_off_t lastUploaded = 0;
    size_t lastReceived = 0;
    bool started = false;
    Clock::time_point lastProgress = Clock::now();

    for (;;) {
        pumpMessages(0);
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            return false;
        if (running == 0)
            break;

        // Connecting is bounded by libcurl's own connect time-out. Once the
        // request has gone out, the send and receive limits count from the
        // last byte that moved.
        long requestSize = 0;
        curl_off_t uploaded = 0;
        curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestSize);
        curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &uploaded);
        auto now = Clock::now();
        if (requestSize != lastRequestSize || uploaded != lastUploaded ||
            transfer.received != lastReceived) {
            started = true;
            lastProgress = now;
            lastRequestSize = requestSize;
            lastUploaded = uploaded;
            lastReceived = transfer.received;
        } else if (started) {
            bool sending = uploaded < static_cast<curl_off_t>(bodySize) && transfer.received == 0;
            int limitMs = sending ? timeouts.sendMs : timeouts.receiveMs;
            if (now - lastProgress >= std::chrono::milliseconds(limitMs))
                return false;
        }

        if (curl_multi_poll(multi, nullptr, 0, pollStepMs, nullptr) != CURLM_OK)
            return false;
    }

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            return message->data.result == CURLE_OK;
    }
    return false;
}

std::string request(std::string_view url, const HttpRequestOptions& options) {
    if (options.responseHeaders)
        options.responseHeaders->clear();
    const bool post = equalsIgnoringCase(options.method, "POST");
    const size_t bodySize = post ? options.body.size() : 0;
    std::string block = completeHeaderBlock(options.extraHeaders, url, post, bodySize);
    if (options.completedHeaders)
        *options.completedHeaders = block;

    CurlProcess* process = curlProcess();
    std::optional<std::string> target = targetUrl(url);
    if (!process || !target)
        return {};
    std::optional<Slist> headers = wireHeaders(block, post, bodySize);
    if (!headers)
        return {};
    std::string proxy;
    if (options.proxy && !options.proxy->empty()) {
        if (hasControlBytes(*options.proxy))
            return {};
        proxy = "http://" + *options.proxy;
    }

    // Each request owns its handles, so one started from inside the window's
    // message handling, while another is still running, is independent of it.
    std::unique_ptr<CURLM, MultiFree> multi(curl_multi_init());
    std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
    if (!multi || !easy)
        return {};

    HttpTimeouts timeouts = httpTimeouts();
    Transfer transfer;
    CURL* h = easy.get();
    bool ready = set(h, CURLOPT_URL, target->c_str()) && set(h, CURLOPT_PROTOCOLS_STR, "http") &&
                 set(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") &&
                 set(h, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1}) &&
                 set(h, CURLOPT_NOSIGNAL, 1L) && set(h, CURLOPT_SHARE, process->share) &&
                 set(h, CURLOPT_COOKIEFILE, "") && set(h, CURLOPT_FOLLOWLOCATION, 1L) &&
                 set(h, CURLOPT_MAXREDIRS, 20L) &&
                 // Bodies arrive as sent: no Accept-Encoding, no decoding.
                 set(h, CURLOPT_HTTP_CONTENT_DECODING, 0L) &&
                 // An empty proxy means a direct connection whatever the
                 // environment's proxy variables say.
                 set(h, CURLOPT_PROXY, proxy.c_str()) && set(h, CURLOPT_NOPROXY, "") &&
                 set(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connectMs)) &&
                 set(h, CURLOPT_HTTPHEADER, headers->get()) &&
                 set(h, CURLOPT_WRITEFUNCTION, &onBody) && set(h, CURLOPT_WRITEDATA, &transfer) &&
                 set(h, CURLOPT_HEADERFUNCTION, &onHeader) && set(h, CURLOPT_HEADERDATA, &transfer);
    if (post) {
        ready = ready && set(h, CURLOPT_POST, 1L) &&
                set(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodySize)) &&
                set(h, CURLOPT_POSTFIELDS, options.body.data());
    } else {
        ready = ready && set(h, CURLOPT_HTTPGET, 1L);
    }
    if (!ready || curl_multi_add_handle(multi.get(), h) != CURLM_OK)
        return {};

    bool completed = drive(multi.get(), h, transfer, bodySize, timeouts);
    curl_multi_remove_handle(multi.get(), h);
    if (!completed || transfer.tooLarge)
        return {};
    if (options.responseHeaders)
        *options.responseHeaders = std::move(transfer.headers);
    return std::move(transfer.body);
}

std::string untilZero(std::string bytes) {
    size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    return bytes;
}

} // namespace

std::string httpRequest(std::string_view url, const HttpRequestOptions& options) {
    return request(url, options);
}

std::string httpRequest(std::string_view url, std::string_view method, std::string_view body) {
    HttpRequestOptions options;
    options.method = method;
    options.body = body;
    return request(url, options);
}

std::string httpRequestText(std::string_view url, const HttpRequestOptions& options) {
    return untilZero(request(url, options));
}

std::string httpRequestText(std::string_view url, std::string_view method, std::string_view body) {
    return untilZero(httpRequest(url, method, body));
}

void setHttpTimeouts(const HttpTimeouts& timeouts) {
    std::lock_guard guard(timeoutsLock);
    // Zero would mean "no limit" to libcurl; a limit is always meant here.
    currentTimeouts.connectMs = std::max(timeouts.connectMs, 1);
    currentTimeouts.sendMs = std::max(timeouts.sendMs, 1);
    currentTimeouts.receiveMs = std::max(timeouts.receiveMs, 1);
}

HttpTimeouts httpTimeouts() {
    std::lock_guard guard(timeoutsLock);
    return currentTimeouts;
}
