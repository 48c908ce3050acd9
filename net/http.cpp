// The protocol bit masks serve libcurl before 7.85, which lacks the named
// lists; newer headers mark them deprecated.
#define CURL_DISABLE_DEPRECATION
#include "net/http.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "net/connection_pool.h"
#include "net/header_block.h"
#include "net/url.h"
#include "text/memory.h"
#include "text/pacing.h"
#include "text/support.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long one wait for socket activity may last before the window gets its
// messages again.
constexpr int pollStepMs = 15;

// The settings a request takes when it starts.
std::mutex requestSettingsLock;
HttpTimeouts currentTimeouts;
std::string currentProxy;

// ---- one exchange ---------------------------------------------------------

struct SlistFree {
    void operator()(curl_slist* list) const { curl().slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

// The lines as libcurl's list; unset when it cannot be made.
std::optional<Slist> toSlist(const std::vector<std::string>& lines) {
    Slist list;
    for (const std::string& line : lines) {
        curl_slist* grown = curl().slist_append(list.get(), line.c_str());
        if (!grown)
            return std::nullopt;
        list.release();
        list.reset(grown);
    }
    return list;
}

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
    int status = 0; // of the response whose headers are arriving
    bool tooLarge = false;
    size_t received = 0;
    // The group's count of the bytes its replies hold, and this reply's part.
    size_t* groupHeld = nullptr;
    size_t charged = 0;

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

// Counts a body of `size` bytes against the group's budget; false, and
// nothing counted, when the group cannot hold that much more.
bool charge(Exchange& exchange, size_t size) {
    if (size <= exchange.charged)
        return true;
    const size_t more = size - exchange.charged;
    if (more > maxHttpGroupBytes - *exchange.groupHeld)
        return false;
    *exchange.groupHeld += more;
    exchange.charged = size;
    return true;
}

void refund(Exchange& exchange) {
    *exchange.groupHeld -= exchange.charged;
    exchange.charged = 0;
}

// Ends the reply as too large and gives its memory back at once.
size_t refuse(Exchange& exchange) {
    exchange.tooLarge = true;
    std::string().swap(exchange.body);
    refund(exchange);
    return 0;
}

size_t onBody(char* data, size_t size, size_t count, void* userdata) {
    auto* exchange = static_cast<Exchange*>(userdata);
    size_t bytes = size * count;
    exchange->received += bytes;
    // A reply that announces more than the limits allow is refused before
    // any of it is kept: buffering tens of megabytes only to drop them holds
    // the window up while the memory is copied and faulted in.
    if (exchange->body.empty()) {
        curl_off_t announced = -1;
        if (curl().easy_getinfo(exchange->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                                &announced) == CURLE_OK &&
            announced > 0 &&
            (announced > static_cast<curl_off_t>(maxHttpReplyBytes) ||
             !charge(*exchange, static_cast<size_t>(announced))))
            return refuse(*exchange);
    }
    const size_t held = exchange->body.size() + bytes;
    if (held > maxHttpReplyBytes || !charge(*exchange, held))
        return refuse(*exchange);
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
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
        exchange->replyHeaders.clear();
        exchange->status = 0;
        const size_t blank = line.find(' ');
        if (blank != std::string_view::npos)
            std::from_chars(line.data() + blank + 1, line.data() + line.size(), exchange->status);
    }
    // A redirect off the server ends the request before libcurl follows it.
    constexpr std::string_view location = "location:";
    if (exchange->status / 100 == 3 && line.size() > location.size() &&
        equalsIgnoringCase(line.substr(0, location.size()), location) &&
        !redirectStaysOnServer(exchange->target,
                               trimSpaces(line.substr(location.size()), " \t\r\n")))
        return 0;
    try {
        exchange->replyHeaders.append(line);
        // A reply that announces its length gets its room at once rather than
        // growing step by step (the friend list is several megabytes); the
        // room counts against the group's budget as a whole.
        curl_off_t length = -1;
        if (curl().easy_getinfo(exchange->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                                &length) == CURLE_OK &&
            length > 0 && static_cast<size_t>(length) <= maxHttpReplyBytes &&
            exchange->body.capacity() < static_cast<size_t>(length)) {
            const size_t room = largeBufferCount(static_cast<size_t>(length), 1);
            if (charge(*exchange, room)) {
                exchange->body.reserve(room);
                prepareLargeBuffer(exchange->body.data(), exchange->body.capacity());
            }
        }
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

    CURLSH* cookies = sharedCookieStore();
    std::optional<std::string> target = requestTargetOfUrl(url);
    if (!cookies || !target)
        return false;
    exchange.target = std::move(*target);
    exchange.headers = toSlist(wireHeaderLines(block, post, exchange.bodySize));
    if (!exchange.headers)
        return false;
    std::optional<std::string> proxy = proxyUrlOf(options.proxy ? *options.proxy : httpProxy());
    if (!proxy)
        return false;
    exchange.proxy = std::move(*proxy);
    exchange.easy.reset(curl().easy_init());
    if (!exchange.easy)
        return false;

    CURL* h = exchange.easy.get();
    bool ready = set(h, CURLOPT_URL, exchange.target.c_str()) && limitToHttp(h) &&
                 set(h, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1}) &&
                 set(h, CURLOPT_NOSIGNAL, 1L) && set(h, CURLOPT_SHARE, cookies) &&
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
    connectionPool().detach(exchange.easy.get());
    exchange.inMulti = false;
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
    exchange->groupHeld = &heldBytes_;
    if (options.bodyRoom) {
        exchange->body = std::move(*options.bodyRoom);
        exchange->body.clear();
        options.bodyRoom->clear();
    }
    ConnectionPool& pool = connectionPool();
    if (sharedCookieStore() && pool.handle() &&
        prepare(*exchange, url, options, exchange->timeouts) && pool.attach(exchange->easy.get())) {
        exchange->inMulti = true;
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
        if (curl().multi_poll(connectionPool().handle(), nullptr, 0, pollStepMs, nullptr) !=
            CURLM_OK)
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
    refund(*done);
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
    refund(*found->second);
    exchanges_.erase(found);
}

// Moves every running exchange on; ends those that completed, failed or ran
// out of time.
//
// The replies of requests that other groups started (further down the call
// stack) may complete here too; each is marked on its own exchange, which its
// owner finds when it resumes.
void HttpRequestGroup::advance() {
    CURLM* multi = connectionPool().handle();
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
    return connectionPool().closeIdle();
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
