#include "platform/os/TextPattern.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

// Whole-text matches, groups, searches and replacements read as the standard
// library's ECMAScript patterns read them, UTF-8 byte by byte.
TEST(TextPatternTest, MatchesSearchesAndReplacesAsTheStandardGrammar)
{
    struct Case {
        const char* pattern;
        std::string text;
        bool whole;
        std::vector<std::string> wholeGroups; // when `whole`
        std::vector<std::string> found; // the first match anywhere, empty for none
    } cases[] = {
        { R"(^\d+$)", "13800000001", true, { "13800000001" }, { "13800000001" } },
        { R"(^\d+$)", "1380000000x", false, {}, {} },
        { R"(^\d+$)", "", false, {}, {} },
        { R"(^(\d{1,2}):(\d{1,2})$)", "7:05", true, { "7:05", "7", "05" }, { "7:05", "7", "05" } },
        { R"(^(\d{1,2}):(\d{1,2})$)", "123:05", false, {}, {} },
        // A group that takes no part is empty.
        { R"((a)|(b))", "b", true, { "b", "", "b" }, { "b", "", "b" } },
        // Found inside, but not the whole text.
        { R"(contrast ([0-9.]+:1))", "is drawn: contrast 4.5:1 here", false, {}, { "contrast 4.5:1", "4.5:1" } },
        // A text with a zero byte is read to its end.
        { "a.b", std::string("a\0b", 3), true, { std::string("a\0b", 3) }, { std::string("a\0b", 3) } },
        { "星期(一|日)", "星期日", true, { "星期日", "日" }, { "星期日", "日" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.text);
        const os::TextPattern pattern(c.pattern);
        EXPECT_EQ(pattern.matches(c.text), c.whole);
        const auto groups = pattern.match(c.text);
        ASSERT_EQ(groups.has_value(), c.whole);
        if (groups)
            EXPECT_EQ(*groups, c.wholeGroups);
        const auto found = pattern.search(c.text);
        EXPECT_EQ(found.value_or(std::vector<std::string> {}), c.found);
    }
}

TEST(TextPatternTest, ReplacesEveryMatchWithItsFormat)
{
    struct Case {
        const char* pattern;
        const char* text;
        const char* format;
        const char* expected;
    } cases[] = {
        { R"(\b\d{4}-\d{2}-\d{2}\b)", "on 2026-12-17 and 2027-01-02.", "YYYY-MM-DD", "on YYYY-MM-DD and YYYY-MM-DD." },
        { R"(\b\d{1,2}:\d{2}(:\d{2})?\b)", "at 7:05 or 17:05:09", "hh:mm", "at hh:mm or hh:mm" },
        { "星期(一|二|三|四|五|六|日|天)", "周日 星期三", "星期X", "周日 星期X" },
        { R"((\d+)-(\d+))", "1-2 and 30-40", "$2-$1 ($&)", "2-1 (1-2) and 40-30 (30-40)" },
        { "x", "none here", "y", "none here" },
        { "x", "", "y", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(os::TextPattern(c.pattern).replace(c.text, c.format), c.expected);
    }
}

TEST(TextPatternTest, AMalformedPatternThrowsAsTheStandardOneDoes)
{
    // std::regex_error, a runtime error.
    EXPECT_THROW(os::TextPattern("(unclosed"), std::runtime_error);
    EXPECT_THROW(os::TextPattern("[z-a]"), std::runtime_error);
    // A pattern moved away leaves a working one behind where it went.
    os::TextPattern first(R"(^\d+$)");
    os::TextPattern second(std::move(first));
    EXPECT_TRUE(second.matches("42"));
    first = os::TextPattern("^a$");
    EXPECT_TRUE(first.matches("a"));
}
