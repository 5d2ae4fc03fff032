/*
 * Puts pages into a window with a navigation stack and checks how they are tracked while alive,
 * open and close one another, go back by class, hear notifications and leave room for bars. Most
 * tests first call show() to give the window a root, then open pages from shownPage(), and call
 * advance(1) so that pending transitions have run before the stack is read. The page classes are
 * nearly empty: they exist to be told apart by class, and one of them counts the hooks that
 * BaseViewController calls. The order in which pages are created matters, since both the most
 * recent page and the target of a back step depend on it.
 */
#include "shared/view/BaseViewController.h"
#include "shared/view/BCTabSubViewController.h"

#include "kit/app/AppControllers.h"
#include "kit/controller/BCNavigationController.h"
#include "kit/controller/BCTabBarController.h"
#include "kit/controller/BCTabItemInfo.h"
#include "platform/os/Environment.h"
#include "platform/services/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

namespace {

// Records each hook call instead of acting on it, so a test can tell how often a hook ran and, for
// the keyboard, with which heights and in which order.
class PlainPage : public BaseViewController {
public:
    int statusChanges = 0;
    int rightBarTaps = 0;
    std::vector<double> keyboardHeights;
    int keyboardHides = 0;
    void onUserStatusChanged() override { ++statusChanges; }
    void onRightBar() override { ++rightBarTaps; }
    void onKeyboardWillShow(double height) override { keyboardHeights.push_back(height); }
    void onKeyboardWillHidden() override { ++keyboardHides; }
};
// Differs from PlainPage only in its class, which is what goBackto and the names in stackPath() go
// by.
class OtherPage : public BaseViewController { };
class TabRootPage : public BCTabSubViewController { };

class BaseViewControllerTest : public testing_support::EnvironmentTest {
protected:
    // A window whose root is a navigation stack holding `root`.
    std::shared_ptr<ui::NavigationController> show(std::shared_ptr<ui::ViewController> root)
    {
        // The stack becomes the window's root before the window is shown, and the clock moves on
        // so that the root has appeared by the time the caller opens further pages from it.
        auto nav = ui::NavigationController::create(std::move(root));
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        advance(1);
        return nav;
    }
    void post(const std::string& name) { env().notificationCenter().post(name); }
    // The page the user sees now, where these pages open from.
    static std::shared_ptr<ui::ViewController> shownPage() { return ControllerPresenter::frontmostPage(); }

    // GoogleTest makes a new fixture for each test, so each test gets its own window. The base
    // class is constructed first, so its part of the fixture is in place before the window is
    // created.
    std::shared_ptr<ui::Window> window = ui::Window::create();
};

TEST_F(BaseViewControllerTest, RegistryFollowsCreationAppearanceAndDestruction)
{
    // Creating a page is enough to make it the most recent one; it has not been shown yet.
    auto first = BaseViewController::create<PlainPage>();
    EXPECT_EQ(AppControllers::mostRecentController(), first);
    auto nav = show(first);
    auto second = BaseViewController::showBaseViewController<OtherPage>(shownPage());
    advance(1);
    EXPECT_EQ(AppControllers::mostRecentController(), second);
    EXPECT_EQ(AppControllers::stackPath(), "/PlainPage/OtherPage");

    nav->popViewController(false);
    advance(1);
    // The stack drops the page once the pop has finished, but this local pointer still holds it.
    // Only after the reset is the page gone, and only then can its name leave the path.
    second.reset();
    EXPECT_EQ(AppControllers::mostRecentController(), first);
    EXPECT_EQ(AppControllers::stackPath(), "/PlainPage");

    // A page created later but covered loses the top when the first one reappears.
    auto loose = BaseViewController::create<OtherPage>();
    EXPECT_EQ(AppControllers::mostRecentController(), loose);
    // The hook is called directly, without any transition. It moves the page back to the top of
    // the registry and also adds one more page begin to the analytics checked below.
    first->viewWillAppear(false);
    EXPECT_EQ(AppControllers::mostRecentController(), first);

    auto& analytics = services::Analytics::shared();
    // The begins come from showing the first page, pushing the second, uncovering the first by the
    // pop, and the direct viewWillAppear call. The loose page never appears and so leaves no
    // entry. The two ends come from the first page being covered and the second being popped.
    EXPECT_EQ(analytics.pages(services::Analytics::Kind::PageBegin),
        (std::vector<std::string> { "PlainPage", "OtherPage", "PlainPage", "PlainPage" }));
    EXPECT_EQ(
        analytics.pages(services::Analytics::Kind::PageEnd), (std::vector<std::string> { "PlainPage", "OtherPage" }));
}

TEST_F(BaseViewControllerTest, OpenerPushesFromTheMostRecentPage)
{
    auto root = BaseViewController::create<PlainPage>();
    auto nav = show(root);
    auto field = ui::TextField::create({ 0, 0, 100, 30 });
    root->view()->addSubview(field);
    // Must succeed here, otherwise the later check that the field lost the focus would pass
    // without proving that opening a page ends editing.
    ASSERT_TRUE(field->becomeFirstResponder());

    auto page = BaseViewController::showBaseViewController<OtherPage>(shownPage());
    advance(1);
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(page->showNavBar());

    // A most recent page outside any navigation stack shows nothing.
    auto loose = BaseViewController::create<PlainPage>();
    // The opener returns a page even when it has nowhere to push it. A caller can tell from the
    // missing navigation controller, not from a null result.
    auto lost = BaseViewController::showBaseViewController<OtherPage>(shownPage());
    advance(1);
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(lost->navigationController(), nullptr);
}

TEST_F(BaseViewControllerTest, CloseDismissesALonePageAndPopsAPushedOne)
{
    auto root = BaseViewController::create<PlainPage>();
    auto nav = show(root);
    auto pushed = BaseViewController::showBaseViewController<OtherPage>(shownPage());
    advance(1);

    // The back button closes the pushed page.
    auto back = std::dynamic_pointer_cast<ui::Button>(pushed->navigationItem().leftBarButtonItem()->customView());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->frame().width(), 40);
    EXPECT_EQ(back->imageEdgeInsets().left, -22);
    // The touch goes through the button's own action, so this checks that the back button is wired
    // to closing: two pages become one.
    back->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // This page is the only one in its own stack, so a pop could not remove it. Closing has to
    // dismiss the whole presented stack, which leaves root with nothing presented.
    auto modalRoot = BaseViewController::create<OtherPage>();
    auto modal = ui::NavigationController::create(modalRoot);
    root->presentViewController(modal, false);
    advance(1);
    modalRoot->closeViewController(false);
    advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(BaseViewControllerTest, GoBacktoReachesTheOldestLivePageOfTheClass)
{
    auto root = BaseViewController::create<PlainPage>();
    auto nav = show(root);
    // The stack becomes root, a, b, c, d with alternating classes. Going back from d to OtherPage
    // could stop at c or at a; the older one wins, so b, c and d all leave the stack.
    auto a = BaseViewController::showBaseViewController<OtherPage>(shownPage());
    auto b = BaseViewController::showBaseViewController<PlainPage>(shownPage());
    auto c = BaseViewController::showBaseViewController<OtherPage>(shownPage());
    auto d = BaseViewController::showBaseViewController<PlainPage>(shownPage());
    advance(1);

    // `a` reappearing would make it newer than `c`; here it was recorded first.
    d->goBackto<OtherPage>(false);
    advance(1);
    EXPECT_EQ(nav->topViewController(), a);

    // No live page of the class: one page goes.
    struct Absent : BaseViewController { };
    // Pushed on top of a, so closing just one page leads back to a.
    auto e = BaseViewController::showBaseViewController<PlainPage>(shownPage());
    advance(1);
    e->goBackto<Absent>(false);
    advance(1);
    EXPECT_EQ(nav->topViewController(), a);
}

// The oldest live page of the class may sit in another stack (another tab, a closed
// presentation still held): the back step then closes this page rather than doing nothing.
TEST_F(BaseViewControllerTest, GoBacktoAPageOfAnotherStackClosesThisPage)
{
    // Created before the other pages and never put into the stack, so it is the oldest live
    // OtherPage. The local pointer keeps it alive throughout the test.
    auto stray = BaseViewController::create<OtherPage>();
    auto root = BaseViewController::create<PlainPage>();
    auto nav = show(root);
    auto first = BaseViewController::showBaseViewController<PlainPage>(shownPage());
    auto second = BaseViewController::showBaseViewController<PlainPage>(shownPage());
    advance(1);
    // The page found is not in this stack, so only the second page is closed and the first one is
    // on top again.
    second->goBackto<OtherPage>(false);
    advance(1);
    EXPECT_EQ(nav->topViewController(), first);
}

TEST_F(BaseViewControllerTest, NavBarPagesLeaveRoomForTheBarAndShowIt)
{
    auto root = BaseViewController::create<PlainPage>();
    auto nav = show(root);
    // Hidden on purpose, so that a visible bar later can only come from the page that was opened.
    nav->setNavigationBarHidden(true);

    auto page = BaseViewController::showBaseViewControllerWithNavBar<OtherPage>(shownPage());
    EXPECT_TRUE(page->showNavBar());
    advance(1);
    EXPECT_FALSE(nav->isNavigationBarHidden());

    nav->setNavigationBarHidden(true);
    auto plain = BaseViewController::create<OtherPage>();
    // 667 - 20 = 647.
    EXPECT_EQ(plain->view()->frame().height(), 667 - 20) << "outside a stack no bar takes room";
    EXPECT_EQ(plain->preferredStatusBarStyle(), ui::StatusBarStyle::LightContent);
    auto withBar = BaseViewController::create<OtherPage>();
    withBar->setShowNavBar(true);
    // The flag is set before the view is first asked for. The height is then 667 - 20 - 44 = 603,
    // even though the page is in no stack.
    EXPECT_EQ(withBar->view()->frame().height(), 667 - 20 - 44) << "room for a bar that is still hidden";
}

TEST_F(BaseViewControllerTest, NotificationsReachLivePagesOnly)
{
    auto a = BaseViewController::create<PlainPage>();
    auto b = BaseViewController::create<PlainPage>();
    int heard = 0;
    // Three names are given but one is empty. Of the four posts below, two match a name here, so
    // the handler runs twice.
    a->responseNotify(
        { "RefreshMessageNotify", "", "ChangeGroupNameNotify" }, [&](const os::Notification&) { ++heard; });

    post("UserStatusChangedNotify");
    post("RefreshMessageNotify");
    post("ChangeGroupNameNotify");
    post("SomethingElse");
    EXPECT_EQ(a->statusChanges, 1);
    EXPECT_EQ(b->statusChanges, 1);
    EXPECT_EQ(heard, 2) << "an empty name observes nothing";

    // Drops the test's only pointer to the page. Its handler must go with it: heard stays at 2,
    // while the page that is still alive counts its second status change.
    a.reset();
    post("RefreshMessageNotify");
    post("UserStatusChangedNotify");
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(b->statusChanges, 2);
}

TEST_F(BaseViewControllerTest, KeyboardHooksGetTheHeight)
{
    auto page = BaseViewController::create<PlainPage>();
    // Keyboard hooks need this explicit call, whereas the pages in the test above heard status
    // changes without one.
    page->registerForKeyboardNotifications();
    ui::KeyboardInfo info;
    // The top edge is at 451 and the height is 216, which together make 667, the bottom of the
    // screen. The hook must be given 216, not the position.
    info.frameEnd = { 0, 451, 375, 216 };
    info.animationDuration = 0.25;
    env().notificationCenter().post(ui::Keyboard::kWillShowNotification, nullptr, {}, info);
    // Without a user info the height reads 0 and the slide takes the default time.
    env().notificationCenter().post(ui::Keyboard::kWillShowNotification);
    env().notificationCenter().post(ui::Keyboard::kWillHideNotification);
    EXPECT_EQ(page->keyboardHeights, (std::vector<double> { 216, 0 }));
    EXPECT_EQ(page->keyboardHides, 1);

    // With a title the custom view is the button itself. With an image, further down, it is a
    // holder with the button as its one subview, so the test reaches that button differently. One
    // tap on each gives the count of 2.
    page->showRightBar("注册", 14);
    auto button = std::dynamic_pointer_cast<ui::Button>(page->navigationItem().rightBarButtonItem()->customView());
    ASSERT_NE(button, nullptr);
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    page->showRightBar(ui::Image::filled(ui::Color::black(), { 20, 20 }));
    auto holder = page->navigationItem().rightBarButtonItem()->customView();
    EXPECT_EQ(holder->frame(), ui::Rect(0, 0, 40, 30));
    ASSERT_EQ(holder->subviews().size(), 1u);
    EXPECT_EQ(holder->subviews()[0]->frame(), ui::Rect(0, 3.5, 40, 19.5));
    // This cast is unchecked, so it relies on the subview being the button that showRightBar put
    // there; the assertion above only ensures that there is one subview.
    std::static_pointer_cast<ui::Button>(holder->subviews()[0])
        ->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(page->rightBarTaps, 2);
}

TEST_F(BaseViewControllerTest, TabRootPagesLeaveRoomForTheTabBar)
{
    // Outside a tab bar the page counts a 51-high bar and has no back button.
    auto alone = BaseViewController::create<TabRootPage>();
    EXPECT_EQ(alone->tabBarHeight(), 51);
    // 667 - 20 - 44 - 51 = 552: the page leaves room for the navigation bar as well as for the tab
    // bar.
    EXPECT_EQ(alone->view()->frame().height(), 667 - 20 - 44 - 51);
    EXPECT_EQ(alone->navigationItem().leftBarButtonItem(), nullptr);

    struct Tabs : BCTabBarController { };
    auto tabs = std::make_shared<Tabs>();
    // The item is given a function that creates the page, not the page itself, so the test fetches
    // the page back from the item's navigation stack.
    tabs->setTabItems({ BCTabItemInfo::createItemTitle(
        "首页", [] { return BaseViewController::create<TabRootPage>(); }, nullptr, nullptr, tabs) });
    auto nav = tabs->tabItems()[0]->navController();
    auto root = std::dynamic_pointer_cast<TabRootPage>(nav->topViewController());
    ASSERT_NE(root, nullptr);
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    advance(1);
    // Inside a tab bar the page reports 50, no longer the 51 it assumes on its own.
    EXPECT_EQ(root->tabBarHeight(), 50);

    // The returned pointer is not kept, so the test itself does not hold the page after the pop
    // below.
    BaseViewController::showBaseViewController<OtherPage>(shownPage());
    advance(1);
    EXPECT_TRUE(tabs->isTabBarHidden()) << "pushed pages hide the bar";
    nav->popViewController(false);
    advance(1);
    EXPECT_FALSE(tabs->isTabBarHidden()) << "the tab root shows the bar again";
}

} // namespace
