// The protocol bit masks serve libcurl before 7.85, which lacks the named
// lists; newer headers mark them deprecated.
#define CURL_DISABLE_DEPRECATION
#include "net/http.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "net/curl_library.h"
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

// The library's entry points. Called only where curlProcess() has answered
// (directly or through a handle it made possible), so the library is loaded.
const CurlLibrary& curl() {
    return *curlLibrary();
}

// libcurl's global state and the one cookie store that every request shares.
// Each kind of shared data has its own lock, so that a second thread could use
// the store safely; the GUI thread alone never contends for it.
struct CurlProcess {
    CURLSH* share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    CurlProcess() {
        if (curlLibrary() == nullptr || curl().global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return;
        share = curl().share_init();
        if (!share)
            return;
        curl().share_setopt(share, CURLSHOPT_USERDATA, this);
        curl().share_setopt(share, CURLSHOPT_LOCKFUNC, &CurlProcess::lock);
        curl().share_setopt(share, CURLSHOPT_UNLOCKFUNC, &CurlProcess::unlock);
        if (curl().share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
            curl().share_cleanup(share);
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

// The connections that stay open between requests, with the name look-ups,
// so that the next request to the same server skips the connection's round
// trip. Every request of a thread runs in its one multi handle, whose cache
// keeps them; a request started from inside another's wait (through the
// message pump) joins the same handle.
struct ConnectionPool {
    CURLM* multi = nullptr;
    size_t attached = 0; // requests in the multi handle

    ~ConnectionPool() {
        if (multi)
            curl().multi_cleanup(multi);
    }

    CURLM* handle() {
        if (!multi) {
            multi = curl().multi_init();
            // Enough idle connections for the requests a walk over the
            // friends keeps under way.
            if (multi)
                curl().multi_setopt(multi, CURLMOPT_MAXCONNECTS, 64L);
        }
        return multi;
    }
};

ConnectionPool& connectionPool() {
    thread_local ConnectionPool pool;
    return pool;
}

std::mutex requestSettingsLock;
HttpTimeouts currentTimeouts;
std::string currentProxy;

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
    void operator()(curl_slist* list) const { curl().slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

bool append(Slist& list, const std::string& line) {
    curl_slist* grown = curl().slist_append(list.get(), line.c_str());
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

// ---- one exchange ---------------------------------------------------------

struct EasyFree {
    void operator()(CURL* easy) const { curl().easy_cleanup(easy); }
};

template <typename T> bool set(CURL* easy, CURLoption option, T value) {
    return curl().easy_setopt(easy, option, value) == CURLE_OK;
}

// Plain HTTP only, for the request and for every redirect it follows: https
// addresses are refused, so no redirect may lead to one either. libcurl before
// 7.85 knows only the bit masks.
bool limitToHttp(CURL* easy) {
    return (set(easy, CURLOPT_PROTOCOLS_STR, "http") ||
            set(easy, CURLOPT_PROTOCOLS, long{CURLPROTO_HTTP})) &&
           (set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http") ||
            set(easy, CURLOPT_REDIR_PROTOCOLS, long{CURLPROTO_HTTP}));
}

size_t onBody(char* data, size_t size, size_t count, void* userdata);
size_t onHeader(char* data, size_t size, size_t count, void* userdata);

} // namespace

// One request of a group, from its start to its end, with everything libcurl
// refers to while it runs.
struct HttpRequestGroup::Exchange {
    std::unique_ptr<CURL, EasyFree> easy;
    std::optional<Slist> headers;
    std::string proxy;
    std::string postBody; // libcurl reads the body from here while sending
    std::string target;
    size_t bodySize = 0;
    std::string* responseHeaders = nullptr;
    bool inMulti = false;

    std::string body;
    std::string replyHeaders;
    bool tooLarge = false;
    size_t received = 0;

    enum class State { running, succeeded, failed } state = State::failed;
    HttpTimeouts timeouts;

    // Progress, for the send and receive limits.
    long lastRequestSize = 0;
    curl_off_t lastUploaded = 0;
    size_t lastReceived = 0;
    bool started = false;
    Clock::time_point lastProgress = Clock::now();
    Clock::time_point begun = Clock::now();
};

namespace {

using Exchange = HttpRequestGroup::Exchange;

size_t onBody(char* data, size_t size, size_t count, void* userdata) {
    auto* exchange = static_cast<Exchange*>(userdata);
    size_t bytes = size * count;
    exchange->received += bytes;
    // A reply that announces more than the limit is refused before any of it
    // is kept: buffering tens of megabytes only to drop them holds the window
    // up while the memory is copied and faulted in.
    if (exchange->body.empty()) {
        curl_off_t announced = -1;
        if (curl().easy_getinfo(exchange->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                                &announced) == CURLE_OK &&
            announced > static_cast<curl_off_t>(maxHttpReplyBytes)) {
            exchange->tooLarge = true;
            return 0;
        }
    }
    if (exchange->body.size() + bytes > maxHttpReplyBytes) {
        exchange->tooLarge = true;
        return 0;
    }
    try {
        exchange->body.append(data, bytes);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return bytes;
}

size_t onHeader(char* data, size_t size, size_t count, void* userdata) {
    auto* exchange = static_cast<Exchange*>(userdata);
    size_t bytes = size * count;
    exchange->received += bytes;
    std::string_view line(data, bytes);
    // Interim and redirect responses come first; only the last one counts.
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/")
        exchange->replyHeaders.clear();
    try {
        exchange->replyHeaders.append(line);
        // A reply that announces its length gets its room at once rather than
        // growing step by step (the friend list is several megabytes).
        curl_off_t length = -1;
        if (curl().easy_getinfo(exchange->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                                &length) == CURLE_OK &&
            length > 0 && static_cast<size_t>(length) <= maxHttpReplyBytes &&
            exchange->body.capacity() < static_cast<size_t>(length))
            exchange->body.reserve(static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return bytes;
}

// Prepares the exchange's handle as the request asks; false when it cannot be
// sent at all.
bool prepare(Exchange& exchange, std::string_view url, const HttpRequestOptions& options,
             const HttpTimeouts& timeouts) {
    if (options.responseHeaders)
        options.responseHeaders->clear();
    exchange.responseHeaders = options.responseHeaders;
    const bool post = equalsIgnoringCase(options.method, "POST");
    exchange.bodySize = post ? options.body.size() : 0;
    std::string block = completeHeaderBlock(options.extraHeaders, url, post, exchange.bodySize);
    if (options.completedHeaders)
        *options.completedHeaders = block;

    CurlProcess* process = curlProcess();
    std::optional<std::string> target = targetUrl(url);
    if (!process || !target)
        return false;
    exchange.target = std::move(*target);
    exchange.headers = wireHeaders(block, post, exchange.bodySize);
    if (!exchange.headers)
        return false;
    const std::string proxy = options.proxy ? *options.proxy : httpProxy();
    if (!proxy.empty()) {
        if (hasControlBytes(proxy))
            return false;
        exchange.proxy = "http://" + proxy;
    }
    exchange.easy.reset(curl().easy_init());
    if (!exchange.easy)
        return false;

    CURL* h = exchange.easy.get();
    bool ready = set(h, CURLOPT_URL, exchange.target.c_str()) && limitToHttp(h) &&
                 set(h, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1}) &&
                 set(h, CURLOPT_NOSIGNAL, 1L) && set(h, CURLOPT_SHARE, process->share) &&
                 set(h, CURLOPT_COOKIEFILE, "") && set(h, CURLOPT_FOLLOWLOCATION, 1L) &&
                 set(h, CURLOPT_MAXREDIRS, 20L) &&
                 // Bodies arrive as sent: no Accept-Encoding, no decoding.
                 set(h, CURLOPT_HTTP_CONTENT_DECODING, 0L) &&
                 // Large reads for the friend list's megabytes; small replies are
                 // unaffected.
                 set(h, CURLOPT_BUFFERSIZE, 256L * 1024) &&
                 // An empty proxy means a direct connection whatever the
                 // environment's proxy variables say.
                 set(h, CURLOPT_PROXY, exchange.proxy.c_str()) && set(h, CURLOPT_NOPROXY, "") &&
                 set(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connectMs)) &&
                 set(h, CURLOPT_HTTPHEADER, exchange.headers->get()) &&
                 set(h, CURLOPT_WRITEFUNCTION, &onBody) && set(h, CURLOPT_WRITEDATA, &exchange) &&
                 set(h, CURLOPT_HEADERFUNCTION, &onHeader) &&
                 set(h, CURLOPT_HEADERDATA, &exchange) && set(h, CURLOPT_PRIVATE, &exchange);
    if (post) {
        exchange.postBody = options.body;
        ready = ready && set(h, CURLOPT_POST, 1L) &&
                set(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(exchange.bodySize)) &&
                set(h, CURLOPT_POSTFIELDS, exchange.postBody.data());
    } else {
        ready = ready && set(h, CURLOPT_HTTPGET, 1L);
    }
    return ready;
}

// Connecting is bounded by libcurl's own connect time-out. Once the request
// has gone out, the send and receive limits count from the last byte that
// moved; the whole exchange is bounded by the total limit. True when the
// exchange has waited too long.
bool outOfTime(Exchange& exchange, const HttpTimeouts& timeouts, Clock::time_point now) {
    if (now - exchange.begun >= std::chrono::milliseconds(timeouts.totalMs))
        return true;
    long requestSize = 0;
    curl_off_t uploaded = 0;
    curl().easy_getinfo(exchange.easy.get(), CURLINFO_REQUEST_SIZE, &requestSize);
    curl().easy_getinfo(exchange.easy.get(), CURLINFO_SIZE_UPLOAD_T, &uploaded);
    if (requestSize != exchange.lastRequestSize || uploaded != exchange.lastUploaded ||
        exchange.received != exchange.lastReceived) {
        exchange.started = true;
        exchange.lastProgress = now;
        exchange.lastRequestSize = requestSize;
        exchange.lastUploaded = uploaded;
        exchange.lastReceived = exchange.received;
        return false;
    }
    if (!exchange.started)
        return false;
    bool sending = uploaded < static_cast<curl_off_t>(exchange.bodySize) && exchange.received == 0;
    int limitMs = sending ? timeouts.sendMs : timeouts.receiveMs;
    return now - exchange.lastProgress >= std::chrono::milliseconds(limitMs);
}

void detach(Exchange& exchange) {
    if (!exchange.inMulti)
        return;
    ConnectionPool& pool = connectionPool();
    curl().multi_remove_handle(pool.multi, exchange.easy.get());
    exchange.inMulti = false;
    --pool.attached;
}

std::string untilZero(std::string bytes) {
    size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    return bytes;
}

std::string request(std::string_view url, const HttpRequestOptions& options) {
    HttpRequestGroup group;
    return group.finish(group.start(url, options));
}

} // namespace

// ---- requests side by side ---------------------------------------------------

HttpRequestGroup::HttpRequestGroup() = default;

HttpRequestGroup::~HttpRequestGroup() {
    for (auto& [number, exchange] : exchanges_)
        detach(*exchange);
}

size_t HttpRequestGroup::start(std::string_view url, const HttpRequestOptions& options) {
    const size_t number = nextNumber_++;
    auto exchange = std::make_unique<Exchange>();
    exchange->timeouts = httpTimeouts();
    ConnectionPool& pool = connectionPool();
    CURLM* multi = curlProcess() ? pool.handle() : nullptr;
    if (multi && prepare(*exchange, url, options, exchange->timeouts) &&
        curl().multi_add_handle(multi, exchange->easy.get()) == CURLM_OK) {
        exchange->inMulti = true;
        ++pool.attached;
        exchange->state = Exchange::State::running;
    }
    exchanges_.emplace(number, std::move(exchange));
    return number;
}

std::string HttpRequestGroup::finish(size_t request) {
    auto found = exchanges_.find(request);
    if (found == exchanges_.end())
        return {};
    const Exchange& wanted = *found->second;
    while (wanted.state == Exchange::State::running) {
        pumpMessages(0);
        advance();
        if (wanted.state != Exchange::State::running)
            break;
        if (curl().multi_poll(connectionPool().multi, nullptr, 0, pollStepMs, nullptr) != CURLM_OK)
            failRunning();
    }
    // Handlers that ran during the wait may have started requests of the
    // group's own, so the place of this one is looked up again.
    found = exchanges_.find(request);
    if (found == exchanges_.end())
        return {};
    std::unique_ptr<Exchange> done = std::move(found->second);
    exchanges_.erase(found);
    detach(*done);
    if (done->state != Exchange::State::succeeded || done->tooLarge)
        return {};
    if (done->responseHeaders)
        *done->responseHeaders = std::move(done->replyHeaders);
    return std::move(done->body);
}

void HttpRequestGroup::abandon(size_t request) {
    auto found = exchanges_.find(request);
    if (found == exchanges_.end())
        return;
    detach(*found->second);
    exchanges_.erase(found);
}

// Moves every running exchange on; ends those that completed, failed or ran
// out of time.
//
// The replies of requests that other groups started (further down the call
// stack) may complete here too; each is marked on its own exchange, which its
// owner finds when it resumes.
void HttpRequestGroup::advance() {
    CURLM* multi = connectionPool().multi;
    int running = 0;
    if (curl().multi_perform(multi, &running) != CURLM_OK) {
        failRunning();
        return;
    }
    int queued = 0;
    while (CURLMsg* message = curl().multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        void* owner = nullptr;
        curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        auto* exchange = static_cast<Exchange*>(owner);
        if (!exchange)
            continue;
        exchange->state =
            message->data.result == CURLE_OK ? Exchange::State::succeeded : Exchange::State::failed;
        detach(*exchange);
    }
    const auto now = Clock::now();
    for (auto& [number, exchange] : exchanges_) {
        if (exchange->state == Exchange::State::running &&
            outOfTime(*exchange, exchange->timeouts, now)) {
            exchange->state = Exchange::State::failed;
            detach(*exchange);
        }
    }
}

void HttpRequestGroup::failRunning() {
    for (auto& [number, exchange] : exchanges_) {
        if (exchange->state == Exchange::State::running) {
            exchange->state = Exchange::State::failed;
            detach(*exchange);
        }
    }
}

bool httpCloseIdleConnections() {
    ConnectionPool& pool = connectionPool();
    if (pool.attached > 0)
        return false;
    if (pool.multi)
        curl().multi_cleanup(pool.multi);
    pool.multi = nullptr;
    return true;
}

// ---- the one-request forms ---------------------------------------------------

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
    std::lock_guard guard(requestSettingsLock);
    // Zero would mean "no limit" to libcurl; a limit is always meant here.
    currentTimeouts.connectMs = std::max(timeouts.connectMs, 1);
    currentTimeouts.sendMs = std::max(timeouts.sendMs, 1);
    currentTimeouts.receiveMs = std::max(timeouts.receiveMs, 1);
    currentTimeouts.totalMs = std::max(timeouts.totalMs, 1);
}

HttpTimeouts httpTimeouts() {
    std::lock_guard guard(requestSettingsLock);
    return currentTimeouts;
}

void setHttpProxy(std::string hostPort) {
    std::lock_guard guard(requestSettingsLock);
    currentProxy = std::move(hostPort);
}

std::string httpProxy() {
    std::lock_guard guard(requestSettingsLock);
    return currentProxy;
}
