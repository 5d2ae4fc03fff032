/*
 * Tests the encrypted container from its parts upwards: the XXTEA cipher, then gzip compression,
 * then the container that puts a 12-byte header before the encrypted payload. The lower tests pass
 * a fixed key, while the last one uses the key derived from the settings and stores whole records.
 * Most failure cases expect no value, so damaged input, a wrong key and oversized output all look
 * the same to a caller.
 */
#include "kit/data/encrypt/CQEncrypt.h"
#include "kit/data/encrypt/CQCompress.h"
#include "kit/data/encrypt/xxtea.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"

#include "support/EnvironmentTest.h"
#include "support/GzipBomb.h"

#include <gtest/gtest.h>

namespace {

const std::string kKey = "0123456789abcdef";

// Lets a test state any version and length, including ones that do not match the payload that
// follows.
std::string header(const char* magic, std::int32_t version, std::int32_t length)
{
    return CQEncrypt::containerHeader(magic, version, length);
}

TEST(XxteaTest, RoundTripsEveryLengthAroundWordBoundaries)
{
    for (std::size_t n = 1; n <= 17; ++n) {
        std::string plain(n, '\0');
        for (std::size_t i = 0; i < n; ++i)
            plain[i] = static_cast<char>(i * 37 + 1);
        auto cipher = xxtea_encrypt_bytes(plain, kKey);
        // The text is rounded up to whole 4-byte words and one more word is added for its length.
        // For n = 5 that is 2 + 1 words, so 12 bytes, as for "hello" below.
        EXPECT_EQ(cipher.size(), 4 * ((n + 3) / 4 + 1)) << n;
        EXPECT_NE(cipher.substr(0, n), plain);
        auto back = xxtea_decrypt_bytes(cipher, kKey);
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(*back, plain);
    }
    EXPECT_EQ(xxtea_encrypt_bytes("hello", kKey).size(), 12u);
}

TEST(XxteaTest, ShortKeyIsZeroFilledAndOnlySixteenBytesCount)
{
    auto a = xxtea_encrypt_bytes("payload", "k");
    auto b = xxtea_encrypt_bytes("payload", std::string("k\0\0\0", 4));
    EXPECT_EQ(a, b);
    // Bytes of the key after the sixteenth have no effect.
    EXPECT_EQ(xxtea_encrypt_bytes("payload", kKey), xxtea_encrypt_bytes("payload", kKey + "tail"));
}

TEST(XxteaTest, RejectsBadLengthsAndWrongKeys)
{
    EXPECT_FALSE(xxtea_decrypt_bytes("abc", kKey));
    EXPECT_FALSE(xxtea_decrypt_bytes("", kKey));
    EXPECT_FALSE(xxtea_decrypt_bytes("abcdefgh", ""));
    auto cipher = xxtea_encrypt_bytes(std::string(40, 'x'), kKey);
    // Another key decrypts to a length word that is almost surely out of range.
    EXPECT_FALSE(xxtea_decrypt_bytes(cipher, "another key....."));
    EXPECT_EQ(xxtea_encrypt_bytes("", kKey), "");
}

TEST(XxteaTest, LengthWordMustFitTheDataWords)
{
    // The core takes the key as words and the decrypting call takes it as bytes, so the same four
    // numbers are written out in both forms.
    std::uint32_t k[4] = { 1, 2, 3, 4 };
    std::string key(16, '\0');
    for (int i = 0; i < 4; ++i)
        intToBytes(static_cast<std::int32_t>(k[i]), key.data() + 4 * i);
    // Two data words hold 8 bytes, so only lengths 5 to 8 fit them: 4 would have needed one word
    // and 9 would need three.
    for (std::uint32_t m : { 4u, 5u, 8u, 9u, 3u }) {
        std::vector<std::uint32_t> words = { 0x64636261, 0x68676665, m };
        xxtea_encrypt_core(words, k);
        std::string cipher = *uint2bytes(words, false);
        bool valid = m >= 5 && m <= 8;
        EXPECT_EQ(xxtea_decrypt_bytes(cipher, key).has_value(), valid) << m;
    }
}

TEST(CQCompressTest, GzipAndZlibStreamsInflate)
{
    std::string text(5000, 'a');
    auto zipped = CQCompress::gzipCompressData(text);
    ASSERT_TRUE(zipped);
    EXPECT_EQ(static_cast<unsigned char>((*zipped)[0]), 0x1f);
    EXPECT_EQ(CQCompress::gzipDeCompressData(*zipped), text);

    // A zlib stream (not gzip) made by hand: header 78 9c, stored block, adler32.
    const unsigned char zlib[] = { 0x78, 0x9c, 0x01, 0x03, 0x00, 0xfc, 0xff, 'a', 'b', 'c', 0x02, 0x4d, 0x01, 0x27 };
    EXPECT_EQ(CQCompress::gzipDeCompressBytes(zlib, sizeof zlib), "abc");
    // Empty input is treated differently each way: it inflates to empty text, but compressing it
    // gives no value.
    EXPECT_EQ(CQCompress::gzipDeCompressData(""), "");
    EXPECT_FALSE(CQCompress::gzipCompressData(""));
}

TEST(CQCompressTest, TruncatedGarbageAndOversizedStreamsFail)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += std::to_string(i * 7919 % 10007);
    auto zipped = *CQCompress::gzipCompressData(text);
    // The last cut removes a single byte of the gzip trailer. All the compressed data is still
    // there, yet the stream must count as incomplete.
    for (std::size_t cut : { std::size_t(1), std::size_t(10), zipped.size() / 2, zipped.size() - 1 })
        EXPECT_FALSE(CQCompress::gzipDeCompressData(zipped.substr(0, cut))) << cut;
    EXPECT_FALSE(CQCompress::gzipDeCompressData("definitely not gzip"));
    // Exactly at the cap opens; one byte over fails.
    EXPECT_TRUE(CQCompress::gzipDeCompressData(zipped, text.size()));
    EXPECT_FALSE(CQCompress::gzipDeCompressData(zipped, text.size() - 1));
}

TEST(CQCompressTest, BombStopsAtTheCap)
{
    // The same rule at a small cap (the full cap is exercised end to end).
    const std::size_t cap = 4u << 20;
    auto bomb = testing_support::gzipBomb(cap + 1);
    // Keeps the test honest: about 4 MiB of output must come from less than 20,972 bytes of input.
    EXPECT_LT(bomb.size(), cap / 200);
    EXPECT_FALSE(CQCompress::gzipDeCompressData(bomb, cap));
    EXPECT_EQ(CQCompress::gzipDeCompressData(testing_support::gzipBomb(cap), cap)->size(), cap);
}

TEST(CQEncryptTest, RoundTripsWithAndWithoutCompression)
{
    std::string json = R"({"result":true,"message":"好"})";
    for (bool compress : { true, false }) {
        auto box = CQEncrypt::encrypt(json, compress, kKey);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->substr(0, 4), compress ? "CQEC" : "CQEN");
        EXPECT_EQ(intFromBytes(box->data() + 4), 1);
        // The length field counts the payload alone, without the 12 bytes of the header.
        EXPECT_EQ(intFromBytes(box->data() + 8), static_cast<std::int32_t>(box->size() - 12));
        EXPECT_TRUE(CQEncrypt::isCQEncryptedData(*box));
        EXPECT_EQ(CQEncrypt::decrypt(*box, kKey), json);
    }
    EXPECT_FALSE(CQEncrypt::encrypt("", true, kKey));
    EXPECT_FALSE(CQEncrypt::encrypt("x", true, ""));
}

TEST(CQEncryptTest, HeaderRules)
{
    // Without compression the magic is "CQEN", which is why the payload can be opened again below
    // under a handmade "cqen" header.
    auto box = *CQEncrypt::encrypt("hello world", false, kKey);
    std::string payload = box.substr(12);
    auto n = static_cast<std::int32_t>(payload.size());
    struct Case {
        std::string bytes;
        bool container;
    } cases[] = {
        { header("CQEN", 1, 0), false }, // 12 bytes: never a container
        { header("cqen", 1, n) + payload, true }, // magic without regard to case
        { header("CqEc", 1, n) + payload, true },
        { header("CQEX", 1, n) + payload, false },
        { header("CQEN", 2, n) + payload, false },
        { header("CQEN", 1, n - 1) + payload, false }, // one less than total - 12
        { header("CQEN", 1, n + 1) + payload, false },
        { header("CQEN", 1, -n) + payload, false },
        { "CQE", false },
    };
    // The "CqEc" row passes although its payload was never compressed, so this check goes by the
    // header and the total size and does not open the payload.
    for (const auto& c : cases)
        EXPECT_EQ(CQEncrypt::isCQEncryptedData(c.bytes), c.container) << c.bytes.substr(0, 4);
    EXPECT_EQ(CQEncrypt::decrypt(header("cqen", 1, n) + payload, kKey), "hello world");
}

TEST(CQEncryptTest, TamperedOrWronglyKeyedPayloadGivesNothing)
{
    auto box = *CQEncrypt::encrypt(std::string(300, 'q'), true, kKey);
    EXPECT_FALSE(CQEncrypt::decrypt(box, "some other key!!"));
    // Offset 12 is the first payload byte. The header stays intact, so the failure has to come
    // from opening the payload and not from the container check.
    for (std::size_t at : { std::size_t(12), box.size() / 2, box.size() - 1 }) {
        std::string bad = box;
        bad[at] = static_cast<char>(bad[at] ^ 0x5a);
        EXPECT_FALSE(CQEncrypt::decrypt(bad, kKey)) << at;
    }
    // A payload that is not a multiple of four bytes.
    std::string odd = header("CQEN", 1, 5) + "abcde";
    EXPECT_FALSE(CQEncrypt::decrypt(odd, kKey));
}

TEST(CQEncryptTest, LargeContainerOpens)
{
    std::string big;
    big.reserve(3'000'000);
    // Each number added is the length so far, giving "0,2,4,6,8,10,13,", so the text does not just
    // repeat one short pattern.
    while (big.size() < 3'000'000)
        big += std::to_string(big.size()) + ",";
    auto box = *CQEncrypt::encrypt(big, true, kKey);
    EXPECT_EQ(CQEncrypt::decrypt(box, kKey), big);
}

// These tests read and change the application settings, so they need the prepared environment that
// the fixed-key tests do without.
class CQEncryptKeyTest : public testing_support::EnvironmentTest { };

TEST_F(CQEncryptKeyTest, InstallationKeyAndRecords)
{
    std::string key = CQEncrypt::getCQPass();
    EXPECT_EQ(key.size(), 16u);
    EXPECT_EQ(key, CQEncrypt::getCQPass());

    auto record = DataItem::fromDictionary({ { "name", "Ann" }, { "age", 7 } });
    auto box = CQEncrypt::encryptDataItem(record);
    ASSERT_TRUE(box);
    // Records are written compressed, as the magic shows.
    EXPECT_EQ(box->substr(0, 4), "CQEC");
    auto back = CQEncrypt::decryptToDataItem(*box);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getString("name"), "Ann");
    EXPECT_EQ(back->getInt("age"), 7);
    EXPECT_TRUE(CQEncrypt::decryptToDict(*box));
    EXPECT_FALSE(CQEncrypt::encryptDataItem(DataItem::create()));
    // This box decrypts properly, but its JSON is an array and not an object, so no record can be
    // made from it.
    EXPECT_FALSE(CQEncrypt::decryptToDataItem(*CQEncrypt::encrypt("[1,2]", false)));

    // Another container key text gives another key.
    AppSettings::current().containerKeyText = "Other!!8";
    // The key follows the setting at the time of the call. A box made before the change therefore
    // no longer opens with the default key.
    EXPECT_NE(CQEncrypt::getCQPass(), key);
    EXPECT_FALSE(CQEncrypt::decrypt(*box));
}

} // namespace
