#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/challenge.h"
#include "image/state.h"

namespace {

class Challenge : public ::testing::Test {
protected:
    void SetUp() override { createProgramState(); }
    void TearDown() override { releaseGlobals(); }

    // A game that asks for a code `asks` times before it answers.
    SendBody game(int asks) {
        return [this, asks](const std::string& body) {
            bodies.push_back(body);
            if (static_cast<int>(bodies.size()) <= asks)
                return GameReply("<VOXAHOME code=\"-310150\"/>");
            return GameReply("<VOXAHOME code=\"0\" money=\"5\"/>");
        };
    }

    std::vector<std::string> bodies;
};

TEST_F(Challenge, EveryResendCarriesOneCodeAfterTheFirstBody) {
    std::vector<std::string> typed = {"AB12", "CD34"};
    size_t asked = 0;
    GameReply reply = sendAnsweringChallenges(game(2), "parkno=2&cmd=101", "-310150",
                                              [&] { return typed[asked++]; });
    EXPECT_EQ(asked, 2u);
    EXPECT_EQ(bodies, (std::vector<std::string>{"parkno=2&cmd=101", "parkno=2&cmd=101&code=AB12",
                                                "parkno=2&cmd=101&code=CD34"}));
    EXPECT_EQ(reply.money(), "5");
    EXPECT_EQ(programState().lastActionCode, "0");
}

TEST_F(Challenge, NoQuestionNoAskingAndOtherCodesEndTheLoop) {
    int asked = 0;
    auto ask = [&] { return ++asked, std::string("ABCD"); };
    sendAnsweringChallenges(game(0), "b", "-310150", ask);
    // A ticket's challenge code is another: the park command's does not start a loop.
    sendAnsweringChallenges(game(5), "b", "-31020", ask);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(programState().lastActionCode, "-310150");
}

TEST_F(Challenge, NoCodeGivesTheCommandUp) {
    // A game that would ask for ever: without a code nothing is sent again.
    GameReply reply =
        sendAnsweringChallenges(game(1000), "b", "-310150", [] { return std::string(); });
    EXPECT_EQ(bodies, std::vector<std::string>{"b"});
    EXPECT_EQ(reply.homeCode(), "-310150");
}

TEST_F(Challenge, TypedCodeCannotAddAField) {
    sendAnsweringChallenges(game(1), "b", "-310150", [] { return std::string("a&b="); });
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[1], "b&code=a%26b%3D");
}

} // namespace
