// The start-up login page and the school-mode tab bar, signed in through the
// login page against the stand-in service, for people to look at
// (build/dev/test-output/login_page.png and school_tabbar.png).

#include "standin/StandinServer.h"

#include "teacher/pages/home/IndexViewController.h"
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/root/AppOpenViewController.h"
#include "teacher/pages/root/AppUserHomeController.h"

#include "kit/constant/AppSettings.h"
#include "kit/controller/BCNavigationController.h"
#include "kit/controller/BCTabItemInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "shared/util/UserInfo.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

namespace {

using namespace ui::testing;

class ShellGalleryTest : public testing_support::EnvironmentTest {
protected:
    ShellGalleryTest()
    {
        useQtText();
        auto error = server_->start();
        EXPECT_FALSE(error) << *error;
        AppSettings::current().apiBase = server_->baseUrl();
        AppSettings::current().APP_CONNECT_TIMEOUT_SECONDS = 5;
        AppSettings::current().APP_PRODUCT_NAME = "quillmere";
    }

    std::unique_ptr<StandinServer> server_ = std::make_unique<StandinServer>(StandinOptions());
    std::shared_ptr<ui::Window> window_ = ui::Window::create();
};

TEST_F(ShellGalleryTest, SignInThroughTheLoginPageToTheSchoolTabBar)
{
    UserInfo::userName("13800000002");
    auto root = BaseViewController::create<AppOpenViewController>();
    window_->setRootViewController(root);
    window_->makeKeyAndVisible();
    root->onInitLoginCheck();
    advance(0.5);
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController());
    ASSERT_NE(nav, nullptr);
    auto login = std::dynamic_pointer_cast<HomeLoginViewController>(nav->topViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(renderPng(*window_, "login_page").empty());

    ASSERT_TRUE(typeText(*login->passwordField(), "qm123456"));
    ASSERT_TRUE(tap(*find<ui::Button>(*login->view(), "登录")));
    ASSERT_TRUE(runUntil([&] { return root->presentedViewController() != nav; }, 10));
    advance(0.5);
    auto bar = std::dynamic_pointer_cast<AppUserHomeController>(root->presentedViewController());
    ASSERT_NE(bar, nullptr) << "王老师 belongs to a school";
    EXPECT_EQ(UserInfo::userId(), "10002");

    auto home
        = std::dynamic_pointer_cast<IndexViewController>(bar->tabItems()[0]->navController()->topViewController());
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(runUntil(
        [&] {
            advance(0.05);
            return home->lastLoadDataSuccess();
        },
        10));
    env().notificationCenter().post("RefreshMessageNotify");
    // Pictures of the page arrive from the service.
    runUntil([] { return false; }, 1.5);
    advance(0.5);
    EXPECT_FALSE(renderPng(*window_, "school_tabbar").empty());
}

} // namespace
