/*
 * Checks text measured and cut in UTF-16 units or whole graphemes while it is stored as UTF-8, and
 * the repair of invalid bytes.
 */
#include "platform/os/Text.h"

#include <gtest/gtest.h>

TEST(TextTest, Utf16LengthCountsUnitsAsThePhoneDid)
{
    // The family is three emoji of two units and two joiners of one, 8 units in one grapheme.
    struct Case {
        const char* text;
        std::size_t units;
        std::size_t graphemes;
    } cases[] = {
        { "", 0, 0 }, { "abc", 3, 3 }, { "中文", 2, 2 }, { "😀", 2, 1 }, { "e\xCC\x81", 2, 1 }, // e + combining acute
        { "👨‍👩‍👧", 8, 1 }, // family ZWJ sequence
        { "a\xFF"
          "b",
            3, 3 }, // invalid byte counts one unit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(os::utf16Length(c.text), c.units) << c.text;
        // The text is repaired first, so the stray byte becomes one replacement character and
        // counts as one grapheme.
        EXPECT_EQ(os::graphemeCount(os::sanitizeUtf8(c.text)), c.graphemes) << c.text;
    }
}

TEST(TextTest, Utf16SubstringNeverSplitsACharacter)
{
    struct Case {
        const char* text;
        // Both are in UTF-16 units, not bytes or characters. A length past the end is cut to what
        // is left.
        std::size_t start, length;
        const char* expected;
    } cases[] = {
        { "hello", 1, 3, "ell" },
        { "中文字", 1, 5, "文字" },
        { "a😀b", 0, 2, "a" }, // would cut the pair: dropped
        { "a😀b", 1, 2, "😀" },
        { "a😀b", 2, 2, "b" }, // starts inside the pair: the pair is dropped
        { "abc", 5, 1, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::utf16Substring(c.text, c.start, c.length), c.expected) << c.text << " " << c.start;
}

TEST(TextTest, ConversionsRoundTripAndRepairInvalidInput)
{
    std::string text = "学生 😀 ok";
    EXPECT_EQ(os::fromUtf16(os::toUtf16(text)), text);
    EXPECT_TRUE(os::isValidUtf8(text));
    EXPECT_FALSE(os::isValidUtf8("\xC3"));
    EXPECT_FALSE(os::isValidUtf8("\xED\xA0\x80")); // a surrogate encoded in UTF-8
    EXPECT_EQ(os::sanitizeUtf8("a\xC3"), "a\xEF\xBF\xBD");
    EXPECT_EQ(os::graphemePrefix("中文字", 2), "中文");
}
