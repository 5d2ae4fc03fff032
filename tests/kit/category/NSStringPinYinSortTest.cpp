// Pinyin of names and their index letters, as the friend pickers group them.

#include "kit/category/NSString+PinYinSort.h"

#include <gtest/gtest.h>

namespace {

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

TEST(NSStringPinYinSortTest, NamesBeginWithTheirSurnamesReading)
{
    struct Case {
        const char* name;
        const char* pinYin;
    };
    const Case cases[] = {
        { "单小明", "shan xiao ming" },
        { "曾", "zeng" },
        { "解晓东", "xie xiao dong" },
        { "仇佳", "qiu jia" },
        { "查理", "zha li" },
        { "区伟", "ou wei" },
        { "翟欣", "zhai xin" },
        { "覃海", "qin hai" },
        { "召南", "shao nan" },
        { "朴敏", "piao min" },
        { "缪可", "miao ke" },
        { "盖丽丽", "ge li li" },
        { "單國強", "shan guo qiang" },
        // Compound surnames, read as one and before their first character alone.
        { "尉迟恭", "yu chi gong" },
        { "万俟雪", "mo qi xue" },
        { "单于越", "chan yu yue" },
        { "澹台明", "tan tai ming" },
        { "长孙无忌", "zhang sun wu ji" },
        // The character elsewhere in a name keeps its common reading.
        { "李单", "li dan" },
        { "王曾", "wang ceng" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSStringPinYinSort::pinYin(c.name), c.pinYin) << c.name;
}

TEST(NSStringPinYinSortTest, FullWidthAndAccentedLettersAreAscii)
{
    EXPECT_EQ(NSStringPinYinSort::pinYin("Ｌｉｓａ"), "Lisa");
    EXPECT_EQ(NSStringPinYinSort::firstLetter(NSStringPinYinSort::pinYin("Ｌｉｓａ")), "L");
    EXPECT_EQ(NSStringPinYinSort::pinYin("Émile"), "Emile");
}

TEST(NSStringPinYinSortTest, NamesOrderWithoutRegardToCase)
{
    using NSStringPinYinSort::pinYinBefore;
    EXPECT_TRUE(pinYinBefore("li lei", "Lisa"));
    EXPECT_FALSE(pinYinBefore("Lisa", "li lei"));
    EXPECT_TRUE(pinYinBefore("Anna", "bob"));
    EXPECT_FALSE(pinYinBefore("anna", "Anna"));
    // A surname's reading decides its place: 曾 among the Z, before 张.
    EXPECT_EQ(NSStringPinYinSort::firstLetter(NSStringPinYinSort::pinYin("曾伟")), "Z");
    EXPECT_TRUE(pinYinBefore(NSStringPinYinSort::pinYin("曾伟"), NSStringPinYinSort::pinYin("张伟")));
}

} // namespace
