/*
 * Checks where a kit text comes from: a localized text if there is one, otherwise a default,
 * otherwise the key itself. The first fixture works without string tables, so the defaults show
 * through, and a test then puts in its own localizer. The second uses the packaged table and
 * compares each listed getter with the entry under its key. In both tests sharedAppCoreInfo is
 * called before any text is read, because it owns the tables.
 */
#include "kit/constant/LibStrings.h"

#include "kit/db/AppCoreInfo.h"

#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>

namespace {

// The lookup rules, in a package without string tables.
class LibStringsTest : public testing_support::EnvironmentTest {
protected:
    // The folder is switched before the test body asks for the core info, since tables found
    // earlier would hide the defaults. The member below is built before this body runs, so its
    // path exists by now.
    LibStringsTest() { env().paths().setResources(noTables_.path()); }

private:
    testing_support::TempDir noTables_;
};

TEST_F(LibStringsTest, DefaultsLocalizedTextsAndReplacements)
{
    AppCoreInfo::sharedAppCoreInfo(); // the owner of the tables finds none
    EXPECT_EQ(LibStrings::get_common_text_ok(), "OK");
    EXPECT_EQ(LibStrings::get_common_text_next_items_format__int(), "Next %d data");
    EXPECT_EQ(LibStrings::get_common_text_network_offline(), "The Internet connection appears to be offline!");

    auto strings = LibStrings::sharedLibStrings();
    // Replacing the default leaves the getter at "OK", while a direct lookup under the same key
    // gives the new text.
    LibStrings::set_default_common_text_ok("Fine");
    EXPECT_EQ(LibStrings::get_common_text_ok(), "OK");
    EXPECT_EQ(strings->lanForKey("common_text_ok", ""), "Fine");
    // An unknown key comes back as its own text. An empty key gives an empty text, even with a
    // fallback at hand.
    EXPECT_EQ(strings->lanForKey("unknown", ""), "unknown");
    EXPECT_EQ(strings->lanForKey("", "x"), "");
    // A pair with one empty side is not stored, so looking up "k" still gives the key back.
    strings->setLan("", "k");
    strings->setLan("v", "");
    EXPECT_EQ(strings->lanForKey("k", ""), "k");

    // A localizer says that it has no text by returning the key. That is the case for the cancel
    // text, which therefore falls back to its default, while the ok text is replaced.
    strings->setLocalizer([](const std::string& key) { return key == "common_text_ok" ? "好" : key; });
    EXPECT_EQ(LibStrings::get_common_text_ok(), "好");
    EXPECT_EQ(LibStrings::get_common_text_cancel(), "Cancel");
}

// The packaged "Localizable" table: every kit text is translated (a
// malformed line would silently drop the entries after it), and the
// formats keep their placeholders.
class PackagedStringsTest : public testing_support::EnvironmentTest { };

TEST_F(PackagedStringsTest, EveryKitTextIsTranslatedAndFormatsKeepTheirNumbers)
{
    AppCoreInfo::sharedAppCoreInfo();
    // Each key stands beside the getter that should read it, so a getter wired to the wrong key
    // shows up as a different text. A new kit text needs a row here to be covered.
    const std::pair<const char*, std::string (*)()> texts[] = {
        { "common_text_cancel", LibStrings::get_common_text_cancel },
        { "common_text_ok", LibStrings::get_common_text_ok },
        { "common_text_confirm_title", LibStrings::get_common_text_confirm_title },
        { "common_text_network_offline", LibStrings::get_common_text_network_offline },
        { "common_text_data_is_error", LibStrings::get_common_text_data_is_error },
        { "common_text_load_failed_retry", LibStrings::get_common_text_load_failed_retry },
        { "common_text_next_items_format__int", LibStrings::get_common_text_next_items_format__int },
        { "common_text_data_parser_error", LibStrings::get_common_text_data_parser_error },
        { "common_text_data_format_error", LibStrings::get_common_text_data_format_error },
        { "common_text_data_is_empty", LibStrings::get_common_text_data_is_empty },
        { "common_text_loading", LibStrings::get_common_text_loading },
        { "common_text_untrusted_operating", LibStrings::get_common_text_untrusted_operating },
        { "listview_last_refresh_time", LibStrings::get_listview_last_refresh_time },
        { "listview_refreshing_now", LibStrings::get_listview_refreshing_now },
        { "listview_pull_to_refresh", LibStrings::get_listview_pull_to_refresh },
        { "listview_release_to_refresh", LibStrings::get_listview_release_to_refresh },
        { "appversion_force_upgrade_now", LibStrings::get_appversion_force_upgrade_now },
        { "appversion_force_upgrade_tips_title", LibStrings::get_appversion_force_upgrade_tips_title },
        { "appversion_upgrade_confirm_upgrade", LibStrings::get_appversion_upgrade_confirm_upgrade },
        { "appversion_upgrade_confirm_wait", LibStrings::get_appversion_upgrade_confirm_wait },
        { "appversion_upgrade_tips_title", LibStrings::get_appversion_upgrade_tips_title },
        { "appversion_version_check_tips", LibStrings::get_appversion_version_check_tips },
        { "listview_cell_delete", LibStrings::get_listview_cell_delete },
    };
    for (const auto& [key, get] : texts) {
        // A missing entry comes back as the key, so a text equal to its key means that there is no
        // translation.
        std::string translated = AppCoreInfo::getLocalizedString(key);
        EXPECT_NE(translated, key) << key << " has no text in the package";
        EXPECT_EQ(get(), translated) << key;
    }

    // Counts matches that do not overlap by searching on from the end of the last one. The part
    // must not be empty, or the search would never move forward.
    auto count = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++n;
        return n;
    };
    // Both counts are needed: one "%d" shows that the number is still there, and one "%" in all
    // shows that no second placeholder would ask for an argument nobody passes. "Next %d data"
    // gives 1 and 1.
    EXPECT_EQ(count(LibStrings::get_common_text_next_items_format__int(), "%"), 1u);
    EXPECT_EQ(count(LibStrings::get_common_text_next_items_format__int(), "%d"), 1u);
    // This key is itself a format with two numbers, and the translation must keep both as "%i".
    std::string pictureNumbers = AppCoreInfo::getLocalizedString("%i of %i");
    EXPECT_EQ(count(pictureNumbers, "%"), 2u) << pictureNumbers;
    EXPECT_EQ(count(pictureNumbers, "%i"), 2u) << pictureNumbers;
}

} // namespace
