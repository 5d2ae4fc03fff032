/*
 * Exercises the start-up login page and the pushed login page against a scripted service. A test
 * either starts the root page and works on the page it presents, or builds its own navigation
 * stack in the window. It then taps, types or calls the page directly, answers the recorded login
 * request by hand, and calls advance before looking at pages that change as a result. The stored
 * login in UserInfo links the steps: it decides whether the gates let a caller through and which
 * page the root presents.
 */
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/login/UserLoginViewController.h"
#include "teacher/pages/register/UserMyRegisterViewController.h"
#include "teacher/pages/root/AppHomeController.h"
#include "teacher/pages/root/AppUserHomeController.h"

#include "kit/app/AppControllers.h"
#include "kit/category/ControllerPresenter.h"
#include "kit/category/UIViewController+ORV.h"
#include "kit/controller/BCNavigationController.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include "../ShellPageTest.h"

namespace {

using namespace ui::testing;
using testing_support::ScriptedService;

class LoginPagesTest : public testing_support::ShellPageTest {
protected:
    // The start-up login page the root page shows while nobody is logged in.
    std::shared_ptr<HomeLoginViewController> startupPage()
    {
        // The root is kept in the fixture because tests look at what it presents after a login,
        // long after this helper has returned.
        root = startRoot();
        auto page = presentedPage<HomeLoginViewController>(*root);
        // A fatal assertion cannot be used in a function that returns a value, so this one lets
        // the test run on. Callers therefore repeat the null check with ASSERT_NE before they
        // touch the page.
        EXPECT_NE(page, nullptr);
        return page;
    }

    std::shared_ptr<AppOpenViewController> root;
};

// Both gates refuse with the same kind of alert when nobody is logged in, and differ in what OK
// does: one only closes the alert, the other pushes a login page. With a stored login both return
// true and show no alert.
TEST_F(LoginPagesTest, GateLetsLoggedInUsersThrough)
{
    auto page = BaseViewController::create<HomeLoginViewController>();
    window()->setRootViewController(ui::NavigationController::create(page));
    window()->makeKeyAndVisible();
    advance(1);

    EXPECT_FALSE(HomeLoginViewController::checkLogin());
    auto alert = UIConfirmView::currentConfirm();
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(find(*alert, "该功能需要登录后才能使用！"), nullptr);
    alert->clickedButtonAtIndex(0);
    advance(1);
    // The page is still the most recent controller, so the alert's OK has put nothing on top of
    // it.
    EXPECT_EQ(AppControllers::mostRecentController(), page) << "the start-up gate's OK only closes";

    EXPECT_FALSE(UserLoginViewController::checkLogin(shownPage()));
    ASSERT_NE(UIConfirmView::currentConfirm(), nullptr);
    UIConfirmView::currentConfirm()->clickedButtonAtIndex(0);
    advance(1);
    auto pushed = std::dynamic_pointer_cast<UserLoginViewController>(page->navigationController()->topViewController());
    ASSERT_NE(pushed, nullptr) << "the gate's OK opens the pushed login page";
    EXPECT_EQ(pushed->title(), "用户登录");

    // Storing a login is enough to open both gates; no page has to be rebuilt.
    storeLogin("12");
    EXPECT_TRUE(UserLoginViewController::checkLogin(shownPage()));
    EXPECT_TRUE(HomeLoginViewController::checkLogin());
    EXPECT_EQ(UIConfirmView::currentConfirm(), nullptr);
}

// The gate's alert belongs to the page that asked: its OK pushes the login
// page onto that page's stack even when another page has come in front of
// it, and opens nothing once the asking page has gone.
TEST_F(LoginPagesTest, TheGatesLoginPageOpensFromThePageThatAsked)
{
    struct AskingPage : BaseViewController {
        std::string className() const override { return "AskingPage"; }
    };
    auto home = BaseViewController::create<AskingPage>();
    auto nav = ui::NavigationController::create(home);
    window()->setRootViewController(nav);
    window()->makeKeyAndVisible();
    advance(1);
    // The stack is now home with the asking page above it. Home stays at the bottom so the asking
    // page can be popped later.
    auto asking = BaseViewController::showBaseViewController<AskingPage>(home);
    advance(1);

    EXPECT_FALSE(UserLoginViewController::checkLogin(asking));
    auto front = BaseViewController::create<AskingPage>();
    // The front page gets a navigation stack of its own. A login page pushed onto the wrong stack
    // would then show up as a second entry there instead of going unnoticed.
    ASSERT_TRUE(UIViewControllerORV::presentInNewNavigation(asking, front, false));
    advance(1);
    ASSERT_EQ(ControllerPresenter::frontmostPage(), front);
    ASSERT_NE(UIConfirmView::currentConfirm(), nullptr);
    UIConfirmView::currentConfirm()->clickedButtonAtIndex(0);
    advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<UserLoginViewController>(nav->topViewController()), nullptr)
        << "the login page is pushed where the asking page stands";
    EXPECT_EQ(front->navigationController()->viewControllers().size(), 1u) << "the page in front is left alone";

    // The presented page goes first, then everything above home is popped, so the second half
    // starts again from home alone.
    asking->dismissViewController(false);
    nav->popToRootViewController(false);
    advance(1);
    // Only a weak pointer is kept. A shared one would hold the page alive in the test and the case
    // of a vanished asking page could not arise.
    std::weak_ptr<AskingPage> gone = BaseViewController::showBaseViewController<AskingPage>(home);
    advance(1);
    EXPECT_FALSE(UserLoginViewController::checkLogin(gone.lock()));
    nav->popViewController(false);
    advance(1);
    // This stops the test if the waiting alert, or anything else, still owns the popped page,
    // since the check after it would then prove nothing.
    ASSERT_TRUE(gone.expired());
    // The whole stack is copied so that the later comparison covers which pages it holds and their
    // order, not just its size.
    const auto stack = nav->viewControllers();
    ASSERT_NE(UIConfirmView::currentConfirm(), nullptr);
    UIConfirmView::currentConfirm()->clickedButtonAtIndex(0);
    advance(1);
    EXPECT_EQ(nav->viewControllers(), stack) << "nothing opens over the page left in front";
}

// Covers a successful login from field to tab bar: what is sent, what is stored, and what the root
// page shows next.
TEST_F(LoginPagesTest, StartupLoginSendsTrimmedInputsAndHandsBackToTheRoot)
{
    auto page = startupPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->navigationController()->isNavigationBarHidden());
    EXPECT_EQ(page->navigationItem().leftBarButtonItem(), nullptr);

    // Blanks stand on both sides of the number and a tab follows the password, so trimming has to
    // handle both ends and more than the space character.
    fill(*page->phoneField(), " 13800000002 ");
    fill(*page->passwordField(), " qm123456\t");
    ASSERT_TRUE(tap(*find<ui::Button>(*page->view(), "登录")));
    auto sent = service().sent("user/login");
    ASSERT_EQ(sent.size(), 1u);
    // The fields are compared as one list, so an additional field or a changed order fails as well
    // as a wrong value.
    EXPECT_EQ(ScriptedService::fields(sent[0]),
        (std::vector<ScriptedService::Field> { { "phone", "13800000002" }, { "password", "qm123456" } }));

    ScriptedService::answer(sent[0], loginReply("42", "9"));
    advance(1);
    EXPECT_TRUE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::userId(), "42");
    // The stored name and password are the trimmed inputs, the same values that were sent.
    EXPECT_EQ(UserInfo::userName(), "13800000002");
    EXPECT_EQ(UserInfo::userPass(), "qm123456");
    EXPECT_NE(presentedPage<AppUserHomeController>(*root), nullptr) << "the root page shows the school tab bar";
}

// Local checks stop a blank input before a request is made, while the two bad replies arrive after
// one. In each case the same page stays presented and no login is stored.
TEST_F(LoginPagesTest, InputsAndFailuresKeepThePageAndRecordNothing)
{
    struct Case {
        const char* phone;
        const char* password;
        const char* tip;
    };
    // The second row has a phone of three blanks, which must count as empty just like the first
    // row's.
    const Case cases[] = {
        { "", "qm123456", "账户名不能为空" },
        { "   ", "qm123456", "账户名不能为空" },
        { "13800000001", " ", "登录密码不能为空" },
    };
    auto page = startupPage();
    ASSERT_NE(page, nullptr);
    for (const auto& c : cases) {
        fill(*page->phoneField(), c.phone);
        fill(*page->passwordField(), c.password);
        page->onLogin();
        EXPECT_EQ(shownTip(), c.tip) << c.phone << "/" << c.password;
        // No request has been sent since the test began, so the list must still be empty after
        // each round.
        EXPECT_TRUE(service().sent("user/login").empty());
    }

    // The service's refusal, and a reply that claims success without a session.
    fill(*page->phoneField(), "13800000001");
    fill(*page->passwordField(), "wrong");
    page->onLogin();
    // The latest request is the one to answer, because each accepted attempt adds another to the
    // list.
    ScriptedService::answer(service().sent("user/login").back(), failure("密码错误"));
    EXPECT_EQ(shownTip(), "密码错误");
    page->onLogin();
    // The reply reports success but has an empty user id, and the page must treat that as
    // malformed data.
    ScriptedService::answer(service().sent("user/login").back(), loginReply("", "9"));
    EXPECT_EQ(shownTip(), "服务器小弟开小差，返回数据格式不正确");
    advance(1);
    EXPECT_FALSE(UserInfo::hasLogined());
    EXPECT_EQ(presentedPage<HomeLoginViewController>(*root), page);
}

TEST_F(LoginPagesTest, ReturnKeyLogsInOnlyWithBothFields)
{
    auto page = startupPage();
    ASSERT_NE(page, nullptr);
    fill(*page->phoneField(), "13800000001");
    fill(*page->passwordField(), "");
    // Return on an empty password gives up the focus but sends nothing, even though the phone is
    // filled in.
    typeText(*page->passwordField(), "\n");
    EXPECT_FALSE(page->passwordField()->isFirstResponder());
    EXPECT_TRUE(service().sent("user/login").empty());
    typeText(*page->passwordField(), "qm123456\n");
    EXPECT_EQ(service().sent("user/login").size(), 1u);
}

// The start-up page hides the navigation bar; the registration it opens shows
// it again, so that page is sized for the bar from the start.
TEST_F(LoginPagesTest, RegistrationFromTheStartupPageLeavesRoomForTheBar)
{
    auto page = startupPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(tap(*find<ui::Button>(*page->view(), "注册")));
    advance(1);
    ASSERT_NE(page->navigationController(), nullptr);
    auto registration
        = std::dynamic_pointer_cast<UserMyRegisterViewController>(page->navigationController()->topViewController());
    ASSERT_NE(registration, nullptr);
    EXPECT_FALSE(registration->navigationController()->isNavigationBarHidden());
    // The height leaves out both the status bar and the navigation bar. A page laid out while the
    // bar was still hidden would be taller by the bar's height.
    EXPECT_EQ(registration->view()->frame().height(),
        ui::Screen::kHeight - ui::Screen::kStatusBarHeight - ui::Screen::kNavigationBarHeight);
}

TEST_F(LoginPagesTest, StartupPageScrollsOnlyForATallKeyboard)
{
    auto page = startupPage();
    ASSERT_NE(page, nullptr);
    auto& loginButton = *find<ui::Button>(*page->view(), "登录");
    // This is the space below the button less a margin of 10, so it is the tallest keyboard that
    // needs no scrolling. A keyboard 30 points taller moves the content by 30; one 10 points
    // shorter leaves it at 0.
    const double room = page->view()->frame().height() - loginButton.frame().maxY() - 10;

    page->onKeyboardWillShow(room - 10);
    EXPECT_EQ(page->scrollView()->contentOffset().y, 0);
    page->onKeyboardWillShow(room + 30);
    EXPECT_EQ(page->scrollView()->contentOffset().y, 30);
    page->onKeyboardWillHidden();
    EXPECT_EQ(page->scrollView()->contentOffset().y, 0);

    // Focusing a field brings the platform keyboard through the page's hooks.
    EXPECT_TRUE(page->phoneField()->becomeFirstResponder());
    advance(1);
    // The expected offset follows the keyboard's real height, so the check holds whether or not
    // that keyboard is taller than the room.
    EXPECT_EQ(page->scrollView()->contentOffset().y, std::max(0.0, ui::Keyboard::shared().frame().height() - room));
}

// A logout under the tab bar changes nothing by itself, but a new login from a pushed page makes
// the root choose its tab bar afresh.
TEST_F(LoginPagesTest, PushedLoginClosesThePresentationAndTheRootDecidesAgain)
{
    storeLogin("12");
    root = startRoot();
    auto tabs = presentedPage<AppUserHomeController>(*root);
    ASSERT_NE(tabs, nullptr);
    UserInfo::setUserLogout();
    advance(1);
    service().clear();
    EXPECT_NE(presentedPage<AppUserHomeController>(*root), nullptr) << "a change under a tab bar keeps the user there";

    auto page = BaseViewController::showBaseViewController<UserLoginViewController>(shownPage());
    advance(1);
    ASSERT_NE(page->navigationController(), nullptr);
    // The account name outlives the logout and is filled in again, so only the password has to be
    // typed.
    EXPECT_EQ(page->phoneField()->text(), "13800000001");
    EXPECT_EQ(page->passwordField()->text(), "") << "the password is gone after a logout";
    EXPECT_TRUE(page->passwordField()->isSecureTextEntry());

    fill(*page->passwordField(), "qm123456");
    ASSERT_TRUE(tap(*find<ui::Button>(*page->view(), "登录")));
    EXPECT_EQ(shownTip(), "正在登录...");
    // The empty second value stands for a user without a school, which is why the provider bar
    // replaces the school bar shown at the start.
    ScriptedService::answer(service().sent("user/login").back(), loginReply("8", ""));
    EXPECT_EQ(shownTip(), "登录成功");
    advance(1);
    EXPECT_EQ(UserInfo::userId(), "8");
    EXPECT_NE(presentedPage<AppHomeController>(*root), nullptr) << "a user without a school gets the provider bar";
}

// The pushed page's spinner is its own tip: a reply that comes after the user
// has left the page must still take it away.
TEST_F(LoginPagesTest, APushedLoginsSpinnerEndsWhenTheReplyComesAfterThePageHasGone)
{
    storeLogin("12");
    root = startRoot();
    ASSERT_NE(presentedPage<AppUserHomeController>(*root), nullptr);
    // The weak pointer and the inner block make sure the test holds no reference to the page once
    // the block ends.
    std::weak_ptr<UserLoginViewController> left;
    {
        auto page = BaseViewController::showBaseViewController<UserLoginViewController>(shownPage());
        advance(1);
        left = page;
        fill(*page->passwordField(), "qm123456");
        ASSERT_TRUE(tap(*find<ui::Button>(*page->view(), "登录")));
        EXPECT_EQ(shownTip(), "正在登录...");
        // The page closes while its request is still unanswered, which is the situation under
        // test.
        page->closeViewController(false);
    }
    advance(1);
    // With the page destroyed, the reply below cannot rely on it to remove the spinner.
    ASSERT_TRUE(left.expired());
    ScriptedService::answer(service().sent("user/login").back(), loginReply("8", ""));
    advance(1);
    EXPECT_EQ(shownTip(), "");
}

} // namespace
