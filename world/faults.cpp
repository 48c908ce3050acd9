#include "world/faults.h"

#include <arpa/inet.h>
#include <chrono>
#include <dirent.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

#include "text/encoding.h"
#include "text/support.h"
#include "world/control_paths.h"
#include "world/handler_support.h"
#include "world/markup.h"
#include "world/pages.h"
#include "world/random_bytes.h"

namespace world {

namespace {

struct ModeName {
    FaultMode mode;
    const char* name;
};
constexpr ModeName kModeNames[] = {
    {FaultMode::truncate, "truncate"}, {FaultMode::garbage, "garbage"},
    {FaultMode::huge, "huge"},         {FaultMode::stall, "stall"},
    {FaultMode::drip, "drip"},         {FaultMode::status500, "status500"},
    {FaultMode::gbk, "gbk"},           {FaultMode::empty, "empty"},
    {FaultMode::close, "close"},
};

constexpr auto kDripStep = std::chrono::milliseconds(100);
constexpr auto kWaitStep = std::chrono::milliseconds(10);
// A stalled reply gives its worker back at the latest after this long, should
// the client never hang up.
constexpr auto kLongestStall = std::chrono::seconds(120);

const char kErrorPage[] = "<html><head><title>500 Internal Server Error</title></head>"
                          "<body><h1>Internal Server Error</h1></body></html>\n";

uint16_t portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return 0;
}

// The server's socket of the request's connection: the one whose own port is
// the request's local port and whose peer's is its remote port. The library
// hands handlers no socket, and the faults that break the connection need it.
// While the handler runs the worker holds the socket, so it cannot change.
int connectionSocket(const httplib::Request& req) {
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return -1;
    int found = -1;
    while (dirent* entry = readdir(folder)) {
        auto fd = parseNumber(entry->d_name);
        if (!fd || *fd == dirfd(folder))
            continue;
        sockaddr_storage own{}, peer{};
        socklen_t ownSize = sizeof own, peerSize = sizeof peer;
        int s = static_cast<int>(*fd);
        if (getsockname(s, reinterpret_cast<sockaddr*>(&own), &ownSize) == 0 &&
            getpeername(s, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0 &&
            portOf(own) == req.local_port && portOf(peer) == req.remote_port) {
            found = s;
            break;
        }
    }
    closedir(folder);
    return found;
}

// True once the client has closed its end (or the socket is unknown).
bool clientGone(int socket) {
    if (socket < 0)
        return true;
    pollfd p{socket, POLLRDHUP, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// The reply's body, read from its content provider when it has one.
std::string bodyOf(const httplib::Response& res) {
    if (!res.content_provider_)
        return res.body;
    std::string out;
    httplib::DataSink sink;
    sink.write = [&out](const char* data, size_t size) {
        out.append(data, size);
        return true;
    };
    sink.is_writable = [] { return true; };
    sink.done = [] {};
    while (out.size() < res.content_length_) {
        size_t before = out.size();
        if (!res.content_provider_(out.size(), res.content_length_ - out.size(), sink) ||
            out.size() == before)
            break;
    }
    return out;
}

void dropBody(httplib::Response& res) {
    res.body.clear();
    res.content_provider_ = nullptr;
    res.content_length_ = 0;
    res.headers.erase("Content-Length");
}

void replaceBody(httplib::Response& res, std::string body, const std::string& type) {
    dropBody(res);
    res.headers.erase("Content-Type");
    res.set_header("Content-Length", std::to_string(body.size()));
    if (!body.empty())
        res.set_header("Content-Type", type);
    res.body = std::move(body);
}

// A body of `length` bytes written by `provider`, announced in full.
void provideBody(httplib::Response& res, size_t length, httplib::ContentProvider provider) {
    std::string type = res.get_header_value("Content-Type");
    dropBody(res);
    res.headers.erase("Content-Type");
    res.set_content_provider(length, type.empty() ? "text/plain" : type, std::move(provider));
    res.set_header("Content-Length", std::to_string(length));
}

// Waits for `wait`, looking every step; false when the server stops or the
// client hangs up first.
bool waitConnected(int socket, const std::atomic<bool>& stopping,
                   std::chrono::steady_clock::duration wait) {
    auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until) {
        if (stopping || clientGone(socket))
            return false;
        std::this_thread::sleep_for(kWaitStep);
    }
    return true;
}

// The real reply first, so that a client that read past its limit would find
// the data it expects, then blanks up to the huge size.
void padToHugeSize(httplib::Response& res) {
    auto body = std::make_shared<std::string>(bodyOf(res));
    provideBody(res, kHugeReplyBytes, [body](size_t offset, size_t count, httplib::DataSink& sink) {
        static const std::string blanks(64 * 1024, ' ');
        if (offset < body->size())
            return sink.write(body->data() + offset, std::min(count, body->size() - offset));
        return sink.write(blanks.data(), std::min(count, blanks.size()));
    });
}

// Half the body, then the connection closes; false when there is nothing to
// cut in half.
bool cutInHalf(httplib::Response& res) {
    auto body = std::make_shared<std::string>(bodyOf(res));
    if (body->size() < 2)
        return false;
    provideBody(res, body->size(), [body](size_t, size_t, httplib::DataSink& sink) {
        sink.write(body->data(), body->size() / 2);
        return false; // ends the reply and closes the connection
    });
    return true;
}

} // namespace

std::optional<FaultRule> parseFaultRule(std::string_view text) {
    FaultRule rule;
    size_t at = text.rfind('@');
    if (at != std::string_view::npos) {
        auto every = parseNumber(text.substr(at + 1));
        if (!every || *every < 1 || *every > 1000000)
            return std::nullopt;
        rule.every = static_cast<uint32_t>(*every);
        text = text.substr(0, at);
    }
    size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        rule.pathPrefix = std::string(text.substr(colon + 1));
        if (rule.pathPrefix.empty() || rule.pathPrefix[0] != '/')
            return std::nullopt;
        text = text.substr(0, colon);
    }
    for (const ModeName& m : kModeNames) {
        if (text == m.name) {
            rule.mode = m.mode;
            return rule;
        }
    }
    return std::nullopt;
}

std::string faultRuleText(const FaultRule& rule) {
    std::string text;
    for (const ModeName& m : kModeNames)
        if (m.mode == rule.mode)
            text = m.name;
    if (!rule.pathPrefix.empty())
        text += ":" + rule.pathPrefix;
    if (rule.every != 1)
        text += "@" + std::to_string(rule.every);
    return text;
}

void FaultPlan::set(std::vector<FaultRule> rules) {
    std::lock_guard lock(mutex_);
    rules_ = std::move(rules);
    counts_.assign(rules_.size(), 0);
}

std::vector<FaultRule> FaultPlan::rules() const {
    std::lock_guard lock(mutex_);
    return rules_;
}

std::optional<FaultMode> FaultPlan::pick(std::string_view target) {
    std::lock_guard lock(mutex_);
    std::optional<FaultMode> chosen;
    for (size_t i = 0; i < rules_.size(); ++i) {
        if (!target.starts_with(rules_[i].pathPrefix))
            continue;
        if (++counts_[i] % rules_[i].every == 0 && !chosen)
            chosen = rules_[i].mode;
    }
    return chosen;
}

void FaultPlan::apply(FaultMode mode, const httplib::Request& req, httplib::Response& res) {
    switch (mode) {
    case FaultMode::status500:
        res.status = 500;
        replaceBody(res, kErrorPage, "text/html");
        return;
    case FaultMode::empty:
        res.status = 200;
        replaceBody(res, {}, {});
        return;
    case FaultMode::garbage: {
        std::string body = bodyOf(res);
        randomBytes(reinterpret_cast<unsigned char*>(body.data()), body.size());
        replaceBody(res, std::move(body), res.get_header_value("Content-Type"));
        return;
    }
    case FaultMode::gbk:
        // Only a reply that is UTF-8 has another code page to go into.
        if (findIgnoringCase(res.get_header_value("Content-Type"), "charset=utf-8") !=
            std::string_view::npos)
            replaceBody(res, utf8ToLocal(bodyOf(res)), "text/xml; charset=gbk");
        return;
    case FaultMode::huge:
        padToHugeSize(res);
        return;
    case FaultMode::truncate:
        if (cutInHalf(res))
            return;
        break; // nothing to cut in half: the connection just closes
    case FaultMode::stall: {
        int socket = connectionSocket(req);
        provideBody(res, std::max<size_t>(bodyOf(res).size(), 1),
                    [socket, this](size_t, size_t, httplib::DataSink&) {
                        waitConnected(socket, stopping_, kLongestStall);
                        return false;
                    });
        return;
    }
    case FaultMode::drip: {
        int socket = connectionSocket(req);
        auto body = std::make_shared<std::string>(bodyOf(res));
        if (body->empty())
            return;
        provideBody(res, body->size(),
                    [body, socket, this](size_t offset, size_t, httplib::DataSink& sink) {
                        return waitConnected(socket, stopping_, kDripStep) &&
                               sink.write(body->data() + offset, 1);
                    });
        return;
    }
    case FaultMode::close:
        break;
    }
    // The connection closes before a byte of the answer: the library's
    // writes then fail and it drops the connection.
    int socket = connectionSocket(req);
    if (socket >= 0)
        shutdown(socket, SHUT_RDWR);
    dropBody(res);
}

void addFaultControl(httplib::Server& server, FaultPlan& plan) {
    server.Post(kFaultRulesPath, [&plan](const httplib::Request& req, httplib::Response& res) {
        std::vector<FaultRule> rules;
        for (size_t i = 0; i < req.get_param_value_count("rule"); ++i) {
            auto rule = parseFaultRule(req.get_param_value("rule", i));
            if (!rule) {
                res.status = 400;
                sendMarkup(res, codePage(kBadRequest, "rule=MODE[:PATH-PREFIX][@EVERY]"));
                return;
            }
            rules.push_back(std::move(*rule));
        }
        std::string listed;
        for (const FaultRule& rule : rules)
            listed += (listed.empty() ? "" : " ") + faultRuleText(rule);
        plan.set(std::move(rules));
        sendMarkup(res, codePage("0", listed));
    });
}

} // namespace world
