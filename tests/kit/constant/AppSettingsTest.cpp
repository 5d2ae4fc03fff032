/*
 * Checks the shared settings object both directly and through the APP_ functions that read from
 * it. The tests change fields or call set with a name and a text, then read the value back. A
 * refused text makes set return false and must leave the earlier value in place. The database
 * names depend on the product name and are derived by a separate call, so the order of those calls
 * matters.
 */
#include "kit/constant/AppSettings.h"
#include "kit/constant/AppGlobals.h"

#include "support/EnvironmentTest.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

class AppSettingsTest : public testing_support::EnvironmentTest { };

TEST_F(AppSettingsTest, DefaultsMatchTheUnconfiguredKit)
{
    EXPECT_EQ(APP_PRODUCT_NAME(), "app");
    EXPECT_EQ(APP_API_DOMAIN(), "api.quillmere.example");
    EXPECT_EQ(APP_SHARED_API_DOMAIN(), APP_API_DOMAIN());
    EXPECT_EQ(APP_API_PREFIX(), "/1/");
    EXPECT_EQ(APP_API_SUFFIX(), ".do");
    EXPECT_EQ(APP_CONNECT_TIMEOUT_SECONDS(), 50u);
    EXPECT_EQ(APP_DB_FOLDER_NAME(), "app_client_data");
    EXPECT_EQ(APP_LISTVIEW_DEFAULT_PAGESIZE(), 10u);
    EXPECT_FALSE(APP_DEBUG_ENABLED());
    EXPECT_TRUE(AppSettings::current().apiUsesHttps());
    EXPECT_EQ(AppSettings::current().partnerId(), "quillmere-desktop");
    EXPECT_EQ(AppSettings::current().localCipherKey.size(), 13u);
    EXPECT_EQ(AppSettings::current().containerKeyText.size(), 8u);
}

TEST_F(AppSettingsTest, ProductNameDerivesTheDataNamesOnce)
{
    auto& s = AppSettings::current();
    // Deriving with the default name does not use up the one derivation, so a real product name
    // set afterwards still takes effect.
    changeDataSettingsByProductName();
    EXPECT_EQ(APP_DB_CORE_NAME(), "app_core_data.db");

    s.APP_PRODUCT_NAME = "quillmere";
    changeDataSettingsByProductName();
    EXPECT_EQ(APP_DB_FOLDER_NAME(), "quillmere_client_data");
    EXPECT_EQ(APP_COREDATA_FOLDER_NAME(), "quillmere_core_data");
    EXPECT_EQ(APP_DB_CACHE_NAME(), "quillmere_cache_data.db");
    EXPECT_EQ(APP_DB_CORE_NAME(), "quillmere_core_data.db");
    EXPECT_EQ(APP_DB_DICT_NAME(), "quillmere_dict_data.db");

    // Once the names come from a real product name they stay, so that a later rename does not
    // point the databases to other files.
    s.APP_PRODUCT_NAME = "other";
    changeDataSettingsByProductName();
    EXPECT_EQ(APP_DB_CORE_NAME(), "quillmere_core_data.db");
}

TEST_F(AppSettingsTest, FlagsSetSettingsByName)
{
    auto& s = AppSettings::current();
    // One address fills two settings: the scheme decides about https, and the host with its port
    // becomes the domain, without the trailing slash.
    EXPECT_TRUE(s.set("api-base", "http://127.0.0.1:8080/"));
    EXPECT_EQ(APP_API_DOMAIN(), "127.0.0.1:8080");
    EXPECT_FALSE(s.apiUsesHttps());
    EXPECT_TRUE(s.set("partner-id", "p1"));
    EXPECT_EQ(s.partnerId(), "p1");
    EXPECT_FALSE(s.set("no-such-setting", "x"));
    EXPECT_EQ(s.dbBusyTimeoutMs, 10000);
    EXPECT_TRUE(s.set("db-busy-timeout-ms", "250"));
    EXPECT_EQ(s.dbBusyTimeoutMs, 250);
    // The whole text has to be a number, so "25ms" is refused instead of being read as 25.
    // Negative and empty texts fail too.
    for (const char* bad : { "", "x", "-1", "25ms" })
        EXPECT_FALSE(s.set("db-busy-timeout-ms", bad)) << bad;
    EXPECT_EQ(s.dbBusyTimeoutMs, 250);
    // The debug master switch is still off here, so the getter stays false although its own field
    // is true.
    s.APP_DEBUG_PRINT_DUMP = true;
    EXPECT_FALSE(APP_DEBUG_PRINT_DUMP()) << "needs the master switch";
}

TEST_F(AppSettingsTest, BodyCapsAreWholePositiveNumbersOfBytes)
{
    auto& s = AppSettings::current();
    // Pairs a setting's name with a pointer to its field, so that one loop can set by name and
    // check the field itself. Another cap needs just a new row.
    struct Cap {
        const char* name;
        std::size_t AppSettings::*field;
        std::size_t byDefault;
    } caps[] = {
        { "reply-body-cap", &AppSettings::replyBodyCap, 16u * 1024 * 1024 },
        { "picture-body-cap", &AppSettings::pictureBodyCap, 20u * 1024 * 1024 },
    };
    auto names = AppSettings::settingNames();
    for (const auto& cap : caps) {
        SCOPED_TRACE(cap.name);
        EXPECT_EQ(s.*cap.field, cap.byDefault);
        EXPECT_TRUE(s.set(cap.name, "1048576"));
        EXPECT_EQ(s.*cap.field, 1048576u);
        // Zero is refused here as well, and so are a leading space and a unit. The last text is
        // about 10^20, more than the 1.8 x 10^19 a 64-bit size can hold, and must fail rather than
        // wrap around.
        for (const char* bad : { "", "0", "-5", "12k", " 9", "99999999999999999999" }) {
            EXPECT_FALSE(s.set(cap.name, bad)) << bad;
            EXPECT_EQ(s.*cap.field, 1048576u) << bad;
        }
        // The cap must also be in the list of names, not just be accepted by set.
        EXPECT_NE(std::find(names.begin(), names.end(), cap.name), names.end());
    }
}

} // namespace
