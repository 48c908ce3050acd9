/*
 * Checks the world's fault injection, from the rule text down to the bytes a client receives. A
 * rule is a mode, an optional path prefix after a colon and an optional every-Nth count after an
 * at sign. parseFaultRule reads a rule and faultRuleText writes it back. The command line takes
 * rules only together with --test. A running world swaps in a new rule list through setFaults and
 * damages matching replies from then on.
 */
#include <gtest/gtest.h>

#include "game/login_protocol.h"
#include "game/lot_protocol.h"
#include "tests/support/world_fixture.h"
#include "world/faults.h"
#include "world/options.h"

using namespace world;

namespace {

TEST(Faults, RulesReadAsWritten) {
    const std::string lotPage = kLotPagePath, myCars = kMyCarsPath, login = kLoginPath;
    // The count is 1 when no @ part is given. The refused rows show the rules: mode names match
    // case for case, a count must be a number above zero, and a colon needs a prefix the parser
    // accepts.
    const struct {
        std::string text;
        bool valid;
        FaultMode mode{};
        std::string prefix{};
        uint32_t every = 0;
    } cases[] = {
        {"stall", true, FaultMode::stall, "", 1},
        {"drip:" + lotPage, true, FaultMode::drip, lotPage, 1},
        {"close@3", true, FaultMode::close, "", 3},
        {"gbk:" + myCars + "@2", true, FaultMode::gbk, myCars, 2},
        {"status500:" + login + "@1", true, FaultMode::status500, login, 1},
        {"", false},
        {"slow", false},
        {"empty@0", false},
        {"empty@x", false},
        {"truncate:", false},
        {"truncate:cgi-bin", false},
        {"Huge", false},
    };
    for (const auto& c : cases) {
        auto rule = parseFaultRule(c.text);
        ASSERT_EQ(rule.has_value(), c.valid) << c.text;
        if (!rule)
            continue;
        EXPECT_EQ(rule->mode, c.mode) << c.text;
        EXPECT_EQ(rule->pathPrefix, c.prefix) << c.text;
        EXPECT_EQ(rule->every, c.every) << c.text;
        // The written form leaves out a count of 1, so the status500 rule comes back without "@1".
        // Texts with no "@1" in them, such as "close@3", must come back unchanged.
        EXPECT_EQ(faultRuleText(*rule), c.text.substr(0, c.text.find("@1")));
    }
}

TEST(Faults, CommandLineTakesSeveralInTestModeOnly) {
    const std::string stallLogin = "stall:" + std::string(kLoginPath);
    // Two --fault options after --test both land in server.faults, in the order given.
    const char* withTest[] = {"voxa-world",       "--test",  "--fault",
                              stallLogin.c_str(), "--fault", "empty@2"};
    CommandLine line = parseCommandLine(6, const_cast<char**>(withTest));
    EXPECT_EQ(line.error, "");
    ASSERT_EQ(line.server.faults.size(), 2u);
    EXPECT_EQ(faultRuleText(line.server.faults[1]), "empty@2");

    const char* withoutTest[] = {"voxa-world", "--fault", "stall"};
    // Without --test any fault option is an error, and so is an invalid rule such as a zero count
    // even with --test.
    EXPECT_NE(parseCommandLine(3, const_cast<char**>(withoutTest)).error, "");
    const char* badRule[] = {"voxa-world", "--test", "--fault", "stall@0"};
    EXPECT_NE(parseCommandLine(4, const_cast<char**>(badRule)).error, "");
}

// What each fault puts on the wire for the lot page, seen by a plain client.
TEST(Faults, EachModeDamagesTheReplyAsNamed) {
    RunningWorld world;
    GameClient me = world.signedIn();
    const std::string path = lotPagePath("100001");
    const std::string good = me.get(path);
    ASSERT_GT(good.size(), 100u);

    const struct {
        const char* rule;
        int status; // 0: no complete reply
        // Expected body length, or 0 to skip the length check.
        size_t size;
    } cases[] = {
        {"truncate", 0, 0}, {"stall", 0, 0},
        {"close", 0, 0},    {"status500", 500, 0},
        {"empty", 200, 0},  {"garbage", 200, good.size()},
        {"gbk", 200, 0},    {"huge", 200, kHugeReplyBytes},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(world.setFaults({c.rule}));
        // A stall lasts until the client gives up; every other reply, whole or
        // cut, gets ten times what a quiet machine needs to come.
        me.setReadTimeout(std::string(c.rule) == "stall" ? 1 : 10);
        std::string body = me.get(path);
        ASSERT_EQ(me.status(), c.status) << c.rule;
        if (c.size > 0) {
            EXPECT_EQ(body.size(), c.size) << c.rule;
        }
        // Only gbk and huge still carry the success code in the body. garbage keeps the good
        // reply's length but not its content.
        const bool readable = std::string(c.rule) == "gbk" || std::string(c.rule) == "huge";
        EXPECT_EQ(body.find("code=\"0\"") != std::string::npos, readable) << c.rule;
    }
    world.setFaults({});
    EXPECT_EQ(me.get(path), good) << "no fault: the reply is whole again";
}

// Every Nth request whose target starts with the prefix meets the fault; the
// others, and other paths, are answered well.
TEST(Faults, EveryNthMatchingRequest) {
    RunningWorld world;
    GameClient me = world.signedIn();
    // Only lot-page requests count toward the rule. The loop alternates the lot page and the cars
    // page, so lot requests sit at positions 0, 2, 4, 6, 8 and 10 of the string. The third and
    // sixth of them, at positions 4 and 10, come back empty, and every cars request is whole.
    world.setFaults({"empty:" + std::string(kLotPagePath) + "@3"});
    std::string sizes;
    for (int i = 0; i < 6; ++i) {
        sizes += me.get(lotPagePath("100001")).empty() ? '0' : 'x';
        sizes += me.get(kMyCarsPath).empty() ? '0' : 'x';
    }
    EXPECT_EQ(sizes, "xxxx0xxxxx0x");
}

} // namespace
