/*
 * Tests parseAssistantCommandLine and the help and version texts. Each test builds an argument
 * list through parse, then checks one of three things: the parsed fields, the error text of a
 * refused line, or the wording of the help. The server options are checked after they are laid
 * over a Settings value standing for the settings file. Rejections are matched by a part of the
 * error message, so the rest of the wording may change.
 */
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "ui/command_line.h"

namespace {

// Supplies the program name as the first element, as the parser receives it, so each case lists
// only its options.
std::optional<AssistantCommandLine> parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "voxa-assistant");
    return parseAssistantCommandLine(args, error);
}

// Checks which Settings fields each server option changes; servers.over keeps the file's value for
// any service the line leaves unset.
TEST(CommandLine, ServersOverWhatAppliesOtherwise) {
    struct Case {
        std::vector<std::string> args;
        // The four addresses are listed in the order loginServer, gameServer, imageServer,
        // catalogueServer, as the fourth case shows: --login-server lands first and
        // --catalogue-server last.
        Settings expected;
    } cases[] = {
        {{}, {"http://file:1", "http://file:2", "http://file:3", "http://file:4"}},
        {{"--server", "http://127.0.0.1:5000/"},
         {"http://127.0.0.1:5000", "http://127.0.0.1:5000", "http://127.0.0.1:5000",
          "http://127.0.0.1:5000"}},
        // A single service wins over --server whichever comes first.
        {{"--game-server=http://g:1", "--server", "http://all:2", "-image-server", "http://i:3//"},
         {"http://all:2", "http://g:1", "http://i:3", "http://all:2"}},
        {{"--login-server", "http://l", "--catalogue-server", "http://c"},
         {"http://l", "http://file:2", "http://file:3", "http://c"}},
    };
    // Distinct port numbers make it plain which of the file's services survived each case.
    const Settings fromFile = {"http://file:1", "http://file:2", "http://file:3", "http://file:4"};
    for (const Case& c : cases) {
        std::string error;
        std::optional<AssistantCommandLine> line = parse(c.args, error);
        ASSERT_TRUE(line) << error;
        Settings settings = line->servers.over(fromFile);
        EXPECT_EQ(settings.loginServer, c.expected.loginServer);
        EXPECT_EQ(settings.gameServer, c.expected.gameServer);
        EXPECT_EQ(settings.imageServer, c.expected.imageServer);
        EXPECT_EQ(settings.catalogueServer, c.expected.catalogueServer);
        // No case asks for help, version or screenshots, so these stay at their defaults.
        EXPECT_FALSE(line->help || line->version);
        EXPECT_TRUE(line->screenshotDirectory.empty());
    }
}

// Each line must be refused, and the error must contain the given part. The cases cover an unknown
// option, a bare word, a missing value, a non-http address, https refused on its own terms, and a
// space in an address. They also cover an empty directory, scan-parallel outside 1 to 32 or not a
// whole number, and headless without a plain non-negative account. Options that only go with
// headless, headless together with screenshots, and minute-ms or run-minutes out of range complete
// the list.
TEST(CommandLine, RefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string> args;
        std::string messagePart;
    } cases[] = {
        {{"--port", "80"}, "port"},
        {{"server"}, "unexpected argument server"},
        {{"--server"}, "--server"},
        {{"--server", "ftp://x"}, "--server: \"ftp://x\" is not an http:// address"},
        {{"--server", "https://host:1"}, "only http:// is served"},
        {{"--image-server=https://i:3"}, "--image-server: \"https://i:3\": only http://"},
        {{"--game-server=http://a b"}, "not an http"},
        {{"--screenshot="}, "needs a directory"},
        {{"--scan-parallel", "0"}, "--scan-parallel: \"0\" is not a number from 1 to 32"},
        {{"--scan-parallel=33"}, "from 1 to 32"},
        {{"--scan-parallel", "4x"}, "from 1 to 32"},
        {{"--headless"}, "needs --account"},
        {{"--headless", "--account", "10 01"}, "needs --account"},
        {{"--headless", "--account=-1"}, "needs --account"},
        {{"--account", "100001"}, "go with --headless"},
        {{"--password-stdin"}, "go with --headless"},
        {{"--headless", "--account", "1", "--screenshot", "d"}, "exclude each other"},
        {{"--minute-ms", "19"}, "--minute-ms takes a whole number from 20 to 60000"},
        {{"--minute-ms=60001"}, "from 20 to 60000"},
        {{"--minute-ms", "1.5"}, "--minute-ms"},
        {{"--run-minutes", "10"}, "go with --headless"},
        {{"--headless", "--account", "1", "--run-minutes", "0"}, "--run-minutes takes"},
    };
    for (const Case& c : cases) {
        std::string error;
        // On a wrong verdict the expected part is printed; on a wrong message the whole error is.
        EXPECT_FALSE(parse(c.args, error)) << c.messagePart;
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    }
}

// scanParallel stays empty unless given, and both spellings are taken at the bounds 1 and 32.
TEST(CommandLine, ScanParallelOnlyWhenGiven) {
    std::string error;
    std::optional<AssistantCommandLine> line = parse({}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_FALSE(line->scanParallel) << "the settings file's value stays";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--scan-parallel", "1"}, {"--scan-parallel=32"}}) {
        line = parse(args, error);
        ASSERT_TRUE(line) << error;
        // Two elements mean the separate form with value 1; one element means the joined form with
        // 32.
        EXPECT_EQ(line->scanParallel, args.size() == 2 ? 1 : 32);
    }
}

// The account may come in either form and before or after --headless.
TEST(CommandLine, HeadlessNamesItsAccount) {
    std::string error;
    std::optional<AssistantCommandLine> line =
        parse({"--headless", "--account=100001", "--password-stdin"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->headless);
    EXPECT_EQ(line->account, "100001");
    EXPECT_TRUE(line->passwordStdin);
    // Without --password-stdin, minute-ms or run-minutes the defaults are off, empty and 0.
    line = parse({"--account", "100001", "--headless"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_FALSE(line->passwordStdin) << "the remembered digest signs in";
    EXPECT_FALSE(line->minuteMs) << "the wall's minute";
    EXPECT_EQ(line->runMinutes, 0) << "runs until stopped";
    // 40 and 10080 lie inside the accepted ranges.
    line = parse({"--headless", "--account=1", "--minute-ms", "40", "--run-minutes=10080"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->minuteMs, 40);
    EXPECT_EQ(line->runMinutes, 10080);
}

TEST(CommandLine, HelpVersionAndScreenshots) {
    std::string error;
    std::optional<AssistantCommandLine> line = parse({"--screenshot", "out/dir"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->screenshotDirectory, "out/dir");
    // Help and version are answered whatever else the line holds, and an
    // option's value never takes them for a folder or an address.
    for (const char* option : {"--help", "-h", "--version", "-v"}) {
        // The help or version option comes after an unknown option, or in the place of a value;
        // each line still parses and asks for help or version.
        for (std::vector<std::string> args : {std::vector<std::string>{"--port", "1", option},
                                              {"--screenshot", option},
                                              {"--server", option}}) {
            line = parse(args, error);
            ASSERT_TRUE(line) << option << ": " << error;
            EXPECT_TRUE(line->help || line->version) << option;
            EXPECT_TRUE(line->screenshotDirectory.empty());
        }
    }
    // A word that merely contains "help" is a stray argument, and after "--" even "--help" is not
    // taken as help, so both lines are refused.
    EXPECT_FALSE(parse({"xhelp"}, error));
    EXPECT_FALSE(parse({"--", "--help"}, error));
    const std::string help = assistantHelpText();
    // rfind from position 0 succeeds only for a prefix.
    EXPECT_EQ(help.rfind("Usage: voxa-assistant [options]\n", 0), 0u) << help;
    for (const char* name : {"--server <URL>", "--catalogue-server <URL>", "--screenshot <DIR>",
                             "--scan-parallel <N>", "--version", "settings.conf"})
        EXPECT_NE(help.find(name), std::string::npos) << name << "\n" << help;
    // The help's lines are wrapped wherever the words fall.
    std::string words;
    // Turns each run of spaces and newlines into one space, so the sentence is found however the
    // help's lines are wrapped.
    for (char c : help)
        if (c != ' ' && c != '\n')
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    EXPECT_NE(words.find("its digest, which signs in like the password, is remembered in the "
                         "account store (use.edb)"),
              std::string::npos)
        << help;
    // The help text ends in a newline.
    EXPECT_EQ(help.back(), '\n');
    // The version text starts with the program name and a space.
    EXPECT_EQ(assistantVersionText().rfind("voxa-assistant ", 0), 0u);
}

} // namespace
