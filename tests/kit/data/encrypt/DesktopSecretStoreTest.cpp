#include "kit/data/encrypt/DesktopSecretStore.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/encrypt/InstallKey.h"
#include "kit/data/encrypt/SecretCalls.h"
#include "platform/media/MediaModule.h"
#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

class DesktopSecretStoreTest : public testing_support::EnvironmentTest {
protected:
    DesktopSecretStoreTest()
    {
        if (const char* v = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            savedBus_ = v;
        // A bus to ask, so only the module decides.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + root() + "/no-bus").c_str(), 1);
    }
    ~DesktopSecretStoreTest() override
    {
        media::MediaModule::setDirectoryForTesting("");
        if (savedBus_)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus_->c_str(), 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    std::optional<std::string> savedBus_;
};

// libsecret (with GIO and libgcrypt) loads from its module at the first look
// into the store; without the module the store counts as one that does not
// answer, and the install's key is kept in the config folder.
TEST_F(DesktopSecretStoreTest, WithoutItsModuleTheStoreIsUnavailableAndTheKeyGoesToTheFile)
{
    std::string error;
    const SecretCalls* calls = SecretCalls::load(&error);
    ASSERT_NE(calls, nullptr) << error;
    EXPECT_NE(calls->lookup, nullptr);
    EXPECT_NE(calls->store, nullptr);

    // A folder of modules without the secret store's: the digest module,
    // which makes the key, is there.
    testing_support::TempDir modules;
    std::filesystem::create_symlink(
        media::MediaModule::directory() + "/quillmere_crypto.so", modules.path() + "/quillmere_crypto.so");
    media::MediaModule::setDirectoryForTesting(modules.path());
    std::string secret;
    EXPECT_EQ(DesktopSecretStore::lookup(root(), secret, InstallKey::kSecretServiceTimeoutMs),
        DesktopSecretStore::Answer::Unavailable);
    EXPECT_EQ(secret, "");
    EXPECT_FALSE(DesktopSecretStore::store(root(), "00", InstallKey::kSecretServiceTimeoutMs));

    AppSettings::current().useSecretService = true;
    InstallKey::reloadForTesting();
    EXPECT_TRUE(InstallKey::key());
    EXPECT_EQ(InstallKey::place(), InstallKey::Place::File);
}

} // namespace
