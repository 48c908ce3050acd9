/*
 * Tests RecordPattern, which cuts the matches of a pattern out of a text, in order and as views
 * into it. This must work for any bytes, zeros and non-UTF-8 included. A literal search path is
 * checked against the regular-expression engine on the same inputs. A pattern that fails to
 * compile reports itself invalid and finds nothing.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "text/records.h"

namespace {

using Records = std::vector<std::string_view>;

TEST(RecordPattern, FindsEveryRecordInOrder) {
    // Take the last case, "x*" on "axxb". It matches empty at 0, "xx" from 1 to 3, empty at 3 and
    // empty at the end. So an empty match only moves the search on by one byte, and is still
    // reported.
    const struct {
        const char* name;
        const char* pattern;
        std::string text;
        Records expected;
    } cases[] = {
        {"lazy match ends at the nearest close",
         "<user.*?</user>",
         "<r><user uin=\"1\"></user><user uin=\"2\"></user></r>",
         {"<user uin=\"1\"></user>", "<user uin=\"2\"></user>"}},
        {"records span lines",
         "<p type.*?</p>",
         "<p type=\"1\"\ncolor=\"5\">\n</p>x<p type=\"2\"></p>",
         {"<p type=\"1\"\ncolor=\"5\">\n</p>", "<p type=\"2\"></p>"}},
        {"record may end at an attribute",
         "<car carno.*?reportUin=",
         "<car carno=\"3\" parkuin=\"0\" reportUin=\"\"/><car carno=\"4\" reportUin=\"1\"/>",
         {"<car carno=\"3\" parkuin=\"0\" reportUin=", "<car carno=\"4\" reportUin="}},
        {"unclosed record is dropped", "<li>.*?</li>", "<li>a</li><li>b", {"<li>a</li>"}},
        {"no record", "<li>.*?</li>", "<ul></ul>", {}},
        {"empty text", "<li>.*?</li>", "", {}},
        {"bytes are not UTF-8", "<n>.*?</n>", "<n>\xB3\xB5\xFF</n>", {"<n>\xB3\xB5\xFF</n>"}},
        {"zero bytes inside",
         "<n>.*?</n>",
         std::string("<n>\0</n>", 8),
         {std::string_view("<n>\0</n>", 8)}},
        {"empty matches step on", "x*", "axxb", {"", "xx", "", ""}},
    };
    for (const auto& c : cases) {
        RecordPattern pattern(c.pattern);
        // ASSERT stops at an invalid pattern, since a broken one finds nothing and would make
        // every comparison below misleading.
        ASSERT_TRUE(pattern.valid()) << c.name;
        EXPECT_EQ(pattern.records(c.text), c.expected) << c.name;
    }
}

// Plain "opening.*?closing" patterns are searched as two literals; the
// "(?:)" keeps the same pattern on the regular-expression engine, so both
// must cut the same records.
TEST(RecordPattern, LiteralSearchCutsWhatTheEngineCuts) {
    const struct {
        const char* literal;
        const char* engine;
    } patterns[] = {
        {"<user.*?</user>", "<user(?:).*?</user>"},
        {"<car carno.*?reportUin=", "<car carno(?:).*?reportUin="},
        {"aa.*?aa", "aa(?:).*?aa"},
        {"<b.*?b>", "<b(?:).*?b>"},
    };
    // Some texts let the opening and closing share bytes. "aaa" under "aa.*?aa" and "<b>" under
    // "<b.*?b>" give no record, because the closing is sought only after the whole opening.
    // "aaaaaaa" gives just "aaaa". The last text is 27 bytes, and its explicit length keeps the
    // zero byte.
    const std::string texts[] = {
        "",
        "<user></user>",
        "<user a></user><user b></user>",
        "</user><user x>",
        "<user <user x></user></user>",
        "<user\n\n</user>x<user></user",
        "<car carno=\"1\" reportUin=\"\"/><car carno=\"2\"/><car carno reportUin=",
        "aaaaaaa",
        "aaa",
        "<b>",
        "<b><b>b>",
        std::string("<user\0</user>\xB3<user\xFF</user>", 27),
    };
    for (const auto& p : patterns) {
        RecordPattern literal(p.literal);
        RecordPattern engine(p.engine);
        ASSERT_TRUE(engine.valid()) << p.engine;
        for (const std::string& text : texts)
            EXPECT_EQ(literal.records(text), engine.records(text)) << p.literal << " in " << text;
    }
}

TEST(RecordPattern, ViewsPointIntoTheText) {
    // The views found must address text's own bytes, here two past its start after "xx".
    // recordCopies returns owned strings instead.
    static const RecordPattern pattern("<b>.*?</b>");
    const std::string text = "xx<b>1</b>";
    Records found = pattern.records(text);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].data(), text.data() + 2);
    EXPECT_EQ(pattern.recordCopies(text), std::vector<std::string>{"<b>1</b>"});
}

TEST(RecordPattern, BrokenPatternFindsNothing) {
    // Each of these fails to compile: an unclosed group, an unclosed bracket, and a repeat whose
    // bounds run backwards.
    for (const char* broken : {"<user.*?(</user>", "[", "a{2,1}"}) {
        RecordPattern pattern(broken);
        EXPECT_FALSE(pattern.valid()) << broken;
        EXPECT_TRUE(pattern.records("<user></user>[").empty()) << broken;
    }
}

} // namespace
