/*
 * Pins down the exact results of the text helpers: colours, file sizes, widths, markup, digests,
 * error texts, dates and line metrics. Most tests pass fixed texts to static functions and compare
 * the answers, edge cases such as empty or malformed input among them. Two depend on state: the
 * error description that can be set, and the shared StringLinesUtil, whose count of kept
 * measurements is followed from zero, so the order of calls in that test matters.
 */
#include "kit/category/NSString+Check.h"
#include "kit/category/NSString+Conversion.h"
#include "kit/category/NSString+Formatting.h"
#include "kit/category/NSString+Misc.h"
#include "kit/category/NSString+NSError.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/util/StringLinesUtil.h"

#include "support/EnvironmentTest.h"

#include <cmath>
#include <ctime>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class TextExtensionsTest : public testing_support::EnvironmentTest { };

struct Rgba {
    int r, g, b, a;
};

Rgba rgba(const ui::Color& c)
{
    // Rounds to the nearest step, since a channel kept as a fraction may come back slightly under
    // its whole number. A half goes up: 0.5 * 255 = 127.5 gives 128.
    auto v = [](double x) { return static_cast<int>(std::lround(x * 255)); };
    return { v(c.r()), v(c.g()), v(c.b()), v(c.alpha()) };
}

TEST_F(TextExtensionsTest, ColoursFromText)
{
    // Eight digits carry alpha first: in "#99000000" it is 0x99 = 153. Three or four digits are
    // each doubled, so "#8abc" reads as 88 aa bb cc. Names ignore case and need not be the whole
    // text, as "reddish" shows; "DarkGray" and "lightgray" must not be taken for plain gray.
    struct Case {
        const char* text;
        Rgba expected;
    } cases[] = {
        { "#00d186", { 0, 209, 134, 255 } },
        { "0x00d186", { 0, 209, 134, 255 } },
        { "00d186", { 0, 209, 134, 255 } },
        { " #00D186\n", { 0, 209, 134, 255 } },
        { "#99000000", { 0, 0, 0, 153 } },
        { "#80ffffff", { 255, 255, 255, 128 } },
        { "#abc", { 0xaa, 0xbb, 0xcc, 255 } },
        { "#8abc", { 0xaa, 0xbb, 0xcc, 0x88 } },
        { "#0a0z00", { 10, 0, 0, 255 } }, // a group is read up to its first non-hex digit: "0z" is 0
        { "#12345", { 0, 0, 0, 255 } }, // five digits: the default
        { "#gg0000", { 0, 0, 0, 255 } },
        { "", { 0, 0, 0, 255 } },
        { "DarkGray", { 85, 85, 85, 255 } },
        { "lightgray", { 170, 170, 170, 255 } },
        { "Gray", { 128, 128, 128, 255 } },
        { "clear", { 0, 0, 0, 0 } },
        { "reddish", { 255, 0, 0, 255 } },
    };
    for (const auto& c : cases) {
        auto got = rgba(*UIColorORV::fromString(std::string(c.text)));
        EXPECT_EQ(got.r, c.expected.r) << c.text;
        EXPECT_EQ(got.g, c.expected.g) << c.text;
        EXPECT_EQ(got.b, c.expected.b) << c.text;
        EXPECT_EQ(got.a, c.expected.a) << c.text;
    }
    // No text at all gives no colour, whereas empty text gives the opaque black default.
    EXPECT_FALSE(UIColorORV::fromString(std::nullopt));
    auto fallback = NSStringConversion::toColorWithDefaultColor("nope", ui::Color::white());
    EXPECT_EQ(rgba(fallback).r, 255);
}

TEST_F(TextExtensionsTest, ColoursToText)
{
    EXPECT_EQ(NSStringConversion::fromColor(ui::Color::red()), "#ff0000");
    // Alpha is written last, and only when it is not full: 0.5 becomes 128, or 80 in hex. In the
    // eight-digit texts read above it comes first.
    EXPECT_EQ(NSStringConversion::fromColor(ui::Color(1, 0, 0, 0.5)), "#ff000080");
    EXPECT_EQ(NSStringConversion::fromColor(ui::Color::white(1.0)), "#ffffff");
    EXPECT_EQ(NSStringConversion::fromColor(std::nullopt), std::nullopt);
}

TEST_F(TextExtensionsTest, FileSizes)
{
    // Decimals are cut, not rounded: 1048575 / 1024 is 1023.999, and rounding would show "1024.00
    // KB" just below the step to MB.
    struct Case {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        { 0, "0 byte" },
        { 1, "1 bytes" },
        { 1023, "1023 bytes" },
        { 1024, "1.00 KB" },
        { 1536, "1.50 KB" },
        { 1048575, "1023.99 KB" },
        { 1048576, "1.00 MB" },
        { 1073741823, "1023.99 MB" },
        { 1073741824, "1.00 GB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSStringFormatting::fromFileSize(c.bytes), c.text) << c.bytes;
}

TEST_F(TextExtensionsTest, WideCharacterLengths)
{
    // A narrow character counts half a wide one and the sum is rounded up: "abc" is 1.5 and gives
    // 2, while "ab中" is exactly 2.
    EXPECT_EQ(NSStringCheck::cnWordsLength("abc"), 2u);
    EXPECT_EQ(NSStringCheck::cnWordsLength("ab中"), 2u);
    EXPECT_EQ(NSStringCheck::cnWordsLength(""), 0u);
    EXPECT_EQ(NSStringCheck::stringByLimitCNLength("中文字", 2), "中文");
    // The wide character would bring the length to 1.5, over the limit of 1, so the cut falls
    // before it.
    EXPECT_EQ(NSStringCheck::stringByLimitCNLength("a中b", 1), "a");
    EXPECT_EQ(NSStringCheck::stringByLimitCNLength("ab", 5), "ab");
    EXPECT_EQ(NSStringCheck::stringByLimitCNLength("a😀bc", 1), "a") << "never half a pair";
    EXPECT_TRUE(NSStringCheck::isGeneralLegalDictCode("010"));
    EXPECT_FALSE(NSStringCheck::isGeneralLegalDictCode("000"));
    EXPECT_FALSE(NSStringCheck::isGeneralLegalDictCode(""));
    EXPECT_TRUE(NSStringCheck::equalsIgnoreCase("ABC", std::string("abc")));
    EXPECT_FALSE(NSStringCheck::equalsIgnoreCase("ABC", std::nullopt));
    // Empty text counts as not contained, unlike with std::string::find, which finds it at
    // position 0.
    EXPECT_FALSE(NSStringCheck::contains("abc", std::string("")));
    EXPECT_TRUE(NSStringCheck::contains("abc", std::string("bc")));
}

TEST_F(TextExtensionsTest, HtmlCleanUp)
{
    // A br tag becomes a line break and the b tags a space each, which is where the trailing space
    // comes from.
    EXPECT_EQ(NSStringFormatting::html2text("a&nbsp;b<br>c<b>d</b>"), "a b\nc d ");
    // Here line breaks and runs of blanks shrink to one space, and the entity is decoded.
    EXPECT_EQ(NSStringFormatting::striptags("a\r\nb  c&amp;d"), "a b c&d");
    EXPECT_EQ(NSStringFormatting::textindent("a\nb"), "    a\n    b");
}

TEST_F(TextExtensionsTest, MiscTexts)
{
    EXPECT_EQ(NSStringMisc::trim(" \t a b \n"), "a b");
    EXPECT_EQ(NSStringMisc::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Empty input gives no digest, although MD5 defines one for it.
    EXPECT_EQ(NSStringMisc::md5(""), std::nullopt);
    EXPECT_EQ(NSStringMisc::md5Data("abc")->size(), 16u);
    EXPECT_EQ(NSStringMisc::urlDecoding("a%20b%E4%B8%AD"), "a b中");
    // The byte 0xFF never occurs in UTF-8, so the decoded result is refused as a whole. A percent
    // sign with no digits after it, as in the next case, stays as it is.
    EXPECT_EQ(NSStringMisc::urlDecoding("%FF"), std::nullopt);
    EXPECT_EQ(NSStringMisc::urlDecoding("100%"), "100%");

    // Zeros leave the end in pairs: "10000" loses two pairs, while "1000" loses one and keeps its
    // third zero. The decimal point gets no special handling, so "2.00" keeps it.
    struct Case {
        const char* text;
        const char* stripped;
    } cases[] = { { "1.500", "1.5" }, { "10000", "1" }, { "1000", "10" }, { "2.00", "2." }, { "3.100", "3.1" },
        { "00", "" } };
    for (const auto& c : cases)
        EXPECT_EQ(NSStringMisc::stripDoubleSuffixZeros(c.text), c.stripped) << c.text;

    EXPECT_EQ(NSStringMisc::methodNameFromCString(nullptr), "");
    EXPECT_EQ(NSStringMisc::methodNameFromCString("main"), "main");
    // The name is what stands between the blanks and the closing bracket. Text without a bracket
    // comes back whole.
    EXPECT_EQ(NSStringMisc::methodNameFromCString("-[Page  viewDidLoad]"), "viewDidLoad");
    EXPECT_EQ(NSStringMisc::methodNameFromCString("[broken"), "");
}

TEST_F(TextExtensionsTest, ErrorTexts)
{
    EXPECT_EQ(NSStringNSError::fromError("", ""), "Unkown error!");
    EXPECT_EQ(NSStringNSError::fromError("", "desc"), "desc");
    std::runtime_error error("reason");
    EXPECT_EQ(NSStringNSError::fromException(&error), "reason");
    std::runtime_error empty("");
    // With an empty reason the given name is used, behind a fixed prefix.
    EXPECT_EQ(NSStringNSError::fromException(&empty, "Name"), "iOS system exception: Name");
    // Set only after the default text was checked above, because from here on this is the answer
    // for a null exception.
    NSStringNSError::setUnkownErrorDescription("x");
    EXPECT_EQ(NSStringNSError::fromException(nullptr), "x");
}

TEST_F(TextExtensionsTest, DatesFromText)
{
    auto date = NSStringConversion::toDate("2016-03-05");
    ASSERT_TRUE(date);
    // A date without a time means midnight in the local zone, so the expected value comes from
    // mktime. Years count from 1900 and months from 0, and -1 lets mktime decide about summer
    // time.
    std::tm midnight {};
    midnight.tm_year = 116;
    midnight.tm_mon = 2;
    midnight.tm_mday = 5;
    midnight.tm_isdst = -1;
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*date), std::mktime(&midnight));

    auto full = NSStringConversion::toDate("2016-03-05 10:20:30 GMT");
    ASSERT_TRUE(full);
    // The text names its zone, so this number holds on any machine: 1457136000 for the day plus
    // 37230 seconds for 10:20:30.
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*full), 1457173230);
    EXPECT_EQ(NSStringConversion::toDate(NSStringConversion::stringFromDate(*full)), full);
    EXPECT_TRUE(NSStringConversion::toDate("03月05日"));
    // A month or day out of range is refused, not carried into the next year or month.
    EXPECT_FALSE(NSStringConversion::toDate("2016-13-45"));
    EXPECT_FALSE(NSStringConversion::toDate("yesterday"));
    EXPECT_FALSE(NSStringConversion::toDate(""));

    // The virtual clock starts at 2025-12-14 00:00 UTC.
    EXPECT_EQ(NSStringConversion::currentDateByFormat("yyyy"), "2025");
    // The default format gives as many characters as "2016-03-05 10:20:30" has.
    EXPECT_EQ(NSStringConversion::currentDateByFormat().size(), 19u);
}

TEST_F(TextExtensionsTest, LineMetricsAreMeasuredOnce)
{
    auto util = StringLinesUtil::sharedStringLinesUtil();
    // A count of zero or a size as small as 0.5 answers 0 before anything is measured, so nothing
    // is kept.
    EXPECT_EQ(StringLinesUtil::heightForLineNum(0, 14), 0.0f);
    EXPECT_EQ(StringLinesUtil::heightForLineNum(2, 0.5), 0.0f);
    EXPECT_EQ(util->cachedCountForTesting(), 0u);
    float two = StringLinesUtil::heightForLineNum(2, 14);
    float one = StringLinesUtil::heightForLineNum(1, 14);
    EXPECT_GT(two, one);
    EXPECT_GT(one, 0.0f);
    EXPECT_EQ(StringLinesUtil::heightForLineNum(2, 14), two);
    EXPECT_GT(StringLinesUtil::widthForWordsNum(3, 14, true), 0.0f);
    // Two heights and one width: the repeated height for two lines added no entry.
    EXPECT_EQ(util->cachedCountForTesting(), 3u);
    // Sizes whose keys read alike share one measurement; height and width
    // of the same count and size are kept apart.
    EXPECT_EQ(StringLinesUtil::heightForLineNum(1, 14.0000001), one);
    EXPECT_NE(StringLinesUtil::widthForWordsNum(1, 14), one);
    EXPECT_EQ(util->cachedCountForTesting(), 4u);
    EXPECT_EQ(util->stringForWordsNum(2), "我我");
    EXPECT_EQ(util->stringForLineNum(0), "");
    EXPECT_EQ(NSStringMisc::sizeWithFontSize("", 14, 100).width, 0.0);
}

} // namespace
