/*
 * Checks how stored badge texts turn into shown texts and numbers, how several keys combine into
 * one badge, and which changes post a notification. The fixture subscribes before the test body
 * runs and appends each post as "key=value" to one list, so a test can compare the exact posts and
 * their order.
 */
#include "kit/app/AppBadgeManager.h"
#include "platform/os/NotificationCenter.h"
#include "support/EnvironmentTest.h"

namespace {

class AppBadgeManagerTest : public testing_support::EnvironmentTest {
protected:
    AppBadgeManagerTest()
    {
        token_ = env().notificationCenter().addObserver(
            AppBadgeManager::AppBadgeManagerBadgeNotificationKey, nullptr, [this](const os::Notification& n) {
                // The cast throws when the posted record is of another type, so a changed payload
                // fails the test.
                auto info = std::any_cast<DataItemPtr>(n.userInfo);
                posts.push_back(info->getString("badgeKey") + "=" + info->getString("badgeValue"));
            });
    }
    std::vector<std::string> posts;

private:
    os::NotificationCenter::Token token_;
};

} // namespace

TEST_F(AppBadgeManagerTest, ShownBadgeOfStoredTexts)
{
    // From 100 on the text shows as "N" while the integer keeps the real count; a stored "N"
    // counts as 999. Leading digits are enough, so "7x" gives 7, and zero, a negative or a text
    // without digits shows nothing.
    struct Case {
        std::string stored;
        std::optional<std::string> shown;
        int integer;
    } cases[] = {
        { "1", "1", 1 },
        { "99", "99", 99 },
        { "100", "N", 100 },
        { "150", "N", 150 },
        { "N", "N", 999 },
        { "0", std::nullopt, 0 },
        { "-3", std::nullopt, -3 },
        { "abc", std::nullopt, 0 },
        { "7x", "7", 7 },
    };
    for (const auto& c : cases) {
        AppBadgeManager::setBadge(c.stored, "k");
        EXPECT_EQ(AppBadgeManager::badgeForKey("k"), c.shown) << c.stored;
        EXPECT_EQ(AppBadgeManager::integerBadgeForKey("k"), c.integer) << c.stored;
        EXPECT_EQ(AppBadgeManager::hasBadgeForKey("k"), c.shown.has_value()) << c.stored;
    }
}

TEST_F(AppBadgeManagerTest, CombinedBadges)
{
    // 60 + 50 = 110 passes 99 and shows "N"; one "N" among the keys is enough to give "N".
    struct Case {
        std::vector<std::pair<std::string, std::string>> badges;
        std::optional<std::string> combined;
    } cases[] = {
        { { { "a", "60" }, { "b", "50" } }, "N" },
        { { { "a", "3" }, { "b", "4" } }, "7" },
        { { { "a", "3" }, { "b", "N" } }, "N" },
        { { { "a", "0" }, { "b", "-5" } }, std::nullopt },
        { { { "a", "99" } }, "99" },
    };
    for (const auto& c : cases) {
        // The last case sets only "a", so "b" would otherwise still hold -5 from the case before.
        AppBadgeManager::removeBadgeForKeys({ "a", "b" });
        std::vector<std::string> keys;
        for (const auto& [k, v] : c.badges) {
            AppBadgeManager::setBadge(v, k);
            keys.push_back(k);
        }
        keys.push_back("absent");
        EXPECT_EQ(AppBadgeManager::badgeForKeys(keys), c.combined);
    }
    EXPECT_EQ(AppBadgeManager::badgeForKeys({}), std::nullopt);
}

TEST_F(AppBadgeManagerTest, ChangesPostTheShownValue)
{
    AppBadgeManager::setAppNewVersionTipsFlagBadge();
    AppBadgeManager::setIntegerBadge(0, "zero");
    AppBadgeManager::removeBadgeForKey("zero"); // stored, though shown as nothing
    AppBadgeManager::removeBadgeForKey("zero"); // gone: no post
    AppBadgeManager::setIntegerBadge(100, "many");
    // An empty value or an empty key posts nothing, so neither call appears in the list below.
    AppBadgeManager::setBadge("", "ignored");
    AppBadgeManager::setBadge("3", "");

    // "zero=" comes twice, once for the set and once for the first removal, and 100 is posted as
    // the shown "N".
    EXPECT_EQ(posts, (std::vector<std::string> { "AppNewVersionTipsBadgeKey=1", "zero=", "zero=", "many=N" }));
    EXPECT_TRUE(AppBadgeManager::hasAppNewVersionTipsBadge());
    AppBadgeManager::removeAppNewVersionTipsBadge();
    EXPECT_FALSE(AppBadgeManager::hasAppNewVersionTipsBadge());
    EXPECT_TRUE(AppBadgeManager::isAppPushSettingBadgeKey("AppPushSettingBadgeKey"));
}
