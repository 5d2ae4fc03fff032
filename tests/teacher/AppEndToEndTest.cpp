// The whole app against the stand-in service over loopback, through the real
// transport: launch, log in on the start-up login page, land on the school
// tab bar whose home grid shows the service's modules, and return to the
// login page when the service expires the session.

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include "kit/app/AppControllers.h"
#include "kit/constant/AppSettings.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiUser.h"
#include "shared/util/UserInfo.h"
#include "standin/StandinServer.h"
#include "teacher/AppDelegate.h"
#include "teacher/pages/home/IndexGridView.h"
#include "teacher/pages/home/IndexViewController.h"
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/root/AppOpenViewController.h"
#include "teacher/pages/root/AppUserHomeController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace ui::testing;

class AppEndToEndTest : public testing_support::PageTest {
protected:
    AppEndToEndTest()
    {
        useStandin();
        // The app brings its own window.
        window()->setVisible(false);
        // The guide of this version was seen before.
        env().userDefaults().setString("YES", AppDelegate::kIsFirstEnter);
        env().userDefaults().setString(AppSettings::current().versionName, AppDelegate::kVersionName);
    }

    ~AppEndToEndTest() override
    {
        if (delegate_ && delegate_->window())
            delegate_->window()->setVisible(false);
    }

    // What the root page presents; for a navigation stack, its top page.
    std::shared_ptr<ui::ViewController> front() const
    {
        auto page = delegate_->rootPage() ? delegate_->rootPage()->presentedViewController() : nullptr;
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(page))
            return nav->topViewController();
        return page;
    }

    template <class T> std::shared_ptr<T> frontAs() const { return std::dynamic_pointer_cast<T>(front()); }

    std::shared_ptr<AppDelegate> delegate_;
};

TEST_F(AppEndToEndTest, LoginLandsOnTheSchoolHomeAndExpiryReturnsToLogin)
{
    delegate_ = AppBaseDelegate::create<AppDelegate>();
    ASSERT_TRUE(delegate_->didFinishLaunchingWithOptions(nullptr));
    delegate_->applicationDidBecomeActive();
    ASSERT_TRUE(waitFor([&] { return frontAs<HomeLoginViewController>() != nullptr; }));
    auto login = frontAs<HomeLoginViewController>();

    ASSERT_TRUE(typeText(*login->phoneField(), "13800000001"));
    ASSERT_TRUE(typeText(*login->passwordField(), "qm123456"));
    ASSERT_TRUE(tap(*find<ui::Button>(*login->view(), "登录")));

    ASSERT_TRUE(waitFor([&] { return frontAs<AppUserHomeController>() != nullptr; }));
    EXPECT_TRUE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::nickName(), "林校长");
    auto home = AppControllers::getViewController<IndexViewController>();
    ASSERT_NE(home, nullptr);
    // The headmaster's modules, as the service lists them for role 4.
    ASSERT_TRUE(waitFor([&] { return find<ui::Label>(*home->view(), "晨检") != nullptr; }));
    EXPECT_NE(find<ui::Label>(*home->view(), "班级圈"), nullptr);
    EXPECT_NE(find<ui::Label>(*home->view(), "校园食谱"), nullptr);
    EXPECT_EQ(find<ui::Label>(*home->view(), "班级群"), nullptr);
    renderPng(*delegate_->window(), "app-home-after-login");
    EXPECT_TRUE(matchesGolden(outline(*home->view(), 3), "app_home_after_login"));

    // The service forgets the session; the next request hears so.
    standin().advanceClockForTesting(std::chrono::hours(3));
    ApiUser::getUserInfo({});
    ASSERT_TRUE(waitFor([&] { return frontAs<HomeLoginViewController>() != nullptr; }));
    EXPECT_FALSE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::userToken(), "");
    // The phone stays for the next login; the password does not.
    EXPECT_EQ(UserInfo::userName(), "13800000001");
    EXPECT_EQ(UserInfo::userPass(), "");
}

} // namespace
