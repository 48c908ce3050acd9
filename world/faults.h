#pragma once

#include <atomic>
#include <cstdint>
#include <httplib.h>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace world {

// The test mode's damaged replies, for trying a client against a server that
// answers badly. A fault is put into the reply the handler made, so the
// request itself has taken effect (a park parks) and only its answer is lost.
enum class FaultMode {
    truncate,  // half the body, then the connection closes
    garbage,   // random bytes of the reply's length
    huge,      // the reply padded to 70 MiB
    stall,     // the headers, then nothing until the client gives up
    drip,      // one byte every 100 ms
    status500, // an error page with status 500
    gbk,       // a UTF-8 reply sent in GBK
    empty,     // status 200 and no body
    close,     // the connection closes before any answer
};

// "MODE[:PATH-PREFIX][@EVERY]": the fault applies to the requests whose target
// (path and query) starts with the prefix, every one of them or every Nth.
struct FaultRule {
    FaultMode mode = FaultMode::empty;
    std::string pathPrefix; // empty: every path
    uint32_t every = 1;
};

// A rule from its text; nullopt when it is not understood.
std::optional<FaultRule> parseFaultRule(std::string_view text);
std::string faultRuleText(const FaultRule& rule);
// The size of a huge reply.
inline constexpr size_t kHugeReplyBytes = size_t{70} * 1024 * 1024;

// The faults in force, shared by the server's workers and changed at run time.
class FaultPlan {
public:
    // Replaces the rules; their counts start again.
    void set(std::vector<FaultRule> rules);
    std::vector<FaultRule> rules() const;

    // Counts a request against every rule its target matches, and gives the
    // fault of the first of them whose turn it is.
    std::optional<FaultMode> pick(std::string_view target);
    // Puts the fault into the reply the handler made, before it is written.
    void apply(FaultMode mode, const httplib::Request& req, httplib::Response& res);

    // Ends the stalls and drips under way and makes later ones end at once,
    // so that the server stops without waiting for them.
    void stop() { stopping_ = true; }

private:
    mutable std::mutex mutex_;
    std::vector<FaultRule> rules_;
    std::vector<uint64_t> counts_;
    std::atomic<bool> stopping_{false};
};

// POST /world/fault?rule=…&rule=… (test mode): replaces the rules; no rule
// clears them. The reply lists the rules in force in its message.
void addFaultControl(httplib::Server& server, FaultPlan& plan);

} // namespace world
