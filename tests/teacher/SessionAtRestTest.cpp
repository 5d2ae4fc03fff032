// What a login leaves under the data folder: no session token and no
// password in the clear in any file (user defaults, keychain file, the
// databases and their logs), over the real transport and the stand-in.

#include "support/EnvironmentTest.h"
#include "support/FileSearch.h"
#include "support/UiTesting.h"

#include "kit/constant/AppSettings.h"
#include "kit/db/AppCoreInfo.h"
#include "kit/db/DataAppCoreDB.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/util/UserInfo.h"
#include "standin/StandinServer.h"
#include "teacher/AppDelegate.h"
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/root/AppOpenViewController.h"
#include "teacher/pages/root/AppUserHomeController.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ui::testing;

class SessionAtRestTest : public testing_support::EnvironmentTest {
protected:
    SessionAtRestTest()
    {
        StandinOptions options;
        options.dataDir = QM_STANDIN_DATA_DIR;
        server_ = std::make_unique<StandinServer>(options);
        auto error = server_->start();
        EXPECT_FALSE(error) << *error;
        AppSettings::current().apiBase = server_->baseUrl();
        env().userDefaults().setString("YES", AppDelegate::kIsFirstEnter);
        env().userDefaults().setString(AppSettings::current().versionName, AppDelegate::kVersionName);
    }

    ~SessionAtRestTest() override
    {
        if (delegate_ && delegate_->window())
            delegate_->window()->setVisible(false);
        server_->stop();
    }

    bool waitFor(const std::function<bool()>& done, int rounds = 600)
    {
        for (int i = 0; i < rounds && !done(); ++i) {
            runUntil(done, 0.05);
            advance(0.1);
        }
        return done();
    }

    template <class T> std::shared_ptr<T> frontAs() const
    {
        auto page = delegate_->rootPage() ? delegate_->rootPage()->presentedViewController() : nullptr;
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(page))
            page = nav->topViewController();
        return std::dynamic_pointer_cast<T>(page);
    }

    std::unique_ptr<StandinServer> server_;
    std::shared_ptr<AppDelegate> delegate_;
};

TEST_F(SessionAtRestTest, LoginLeavesNoTokenOrPasswordInTheClearUnderTheDataFolder)
{
    delegate_ = AppBaseDelegate::create<AppDelegate>();
    ASSERT_TRUE(delegate_->didFinishLaunchingWithOptions(nullptr));
    ASSERT_TRUE(waitFor([&] { return frontAs<HomeLoginViewController>() != nullptr; }));
    auto login = frontAs<HomeLoginViewController>();
    ASSERT_TRUE(typeText(*login->phoneField(), "13800000001"));
    ASSERT_TRUE(typeText(*login->passwordField(), "qm123456"));
    ASSERT_TRUE(tap(*find<ui::Button>(*login->view(), "登录")));
    ASSERT_TRUE(waitFor([&] { return frontAs<AppUserHomeController>() != nullptr; }));

    std::string token = UserInfo::userToken();
    ASSERT_GE(token.size(), 8u);
    // The search sees the stored record: its plain fields are there.
    EXPECT_FALSE(testing_support::filesHolding(root(), "林校长").empty()) << testing_support::listFiles(root());
    // As the login left the files (pages in the log), then with the log
    // copied into the database file.
    for (bool checkpointed : { false, true }) {
        SCOPED_TRACE(checkpointed ? "after a checkpoint" : "as the login left it");
        if (checkpointed)
            ASSERT_TRUE(AppCoreInfo::getCoreDB()->checkpoint());
        for (const auto& secret : { token, std::string("qm123456") })
            EXPECT_EQ(testing_support::filesHolding(root(), secret), std::vector<std::string> {})
                << secret << "\n"
                << testing_support::listFiles(root());
    }
}

} // namespace
