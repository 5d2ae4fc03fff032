#include "kit/app/AppVersionCheck.h"
#include "kit/app/AppBadgeManager.h"
#include "kit/app/AppOpenTrace.h"
#include "kit/app/AppUtil.h"
#include "kit/constant/AppSettings.h"
#include "kit/tips/CommonHud.h"
#include "kit/tips/CommonHudView.h"
#include "kit/tips/CommonTextLayer.h"
#include "kit/tips/UIConfirmView.h"

#include "platform/os/NotificationCenter.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"
#include "support/UiTesting.h"

#include <atomic>
#include <mutex>

using testing_support::LoopbackServer;

namespace {

constexpr const char* kPackage = "https://www.quillmere.example/get";

// A reply carrying a version record with the given codes, content and address.
std::string versionReply(int versionCode, int compatible, const std::string& extra = "")
{
    return R"({"result":true,"detailinfo":{"appVersion":{"versionCode":)" + std::to_string(versionCode)
        + R"(,"compatible":)" + std::to_string(compatible) + R"(,"updateContent":" 新功能 ","packageAdUrl":" )"
        + kPackage + R"( ")" + extra + "}}}";
}

class AppVersionCheckTest : public testing_support::EnvironmentTest {
protected:
    AppVersionCheckTest()
    {
        server.server().Post("/1/util/checkVersion.do", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(replyMutex);
            res.set_content(replyBody, "application/json");
        });
        server.start();
        AppSettings::current().apiBase = server.base();
        AppSettings::current().versionName = "2.3.0";
        window->setRootViewController(std::make_shared<ui::ViewController>());
        window->makeKeyAndVisible();
        finished = env().notificationCenter().addObserver(AppVersionCheck::AppVersionCheckFinishedNotification, nullptr,
            [this](const os::Notification&) { ++finishedCount; });
    }
    void setReply(std::string body)
    {
        std::lock_guard lock(replyMutex);
        replyBody = std::move(body);
    }
    // Asks for a check as a settings page does; YES when it fetched.
    bool requestCheck()
    {
        std::size_t before = server.requestCount();
        int notified = finishedCount;
        AppVersionCheck::Execute([this](const std::string& key, const DataItemPtr& record) {
            callbacks.push_back(key + ":" + record->getString("versionCode"));
        });
        if (!check()->loader())
            return false;
        EXPECT_TRUE(runUntil([&] { return finishedCount > notified; }));
        EXPECT_EQ(server.requestCount(), before + 1);
        return true;
    }
    std::shared_ptr<AppVersionCheck> check() { return AppVersionCheck::sharedAppVersionCheck(); }
    std::shared_ptr<UIConfirmView> dialog() { return UIConfirmView::currentConfirm(); }
    std::vector<std::string> buttons()
    {
        std::vector<std::string> titles;
        if (auto d = dialog())
            for (int i = 0; i < d->numberOfButtons(); ++i)
                titles.push_back(d->buttonTitleAtIndex(i));
        return titles;
    }
    bool tap(const std::string& title)
    {
        auto d = dialog();
        auto button = d ? ui::testing::find<ui::Button>(*d->alertWindow(), title) : nullptr;
        return button && ui::testing::tap(*button);
    }
    std::string shownTip()
    {
        auto hud = CommonHud::existingInstance();
        if (!hud || !hud->view()->superview() || hud->hudView()->alpha() < 0.01)
            return "";
        return hud->hudView()->captionLayer()->caption();
    }
    const std::vector<std::string>& opened() { return services::URLOpener::shared().openedURLs(); }

    LoopbackServer server;
    std::mutex replyMutex;
    std::string replyBody;
    std::shared_ptr<ui::Window> window = ui::Window::create();
    os::NotificationCenter::Token finished;
    int finishedCount = 0;
    std::vector<std::string> callbacks;
};

} // namespace

TEST_F(AppVersionCheckTest, FetchedRecordDecidesTheDialog)
{
    enum class Shown { None, Offered, Required };
    // `badge`: the new-version badge afterwards (set before each case; a reply
    // without a record, or a failed one, leaves it alone).
    struct Case {
        const char* name;
        std::string reply;
        Shown shown;
        bool badge;
        bool callback;
        bool error;
    } cases[] = {
        { "current", versionReply(230, 0), Shown::None, false, true, false },
        { "offered", versionReply(231, 0), Shown::Offered, true, true, false },
        { "required", versionReply(240, 235), Shown::Required, true, true, false },
        { "minimum above newest is ignored", versionReply(231, 240), Shown::Offered, true, true, false },
        { "minimum met", versionReply(240, 230), Shown::Offered, true, true, false },
        { "no content",
            R"({"result":true,"detailinfo":{"appVersion":{"versionCode":300,"packageAdUrl":"https://x.example/"}}})",
            Shown::None, false, true, false },
        { "no record", R"({"result":true,"detailinfo":{}})", Shown::None, true, false, false },
        { "malformed", R"({"result":true,"detailinfo":{"appVer)", Shown::None, true, false, true },
        { "server error", R"({"result":false,"hasError":true,"message":"x"})", Shown::None, true, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppBadgeManager::setAppNewVersionTipsFlagBadge(); // a badge from before is replaced or removed
        setReply(c.reply);
        advance(600);
        ASSERT_TRUE(requestCheck());
        EXPECT_EQ(check()->lastCheckHasError(), c.error);
        EXPECT_EQ(check()->needRecheckVersion(), c.error) << "only a good reply counts as a check";
        switch (c.shown) {
        case Shown::None:
            EXPECT_EQ(dialog(), nullptr);
            EXPECT_FALSE(check()->isCheckingVersionNow());
            EXPECT_FALSE(check()->hasNewVersion());
            break;
        case Shown::Offered:
            EXPECT_EQ(buttons(), (std::vector<std::string> { "稍后再说", "马上升级" }));
            EXPECT_EQ(dialog()->title(), "升级提示");
            EXPECT_EQ(dialog()->message(), "新功能");
            EXPECT_TRUE(check()->isCheckingVersionNow());
            EXPECT_TRUE(check()->hasNewVersion());
            break;
        case Shown::Required:
            EXPECT_EQ(buttons(), std::vector<std::string> { "马上升级" });
            EXPECT_TRUE(check()->hasNewVersion());
            break;
        }
        auto badge = c.badge ? std::optional<std::string>("1") : std::nullopt;
        EXPECT_EQ(AppBadgeManager::getAppNewVersionTipsBadge(), badge);
        EXPECT_EQ(callbacks.size(), c.callback ? 1u : 0u);
        if (auto d = dialog()) {
            ASSERT_TRUE(tap(d->buttonTitleAtIndex(0)));
        }
        ASSERT_FALSE(check()->isCheckingVersionNow());
        callbacks.clear();
    }
}

TEST_F(AppVersionCheckTest, DialogButtons)
{
    // Offered: the left button only ends the check; the right one opens the package.
    setReply(versionReply(
        231, 0, R"(,"updateTitle":"新版本","updateOkButtonText":"去下载","updateCancelButtonText":"不了")"));
    ASSERT_TRUE(requestCheck());
    EXPECT_EQ(callbacks, std::vector<std::string> { "appVersion:231" });
    EXPECT_EQ(dialog()->title(), "新版本");
    ASSERT_TRUE(tap("不了"));
    EXPECT_FALSE(check()->isCheckingVersionNow());
    EXPECT_TRUE(opened().empty());

    advance(600);
    ASSERT_TRUE(requestCheck());
    ASSERT_TRUE(tap("去下载"));
    EXPECT_FALSE(check()->isCheckingVersionNow());
    EXPECT_EQ(opened(), std::vector<std::string> { kPackage });

    // Required: the one button opens the package too.
    setReply(versionReply(240, 235));
    advance(600);
    ASSERT_TRUE(requestCheck());
    ASSERT_TRUE(tap("马上升级"));
    EXPECT_EQ(opened().size(), 2u);

    // An address that is not a web address is never handed on.
    setReply(
        R"({"result":true,"detailinfo":{"appVersion":{"versionCode":240,"updateContent":"c","packageAdUrl":"file:///bin/sh"}}})");
    advance(600);
    ASSERT_TRUE(requestCheck());
    ASSERT_TRUE(tap("马上升级"));
    EXPECT_EQ(opened().size(), 2u);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(AppVersionCheckTest, FetchesOnlyEvery600SecondsUnlessAnUpgradeIsRequired)
{
    setReply(versionReply(230, 0));
    ASSERT_TRUE(requestCheck());
    int notified = finishedCount;

    advance(100);
    EXPECT_FALSE(requestCheck()) << "checked 100 s ago";
    EXPECT_EQ(finishedCount, notified) << "no notification without a fetch";
    EXPECT_FALSE(check()->isCheckingVersionNow());

    advance(499);
    EXPECT_FALSE(requestCheck());
    advance(1);
    EXPECT_TRUE(requestCheck()) << "600 s after the last check";

    // A required upgrade fetches again at once, with a busy tip.
    setReply(versionReply(240, 235));
    advance(600);
    ASSERT_TRUE(requestCheck());
    ASSERT_TRUE(tap("马上升级"));
    advance(10);
    AppVersionCheck::Execute();
    EXPECT_EQ(shownTip(), "检测新版本，请稍等...");
    ASSERT_TRUE(check()->loader());
    EXPECT_TRUE(runUntil([&] { return !check()->loader(); }));
    EXPECT_EQ(shownTip(), "");
    EXPECT_EQ(buttons(), std::vector<std::string> { "马上升级" });

    // While a dialog is open, a request does nothing.
    std::size_t before = server.requestCount();
    advance(600);
    EXPECT_FALSE(requestCheck());
    EXPECT_EQ(server.requestCount(), before);
}

TEST_F(AppVersionCheckTest, ActivationRecordIsEvaluatedAfterADelay)
{
    auto record
        = DataItem::fromJSONString(R"({"versionCode":231,"updateContent":"c","packageAdUrl":"https://x.example/p"})");
    AppOpenTrace::sharedAppOpenTrace()->setAppVersionInfo(record);
    AppVersionCheck::onAppVersionInfo(record);
    EXPECT_TRUE(AppOpenTrace::sharedAppOpenTrace()->appVersionInfo()->isEmpty());
    EXPECT_TRUE(check()->isCheckingVersionNow());
    advance(0.29);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(AppBadgeManager::hasAppNewVersionTipsBadge());
    advance(0.01);
    EXPECT_EQ(buttons(), (std::vector<std::string> { "稍后再说", "马上升级" }));
    EXPECT_EQ(AppBadgeManager::getAppNewVersionTipsBadge(), std::optional<std::string>("1"));
    EXPECT_TRUE(check()->needRecheckVersion()) << "an activation record is not a check";

    // A second record while the dialog is open stays with the activation report.
    auto second = DataItem::fromJSONString(R"({"versionCode":250})");
    AppOpenTrace::sharedAppOpenTrace()->setAppVersionInfo(second);
    AppVersionCheck::onAppVersionInfo(second);
    EXPECT_EQ(AppOpenTrace::sharedAppOpenTrace()->appVersionInfo(), second);
    EXPECT_EQ(check()->appUpgradeInfo()->getInt("versionCode"), 231);

    ASSERT_TRUE(tap("稍后再说"));
    // The running version is current: the record empties and the badge goes.
    AppVersionCheck::onAppVersionInfo(
        DataItem::fromJSONString(R"({"versionCode":230,"updateContent":"c","packageAdUrl":"https://x.example/p"})"));
    advance(0.3);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(check()->appUpgradeInfo()->isEmpty());
    EXPECT_FALSE(AppBadgeManager::hasAppNewVersionTipsBadge());
    EXPECT_FALSE(check()->isCheckingVersionNow());
}

TEST_F(AppVersionCheckTest, ReloginReplyEndsTheCheck)
{
    setReply(R"({"result":false,"hasError":true,"status":-2,"message":"请重新登录"})");
    int notified = finishedCount;
    AppVersionCheck::Execute();
    ASSERT_TRUE(check()->loader());
    EXPECT_TRUE(runUntil([&] { return finishedCount > notified; }));
    EXPECT_FALSE(check()->isCheckingVersionNow());
    EXPECT_EQ(check()->loader(), nullptr);
    setReply(versionReply(231, 0));
    EXPECT_TRUE(requestCheck()) << "a later check is not shut out";
}

TEST_F(AppVersionCheckTest, NewVersionReadsTheCodesAsTheRecordHoldsThem)
{
    // Running code 230. Before the activation record is evaluated, its codes
    // answer as they stand: a minimum above the running code is a new version
    // even where the newest code is missing or lower.
    struct Case {
        int versionCode;
        int compatible;
        bool hasNew;
    };
    const Case cases[] = { { 0, 300, true }, { 229, 240, true }, { 229, 0, false }, { 231, 0, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.versionCode) + "/" + std::to_string(c.compatible));
        auto record = DataItem::create();
        record->setInt(c.versionCode, "versionCode");
        record->setInt(c.compatible, "compatible");
        AppVersionCheck::onAppVersionInfo(record);
        EXPECT_EQ(check()->hasNewVersion(), c.hasNew);
        advance(0.3);
        if (auto d = dialog())
            ASSERT_TRUE(tap(d->buttonTitleAtIndex(0)));
        ASSERT_FALSE(check()->isCheckingVersionNow());
    }
}
