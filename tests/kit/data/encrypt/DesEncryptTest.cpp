/*
 * Checks text encryption that returns Base64, both with a key passed in and with the key held in
 * the settings. The same text and key must give the same stored text each time, so one known
 * answer can pin the format.
 */
#include "kit/data/encrypt/DesEncrypt.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/encode/Base64.h"

#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>

namespace {

class DesEncryptTest : public testing_support::EnvironmentTest { };

TEST_F(DesEncryptTest, RoundTripsTexts)
{
    const std::string texts[] = { "a", "password", "12345678", "中文密码", "0123456789abcdefg", std::string(200, 'x') };
    for (const auto& text : texts) {
        auto stored = SimpleDesEncryptString(text);
        ASSERT_TRUE(stored) << text;
        auto bytes = decodeString(*stored);
        ASSERT_TRUE(bytes);
        // A full last block still gets 8 bytes of padding: 1 byte of text gives 8, and 8 bytes
        // give 16.
        EXPECT_EQ(bytes->size(), 8 * (text.size() / 8 + 1)) << "PKCS#7 adds 1 to 8 bytes";
        EXPECT_EQ(SimpleDesDecryptString(*stored), text);
        EXPECT_EQ(SimpleDesEncryptString(text), stored) << "fixed vector";
    }
}

TEST_F(DesEncryptTest, KnownAnswerWithTheDefaultKey)
{
    // 3DES-CBC of "hello" under "7-92.385816-5" + zero filling and the vector
    // "Tam Qure" (as computed with the openssl tool).
    EXPECT_EQ(SimpleDesEncryptString("hello"), "sVK2c5GQS3U=");
}

TEST_F(DesEncryptTest, EmptyMissingAndDamagedInput)
{
    EXPECT_EQ(SimpleDesEncryptString(""), "");
    EXPECT_EQ(SimpleDesDecryptString(""), "");
    // Missing text stays missing, while empty text stays empty.
    EXPECT_EQ(SimpleDesEncryptString(std::nullopt), std::nullopt);
    EXPECT_EQ(DesEncryptString("x", std::nullopt), std::nullopt);
    EXPECT_EQ(DesDecryptString(std::nullopt, "k"), std::nullopt);

    auto stored = DesEncryptString("secret", "key-one");
    ASSERT_TRUE(stored);
    // Only inequality is checked, since a wrong key can by chance leave valid padding and give
    // garbage instead of no value.
    EXPECT_NE(DesDecryptString(*stored, "key-two"), std::optional<std::string>("secret"));
    const std::string damaged[] = { "not base64!", "YWJj", "AAAAAAAAAAA=", stored->substr(0, 8) + "==" };
    for (const auto& text : damaged)
        EXPECT_EQ(SimpleDesDecryptString(text), std::nullopt) << text;
}

TEST_F(DesEncryptTest, KeyComesFromTheSetting)
{
    auto stored = SimpleDesEncryptString("token");
    AppSettings::current().localCipherKey = "another key text";
    EXPECT_NE(SimpleDesEncryptString("token"), stored);
    // Text stored before the setting changed still opens when its old key is passed explicitly.
    EXPECT_EQ(DesDecryptString(*stored, "7-92.385816-5"), "token");
}

} // namespace
