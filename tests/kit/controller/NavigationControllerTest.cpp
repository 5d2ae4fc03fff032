/*
 * Checks how the navigation controllers guard their stack while pages slide in and out. An
 * animated push marks the controller as pushing until its page is shown, and during that time
 * further pushes and the swipe back are turned away. The tests run on a clock they move
 * themselves: they check the state right after a call, advance half a second, and check again once
 * the animation is over. The last test covers the controller used inside a tab bar, which also
 * asks for the bar to be hidden.
 */
#include "kit/controller/AppNavigationController.h"
#include "kit/controller/BCNavigationController.h"
#include "kit/controller/BCTabBarController.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

namespace {

class Page : public ui::ViewController { };

// Counts the bar requests of the tab's stack.
class CountingTabBarController : public BCTabBarController {
public:
    void setTabBarHidden(bool hidden, bool animated) override
    {
        // The request is noted before the base class handles it, so one that changes nothing is
        // counted too.
        calls.push_back(hidden);
        BCTabBarController::setTabBarHidden(hidden, animated);
    }
    std::vector<bool> calls;
};

class NavigationControllerTest : public testing_support::EnvironmentTest {
protected:
    // A navigation controller on screen with `count` pages.
    std::shared_ptr<AppNavigationController> onScreen(int count)
    {
        // The root is already the first page, so the loop starts at 1 and adds count - 1 more.
        // These pushes are not animated, which leaves the controller ready for the next push when
        // the test gets it. A second call in the same test puts a new stack into the same window.
        auto nav = AppNavigationController::create(std::make_shared<Page>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        for (int i = 1; i < count; ++i) {
            nav->pushViewController(std::make_shared<Page>(), false);
        }
        return nav;
    }
    std::shared_ptr<ui::Window> window = ui::Window::create();
};

TEST_F(NavigationControllerTest, GreenOpaquePortraitBar)
{
    auto nav = AppNavigationController::create(std::make_shared<Page>());
    auto& bar = nav->navigationBar();
    EXPECT_EQ(bar.barStyle(), ui::BarStyle::Black);
    // The colour is optional and is read on the next line, so the test has to stop here if there
    // is none.
    ASSERT_TRUE(bar.barTintColor());
    EXPECT_EQ(*bar.barTintColor(), ui::Color::hex(0x00d186));
    EXPECT_FALSE(bar.isTranslucent());
    EXPECT_TRUE(nav->canPush());
    EXPECT_FALSE(nav->isPushing());
    EXPECT_FALSE(nav->shouldAutorotate());
    EXPECT_EQ(nav->supportedInterfaceOrientations(), 2u);
}

TEST_F(NavigationControllerTest, SecondPushWhileOneRunsIsDropped)
{
    auto nav = onScreen(1);
    auto first = std::make_shared<Page>();
    auto second = std::make_shared<Page>();
    nav->pushViewController(first, true);
    EXPECT_TRUE(nav->isPushing());
    EXPECT_FALSE(nav->isInteractivePopEnabled()) << "no swipe back while a page slides in";
    // The second push is dropped, not queued: the stack stays at two pages, and the same page has
    // to be pushed again once the first has arrived.
    nav->pushViewController(second, true);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->topViewController(), first);

    // Half a second is enough for the slide to end, which clears the mark and allows the swipe
    // again.
    advance(0.5);
    EXPECT_FALSE(nav->isPushing());
    EXPECT_TRUE(nav->isInteractivePopEnabled());
    nav->pushViewController(second, true);
    advance(0.5);
    EXPECT_EQ(nav->topViewController(), second);
    EXPECT_FALSE(nav->isPushing());
}

TEST_F(NavigationControllerTest, PushesNeverGetStuck)
{
    // Off screen no page is reported shown; the pushes must still go through.
    auto nav = AppNavigationController::create(std::make_shared<Page>());
    for (int i = 0; i < 3; ++i)
        nav->pushViewController(std::make_shared<Page>(), true);
    EXPECT_EQ(nav->viewControllers().size(), 4u);
    EXPECT_FALSE(nav->isPushing());

    // A refused push (the page is already in the stack) does not block the next one.
    auto shown = onScreen(2);
    // No page will ever be reported as shown for this push, so a mark set for it would stay and
    // block all later ones.
    shown->pushViewController(shown->topViewController(), true);
    EXPECT_FALSE(shown->isPushing());
    auto next = std::make_shared<Page>();
    shown->pushViewController(next, false);
    EXPECT_EQ(shown->topViewController(), next);

    // A push that settles a pop still animating waits for its own page.
    shown->popViewController(true);
    auto after = std::make_shared<Page>();
    shown->pushViewController(after, true);
    // The pop's own end must not clear the mark early, so the controller still counts as pushing
    // until the new page has arrived.
    EXPECT_TRUE(shown->isPushing());
    advance(0.5);
    EXPECT_FALSE(shown->isPushing());
    EXPECT_EQ(shown->topViewController(), after);
}

TEST_F(NavigationControllerTest, SwipeBackNeedsCanPushAndTwoPages)
{
    struct Case {
        int pages;
        bool canPush;
        std::size_t pagesAfter;
    };
    // A single page has nothing to go back to, and canPush false blocks the swipe even with two.
    // With three pages one swipe takes off just the top one, leaving two.
    for (const Case& c : { Case { 1, true, 1 }, Case { 2, false, 2 }, Case { 2, true, 1 }, Case { 3, true, 2 } }) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, canPush " << c.canPush);
        auto nav = onScreen(c.pages);
        nav->setCanPush(c.canPush);
        // The drag starts 5 points from the left edge, because the back gesture begins at the edge
        // of the screen.
        ui::testing::drag(*window, { 5, 300 }, { 300, 300 });
        advance(0.5);
        EXPECT_EQ(nav->viewControllers().size(), c.pagesAfter);
    }
}

TEST_F(NavigationControllerTest, SwipeBackClosesTheKeyboard)
{
    auto nav = onScreen(2);
    auto field = std::make_shared<ui::TextField>(ui::Rect { 100, 100, 100, 30 });
    auto top = nav->topViewController();
    top->view()->addSubview(field);
    // The field must really have the keyboard first, or the check at the end would pass without
    // proving anything.
    ASSERT_TRUE(field->becomeFirstResponder());
    // Asking whether the gesture may begin is what closes the keyboard, so no drag is needed.
    EXPECT_TRUE(nav->gestureRecognizerShouldBegin(nav->interactivePopGestureRecognizer()));
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(NavigationControllerTest, TabStackHidesTheBarFromTheFirstTwoLevels)
{
    auto tabs = std::make_shared<CountingTabBarController>();
    auto nav = BCNavigationController::create(std::make_shared<Page>());
    nav->setBcTabBarController(tabs);
    nav->pushViewController(std::make_shared<Page>(), false);
    nav->pushViewController(std::make_shared<Page>(), false);
    // The requests come from pushes made with one and with two pages on the stack. The one with
    // three pages adds none.
    EXPECT_EQ(tabs->calls, (std::vector<bool> { true, true }));
    nav->pushViewController(std::make_shared<Page>(), false);
    EXPECT_EQ(tabs->calls.size(), 2u) << "a push from the third page leaves the bar alone";
    EXPECT_EQ(nav->viewControllers().size(), 4u);

    auto lone = BCNavigationController::create(std::make_shared<Page>());
    lone->pushViewController(std::make_shared<Page>(), false);
    EXPECT_EQ(lone->viewControllers().size(), 2u) << "a stack outside a tab bar pushes as usual";
}

} // namespace
