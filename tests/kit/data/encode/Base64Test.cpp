/*
 * Checks Base64 and hex conversion between raw bytes and text, mostly through tables of input and
 * expected result. Bad text must give no value instead of a partial result, and empty input is a
 * case of its own in both directions.
 */
#include "kit/data/encode/Base64.h"
#include "kit/category/NSData+Hex.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64Test, EncodesWithPadding)
{
    // The third byte string needs its explicit length, because its leading zero byte would
    // otherwise end it. Its bits 000000 001111 111111 111110 give "AP/+", reaching the last two
    // letters of the alphabet.
    struct Case {
        std::string bytes;
        std::optional<std::string> text;
    } cases[] = {
        { "abc", "YWJj" },
        { "a", "YQ==" },
        { "ab", "YWI=" },
        { std::string("\0\xff\xfe", 3), "AP/+" },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringByEncodingData(c.bytes), c.text) << c.bytes;
}

TEST(Base64Test, DecodesOnlyValidText)
{
    struct Case {
        std::string text;
        std::optional<std::string> bytes;
    } cases[] = {
        { "YWJj", "abc" },
        { "YWI=", "ab" },
        { "YQ==", "a" },
        { "YW J j", "abc" },
        { "YW\r\nJj\t", "abc" },
        { "YWI= \n", "ab" },
        { "YWJ", std::nullopt },
        { "YWI=x", std::nullopt },
        { "YWJ=", std::nullopt }, // unused bits not zero
        { "YR==", std::nullopt }, // unused bits not zero
        { "YQ=", std::nullopt }, // second "=" missing
        { "Y===", std::nullopt },
        { "=YWJ", std::nullopt },
        { "YWJj=", std::nullopt },
        { "YW-j", std::nullopt },
        { "YWJj\xc3\xa9", std::nullopt }, // not ASCII
        { "", std::nullopt },
        { "    ", std::nullopt },
        { "Y", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeString(c.text), c.bytes) << c.text;
    // Bytes 0xA0 and 0xFF are skipped when decoding bytes.
    EXPECT_EQ(decodeData("YW\xa0Jj\xff"), "abc");
    EXPECT_EQ(decodeData("YW\x80Jj"), std::nullopt);
}

TEST(Base64Test, RoundTripsEveryLength)
{
    std::string bytes;
    for (int i = 0; i < 70; ++i) {
        // One more byte each round brings up all three padding cases in turn.
        bytes.push_back(static_cast<char>(i * 37));
        auto text = stringByEncodingData(bytes);
        ASSERT_TRUE(text);
        EXPECT_EQ(decodeString(*text), bytes);
    }
}

TEST(HexTest, ReadsAndWritesPairs)
{
    EXPECT_EQ(NSDataHex::toHex(std::string("\x0a\x0b\xff", 3)), "0a0bff");
    EXPECT_EQ(NSDataHex::toHex(""), "");
    EXPECT_EQ(NSDataHex::fromHex("0a0B"), std::string("\x0a\x0b"));
    EXPECT_EQ(NSDataHex::fromHex("0a0"), std::nullopt);
    EXPECT_EQ(NSDataHex::fromHex("zz"), std::nullopt);
    // Empty bytes write as empty text, but empty text does not read back.
    EXPECT_EQ(NSDataHex::fromHex(""), std::nullopt);
}

} // namespace
