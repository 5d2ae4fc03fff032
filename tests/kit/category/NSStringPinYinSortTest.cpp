// Pinyin of names and their index letters, as the friend pickers group them.

#include "kit/category/NSString+PinYinSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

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

// Surnames whose characters have more than one reading (多音字姓氏), with the
// reading a dictionary gives the surname, and surnames a transform might
// split wrongly; compound surnames as two syllables.
struct SurnameReading {
    const char* surname;
    const char* reading;
};
constexpr SurnameReading kSurnameDictionary[] = {
    { "单", "shan" },
    { "單", "shan" },
    { "解", "xie" },
    { "仇", "qiu" },
    { "区", "ou" },
    { "區", "ou" },
    { "查", "zha" },
    { "曾", "zeng" },
    { "朴", "piao" },
    { "乐", "yue" },
    { "樂", "yue" },
    { "覃", "qin" },
    { "缪", "miao" },
    { "繆", "miao" },
    { "种", "chong" },
    { "種", "chong" },
    { "盖", "ge" },
    { "蓋", "ge" },
    { "翟", "zhai" },
    { "秘", "bi" },
    { "隗", "wei" },
    { "员", "yun" },
    { "員", "yun" },
    { "召", "shao" },
    { "乜", "nie" },
    { "粘", "nian" },
    { "蔚", "yu" },
    { "祭", "zhai" },
    { "炅", "gui" },
    { "句", "gou" },
    { "能", "nai" },
    { "宓", "fu" },
    { "折", "she" },
    { "繁", "po" },
    { "蕃", "pi" },
    { "番", "pan" },
    { "卜", "bu" },
    { "薄", "bo" },
    { "阚", "kan" },
    { "闞", "kan" },
    { "都", "du" },
    { "便", "pian" },
    { "洗", "xian" },
    { "冼", "xian" },
    { "长", "chang" },
    { "長", "chang" },
    { "重", "chong" },
    { "黑", "hei" },
    { "柏", "bai" },
    { "贲", "ben" },
    { "賁", "ben" },
    { "啜", "chuai" },
    { "郇", "huan" },
    { "角", "jue" },
    { "眭", "sui" },
    { "莘", "shen" },
    { "厍", "she" },
    { "厙", "she" },
    { "谌", "chen" },
    { "諶", "chen" },
    { "訾", "zi" },
    { "牟", "mou" },
    { "隽", "juan" },
    { "雋", "juan" },
    { "尉", "wei" },
    { "过", "guo" },
    { "過", "guo" },
    { "华", "hua" },
    { "華", "hua" },
    { "纪", "ji" },
    { "燕", "yan" },
    { "那", "na" },
    { "任", "ren" },
    { "宁", "ning" },
    { "沈", "shen" },
    { "叶", "ye" },
    { "葉", "ye" },
    { "石", "shi" },
    { "藏", "zang" },
    { "恽", "yun" },
    { "惲", "yun" },
    { "佴", "nai" },
    { "逄", "pang" },
    { "殷", "yin" },
    { "褚", "chu" },
    { "曲", "qu" },
    { "於", "yu" },
    { "宿", "su" },
    { "费", "fei" },
    { "費", "fei" },
    { "相", "xiang" },
    { "干", "gan" },
    { "朝", "chao" },
    { "强", "qiang" },
    { "颉", "xie" },
    { "頡", "xie" },
    { "笪", "da" },
    { "殳", "shu" },
    { "郗", "xi" },
    { "氾", "fan" },
    { "汜", "si" },
    { "哈", "ha" },
    { "占", "zhan" },
    { "应", "ying" },
    { "應", "ying" },
    { "贾", "jia" },
    { "賈", "jia" },
    { "车", "che" },
    { "車", "che" },
    { "冯", "feng" },
    { "馮", "feng" },
    { "尹", "yin" },
    { "阿", "a" },
    { "红", "hong" },
    { "蒙", "meng" },
    { "侯", "hou" },
    { "雍", "yong" },
    { "亓", "qi" },
    { "万", "wan" },
    { "萬", "wan" },
    { "传", "chuan" },
    { "缯", "zeng" },
    { "扁", "bian" },
    { "大", "da" },
    { "单于", "chan yu" },
    { "單于", "chan yu" },
    { "万俟", "mo qi" },
    { "萬俟", "mo qi" },
    { "尉迟", "yu chi" },
    { "尉遲", "yu chi" },
    { "澹台", "tan tai" },
    { "澹臺", "tan tai" },
    { "长孙", "zhang sun" },
    { "長孫", "zhang sun" },
    { "乐正", "yue zheng" },
    { "樂正", "yue zheng" },
    { "子车", "zi ju" },
    { "子車", "zi ju" },
    { "令狐", "ling hu" },
    { "仉督", "zhang du" },
    { "亓官", "qi guan" },
    { "鲜于", "xian yu" },
    { "皇甫", "huang fu" },
    { "公冶", "gong ye" },
    { "夏侯", "xia hou" },
    { "宰父", "zai fu" },
    { "谷梁", "gu liang" },
    { "拓跋", "tuo ba" },
    { "呼延", "hu yan" },
    { "东方", "dong fang" },
    { "欧阳", "ou yang" },
    { "上官", "shang guan" },
    { "司马", "si ma" },
    { "诸葛", "zhu ge" },
    { "慕容", "mu rong" },
    { "宇文", "yu wen" },
    { "赫连", "he lian" },
    { "钟离", "zhong li" },
    { "端木", "duan mu" },
    { "公孙", "gong sun" },
    { "轩辕", "xuan yuan" },
    { "百里", "bai li" },
    { "南宫", "nan gong" },
    { "第五", "di wu" },
    { "申屠", "shen tu" },
    { "公羊", "gong yang" },
    { "太叔", "tai shu" },
    { "淳于", "chun yu" },
    { "从", "cong" },
    { "甯", "ning" },
    { "嵇", "ji" },
    { "仝", "tong" },
    { "綦", "qi" },
    { "阙", "que" },
    { "鄢", "yan" },
    { "瞿", "qu" },
    { "邸", "di" },
    { "乘", "cheng" },
    { "蒯", "kuai" },
    { "佘", "she" },
    { "逢", "feng" },
    { "苌", "chang" },
    { "贠", "yun" },
    { "拓", "tuo" },
};

// Every surname of the dictionary list begins a name with its surname
// reading, and the table of readings holds nothing the list reads otherwise.
TEST(NSStringPinYinSortTest, SurnamesReadAsTheDictionaryReadsThem)
{
    for (const auto& entry : kSurnameDictionary)
        EXPECT_EQ(NSStringPinYinSort::pinYin(std::string(entry.surname) + "明"), std::string(entry.reading) + " ming")
            << entry.surname;
    for (const auto& surname : NSStringPinYinSort::surnameReadingsForTesting()) {
        const auto* listed = std::find_if(std::begin(kSurnameDictionary), std::end(kSurnameDictionary),
            [&](const SurnameReading& entry) { return surname.first == entry.surname; });
        ASSERT_NE(listed, std::end(kSurnameDictionary)) << surname.first << " is read as a surname but not listed";
        EXPECT_EQ(surname.second, listed->reading) << surname.first;
    }
    // The five the table once lacked, in full names.
    EXPECT_EQ(NSStringPinYinSort::pinYin("乜小红"), "nie xiao hong");
    EXPECT_EQ(NSStringPinYinSort::pinYin("粘伟"), "nian wei");
    EXPECT_EQ(NSStringPinYinSort::pinYin("蔚然"), "yu ran");
    EXPECT_EQ(NSStringPinYinSort::pinYin("祭文"), "zhai wen");
    EXPECT_EQ(NSStringPinYinSort::pinYin("炅明"), "gui ming");
}

// An address book holds more than people: the surname reading is for names,
// whatever their source (a person as a phone exports the name, a form of
// address, a friend's name from the service); entries that only start with a
// surname's character (a landline, a clinic, a service, a shop, a loanword, a
// pet name) fall under the letter of their words.
TEST(NSStringPinYinSortTest, SurnameReadingsAreForNamesOnly)
{
    struct Case {
        const char* text;
        const char* letter;
    };
    const Case names[] = {
        { "单丽华", "S" },
        { "单老师", "S" },
        { "单丽华老师", "S" },
        { "区主任", "O" },
        { "区志强", "O" },
        { "查良镛", "Z" },
        { "解缙", "X" },
        { "曾小贤", "Z" },
        { "仇晓", "Q" },
        { "朴树", "P" },
        { "翟师傅", "Z" },
        { "郇", "H" },
        { "尉迟恭", "Y" },
        { "单于", "C" },
        { "单 13800000001", "S" },
        { "单丽华2", "S" },
        { "区伟 Ou Wei", "O" },
        { "查小明", "Z" },
        { "区家麟", "O" },
        { "曾静", "Z" },
        { "解晓", "X" },
        { "曾经理", "Z" },
        { "查明", "Z" },
        // Names with blanks around them, as people type them.
        { "  曾小贤", "Z" },
        { "\u3000区志强\u00A0", "O" },
        { "\t王老师 ", "W" },
    };
    const Case others[] = {
        { "单位座机", "D" },
        { "区医院急诊", "Q" },
        { "查快递", "C" },
        { "解放路修车", "J" },
        { "单车维修", "D" },
        { "曾经的同事", "C" },
        { "种子店", "Z" },
        { "乐乐妈妈", "L" },
        { "曾记饭店", "C" },
        { "解放路", "J" },
        { "区政府办公室", "Q" },
        { "查水电", "C" },
        { "区医院2", "Q" },
        // Short entries that open with the character as a verb, an adverb
        // or a place: checking a bill, a district's office, an area code.
        { "查话费", "C" },
        { "区政府", "Q" },
        { "查账", "C" },
        { "区号", "Q" },
        { "曾经", "C" },
        { "解放", "J" },
        { "查询话费", "C" },
        { "区委", "Q" },
        { "单位", "D" },
        { "单身公寓", "D" },
        { "重庆", "C" },
        { "查流量", "C" },
        // Words of two or three characters that open with a surname's
        // character in its everyday reading: a secretary, a district head
        // and its education office, looking up scores and the directory
        // line, a stamp, an order number, a single room, a bustling place,
        // a full stop, unlocking, an answer, planting trees, the Great Wall
        // and long distance.
        { "秘书", "M" },
        { "区长", "Q" },
        { "区教委", "Q" },
        { "查分", "C" },
        { "查号台", "C" },
        { "盖章", "G" },
        { "单号", "D" },
        { "单间", "D" },
        { "繁华", "F" },
        { "句号", "J" },
        { "解锁", "J" },
        { "解答", "J" },
        { "种树", "Z" },
        { "长城", "C" },
        { "长途", "C" },
        // Common words ICU's dictionary lacks, held by jieba's: a one-way
        // street, a prosecution, a tedious task, plain, solving a problem.
        { "单行", "D" },
        { "查处", "C" },
        { "繁琐", "F" },
        { "朴实", "P" },
        { "解题", "J" },
    };
    using NSStringPinYinSort::firstLetter;
    using NSStringPinYinSort::pinYin;
    for (const auto& c : names)
        EXPECT_EQ(firstLetter(pinYin(c.text)), c.letter) << c.text << " read as " << pinYin(c.text);
    for (const auto& c : others)
        EXPECT_EQ(firstLetter(pinYin(c.text)), c.letter) << c.text << " read as " << pinYin(c.text);
    EXPECT_EQ(pinYin("单位座机"), "dan wei zuo ji");
    // A word keeps its own reading of the character, not the surname's.
    EXPECT_EQ(pinYin("种树"), "zhong shu");
    EXPECT_EQ(pinYin("长城"), "chang cheng");
    EXPECT_EQ(pinYin("秘书"), "mi shu");
    EXPECT_EQ(pinYin("郇明"), "huan ming");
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

// The letter read from a name's opening alone is the letter of its whole
// reading: every character of the common block alone and before others
// (the transform reads some characters otherwise before certain others,
// also across a blank), surnames read as names and as words, and texts
// that are not Chinese at all.
TEST(NSStringPinYinSortTest, LetterOfReadsAsTheWholeReadingDoes)
{
    using NSStringPinYinSort::firstLetter;
    using NSStringPinYinSort::letterOf;
    using NSStringPinYinSort::pinYin;
    auto utf8 = [](char32_t c) {
        std::string out;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
        return out;
    };
    std::vector<std::string> texts = { "藏文", "藏 文", "重庆", "重 庆", "重要", "沈阳", "沈 阳", "秘鲁", "秘书",
        "单位座机", "单老师", "曾经", "曾伟", "尉迟恭", "长城", "长孙无忌", "王思雨0", "欧阳子墨15", "Smith浩然3",
        "思雨7", "Ｌｉｓａ", "Émile", "e\xCC\x81mile", "㈠班", "㊀", "①号", "😀小明", "ǅemal", "Æsir", "æble", "ß",
        "  李 雷  ", "_小明", "3班", "\xE3\x80\x80王", "Ｗ王", "ｗ", "〇", "々", "𠀀甲" };
    // Every character of the block alone, and each seventh before one of
    // the characters that others are read otherwise before, or a blank and one.
    const std::string after[] = { "文", "庆", "阳", "鲁", " 庆", "1", "a", "老师" };
    for (char32_t c = 0x4E00; c <= 0x9FFF; ++c) {
        texts.push_back(utf8(c));
        if (c % 7 == 0)
            texts.push_back(utf8(c) + after[(c / 7) % std::size(after)]);
    }
    int differ = 0;
    for (const auto& text : texts) {
        const std::string whole = firstLetter(pinYin(text));
        const std::string opening = letterOf(text);
        if (opening != whole && ++differ <= 10)
            ADD_FAILURE() << text << ": " << opening << " from the opening, " << whole << " from the whole reading";
    }
    EXPECT_EQ(differ, 0);
    // A second time from what was kept.
    for (const auto& text : { "王思雨0", "重庆", "重要", "Ｌｉｓａ" })
        EXPECT_EQ(letterOf(text), firstLetter(pinYin(text))) << text;
}

} // namespace
