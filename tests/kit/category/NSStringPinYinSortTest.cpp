// Pinyin of names and their index letters, as the friend pickers group them.

#include "kit/category/NSString+PinYinSort.h"

#include <gtest/gtest.h>

namespace pinyin_sort_test {

struct LetterCase {
    const char* text;
    const char* letter;
};

TEST(NSStringPinYinSortTest, IndexLetterOfNames)
{
    const LetterCase cases[] = {
        { "王老师", "W" },
        { "陈老师", "C" },
        { "林校长", "L" },
        { "赵医生", "Z" },
        { "阿姨", "A" },
        { "anna", "A" },
        { "Zoe", "Z" },
        { "3班家长", "#" },
        { "", "#" },
        { "_小明", "#" },
        { "Émile", "E" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSStringPinYinSort::firstLetter(NSStringPinYinSort::pinYin(c.text)), c.letter) << c.text;
}

TEST(NSStringPinYinSortTest, PinYinIsLatinWithoutAccents)
{
    EXPECT_EQ(NSStringPinYinSort::pinYin(""), "");
    EXPECT_EQ(NSStringPinYinSort::pinYin("王"), "wang");
    EXPECT_EQ(NSStringPinYinSort::pinYin("Latin text"), "Latin text");
    // Orders as plain text the way the sections sort their rows.
    EXPECT_LT(NSStringPinYinSort::pinYin("陈"), NSStringPinYinSort::pinYin("程"));
}

} // namespace pinyin_sort_test
