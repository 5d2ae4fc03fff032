#include "kit/constant/LibStrings.h"

#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>

namespace {

class LibStringsTest : public testing_support::EnvironmentTest { };

TEST_F(LibStringsTest, DefaultsLocalizedTextsAndReplacements)
{
    EXPECT_EQ(LibStrings::get_common_text_ok(), "OK");
    EXPECT_EQ(LibStrings::get_common_text_next_items_format__int(), "Next %d data");
    EXPECT_EQ(LibStrings::get_common_text_network_offline(), "The Internet connection appears to be offline!");

    auto strings = LibStrings::sharedLibStrings();
    LibStrings::set_default_common_text_ok("Fine");
    EXPECT_EQ(LibStrings::get_common_text_ok(), "OK");
    EXPECT_EQ(strings->lanForKey("common_text_ok", ""), "Fine");
    EXPECT_EQ(strings->lanForKey("unknown", ""), "unknown");
    EXPECT_EQ(strings->lanForKey("", "x"), "");
    strings->setLan("", "k");
    strings->setLan("v", "");
    EXPECT_EQ(strings->lanForKey("k", ""), "k");

    strings->setLocalizer([](const std::string& key) { return key == "common_text_ok" ? "好" : key; });
    EXPECT_EQ(LibStrings::get_common_text_ok(), "好");
    EXPECT_EQ(LibStrings::get_common_text_cancel(), "Cancel");
}

} // namespace
