/*
 * Runs one table of digest and cipher operations in two states. With the module loadable, each
 * operation must give its known result; with the module directory pointed at an empty folder, each
 * must give no value. The table is shared by both tests, so a row added to it is checked both
 * ways.
 */
#include "kit/crypto/CryptoCalls.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/encrypt/CredentialCipher.h"
#include "kit/data/encrypt/DesEncrypt.h"
#include "platform/media/MediaModule.h"

#include "support/EnvironmentTest.h"

#include <functional>

namespace {

class CryptoCallsTest : public testing_support::EnvironmentTest { };

struct Operation {
    const char* what;
    std::function<std::optional<std::string>()> run;
    std::optional<std::string> withTheModule;
};

const std::vector<Operation>& operations()
{
    static const std::vector<Operation> all = {
        { "md5", [] { return NSStringMisc::md5("abc"); }, "900150983cd24fb0d6963f7d28e17f72" },
        { "des", [] { return SimpleDesEncryptString("hello"); }, "sVK2c5GQS3U=" },
        { "sealed credential round trip",
            [] {
                // Without the module, sealing itself gives no value, so the row stops here instead
                // of reading an empty optional.
                auto sealed = CredentialCipher::encipher("secret", "password");
                if (!sealed)
                    return std::optional<std::string>();
                return CredentialCipher::decipher(*sealed, "password").plain;
            },
            "secret" },
    };
    return all;
}

TEST_F(CryptoCallsTest, DigestsCiphersAndKeysGoThroughTheModule)
{
    std::string error;
    const CryptoCalls* crypto = CryptoCalls::load(&error);
    ASSERT_NE(crypto, nullptr) << error;
// Applied by the list macro to its names, so a null pointer is reported under the name of its
// call.
#define QM_EXPECT_CALL(name) EXPECT_NE(crypto->name, nullptr) << #name;
    QM_CRYPTO_CALLS(QM_EXPECT_CALL)
#undef QM_EXPECT_CALL
    for (const auto& op : operations())
        EXPECT_EQ(op.run(), op.withTheModule) << op.what;
}

TEST_F(CryptoCallsTest, WithoutTheModuleEveryOperationFailsAsLibcryptosFailuresDo)
{
    testing_support::TempDir empty;
    media::MediaModule::setDirectoryForTesting(empty.path());
    // Declared after the folder, so destroyed before it: the directory setting is changed back
    // while the folder object still exists.
    struct Restore {
        ~Restore() { media::MediaModule::setDirectoryForTesting(""); }
    } restore;
    std::string error;
    EXPECT_EQ(CryptoCalls::load(&error), nullptr);
    EXPECT_FALSE(error.empty());
    for (const auto& op : operations())
        EXPECT_EQ(op.run(), std::nullopt) << op.what;
}

} // namespace
