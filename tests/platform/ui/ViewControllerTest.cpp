/*
 * Checks how view controllers load, appear and leave in windows, navigation stacks, presentations
 * and tabs, and how the application's status bar and background state follow. Pages write their
 * appearance calls into one log shared through the fixture, so the order between pages can be
 * compared as a single list. show() empties that log once the root is on screen, and takeLog()
 * empties it on each read, so an expectation covers only the calls since the last one. Animated
 * changes need advance() to move the clock before their closing calls arrive.
 */
#include "platform/ui/ViewController.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A page that writes its appearance calls into a shared log as "A+will" etc.
class Page : public ui::ViewController {
public:
    Page(std::string name, std::shared_ptr<Log> log)
        : name_(std::move(name))
        , log_(std::move(log))
    {
        // The title is the name, so tests can find a page's tab button, read the bar's title or
        // match a delegate's entry by the same letter.
        setTitle(name_);
    }
    std::string className() const override { return "Page"; }
    int loads = 0;

    void viewWillAppear(bool) override { log_->push_back(name_ + "+will"); }
    void viewDidAppear(bool) override { log_->push_back(name_ + "+did"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + "-will"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + "-did"); }

protected:
    void viewDidLoad() override { ++loads; }

private:
    std::string name_;
    std::shared_ptr<Log> log_;
};

class ViewControllerTest : public testing_support::EnvironmentTest {
protected:
    std::shared_ptr<Page> page(const std::string& name) { return std::make_shared<Page>(name, log_); }

    // Puts `root` in a visible key window and forgets the calls that made it appear.
    void show(std::shared_ptr<ui::ViewController> root)
    {
        // Held in a member so the window outlives this call. Calling show() again in the same test
        // puts a new window in its place.
        window_ = ui::Window::create();
        window_->setRootViewController(std::move(root));
        window_->makeKeyAndVisible();
        log_->clear();
    }
    Log takeLog()
    {
        Log out = *log_;
        log_->clear();
        return out;
    }

    // Pages keep their own pointer to this list, so it must be emptied in place. Putting a new Log
    // here would leave existing pages writing to the old one.
    std::shared_ptr<Log> log_ = std::make_shared<Log>();
    std::shared_ptr<ui::Window> window_;
};

TEST_F(ViewControllerTest, ViewLoadsOnceOnFirstUse)
{
    auto a = page("A");
    EXPECT_FALSE(a->isViewLoaded());
    auto* first = a->view().get();
    EXPECT_EQ(a->view().get(), first);
    // Two calls to view() gave the same object and one load, so later calls do not build the view
    // again.
    EXPECT_EQ(a->loads, 1);
    EXPECT_EQ(a->view()->frame(), ui::Screen::bounds());
    EXPECT_EQ(a->view()->nextResponder(), a.get());
}

TEST_F(ViewControllerTest, WindowShowsRootAndReplacesIt)
{
    auto a = page("A");
    show(a);
    EXPECT_TRUE(window_->isKeyWindow());
    EXPECT_EQ(a->view()->window(), window_.get());
    EXPECT_EQ(a->appearanceState(), ui::ViewController::AppearanceState::Appeared);

    auto b = page("B");
    window_->setRootViewController(b);
    // Replacing a root runs one page after the other: A is wholly gone before B starts to appear.
    // A push differs, as there both pages get their "will" call before either gets "did".
    EXPECT_EQ(takeLog(), (Log { "A-will", "A-did", "B+will", "B+did" }));
    EXPECT_EQ(a->view()->superview(), nullptr);

    window_->setVisible(false);
    // Hiding the window sends the same leaving calls as replacing the root, and also takes the
    // window off the application's list.
    EXPECT_EQ(takeLog(), (Log { "B-will", "B-did" }));
    EXPECT_TRUE(ui::Application::shared().windows().empty());
}

TEST_F(ViewControllerTest, PushAndPopCallAppearanceOnceInOrder)
{
    struct Case {
        bool animated;
    };
    // Each round builds fresh pages and a fresh window, and the same order has to come out with
    // and without animation.
    for (Case c : { Case { false }, Case { true } }) {
        SCOPED_TRACE(c.animated);
        auto a = page("A");
        auto nav = ui::NavigationController::create(a);
        show(nav);
        auto b = page("B");
        nav->pushViewController(b, c.animated);
        EXPECT_EQ(nav->viewControllers().size(), 2u);
        EXPECT_EQ(b->navigationController(), nav.get());
        advance(1);
        EXPECT_EQ(takeLog(), (Log { "A-will", "B+will", "A-did", "B+did" }));
        EXPECT_EQ(a->view()->superview(), nullptr);

        auto popped = nav->popViewController(c.animated);
        EXPECT_EQ(popped, b);
        advance(1);
        EXPECT_EQ(takeLog(), (Log { "B-will", "A+will", "B-did", "A+did" }));
        EXPECT_EQ(b->parentViewController(), nullptr);
        EXPECT_EQ(nav->popViewController(false), nullptr) << "the root stays";
    }
}

TEST_F(ViewControllerTest, AnimatedPushCompletesAfterTheAnimation)
{
    auto a = page("A");
    auto nav = ui::NavigationController::create(a);
    show(nav);
    nav->pushViewController(page("B"), true);
    EXPECT_EQ(takeLog(), (Log { "A-will", "B+will" }));
    EXPECT_TRUE(nav->isTransitioning());
    // The two steps close in on the end of the animation: nothing at 0.29 seconds, all done at
    // 0.31.
    advance(0.29);
    EXPECT_TRUE(takeLog().empty());
    advance(0.02);
    EXPECT_EQ(takeLog(), (Log { "A-did", "B+did" }));
}

TEST_F(ViewControllerTest, PushDuringAPushAnimationStillLands)
{
    auto a = page("A");
    auto nav = ui::NavigationController::create(a);
    show(nav);
    auto b = page("B"), c = page("C");
    nav->pushViewController(b, true);
    advance(0.1);
    // Only 0.1 seconds have passed, so B is still sliding in. The log below must show B's push
    // finished in full, "A-did" and "B+did", before "B-will" opens the next one; the calls of the
    // two pushes never mix.
    nav->pushViewController(c, true);
    advance(1);
    ASSERT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(nav->topViewController(), c);
    EXPECT_EQ(takeLog(), (Log { "A-will", "B+will", "A-did", "B+did", "B-will", "C+will", "B-did", "C+did" }));
    EXPECT_EQ(c->view()->superview(), nav->view().get());
    EXPECT_EQ(b->view()->superview(), nullptr);
    EXPECT_EQ(nav->navigationBar().titleLabel()->text(), "C");
}

TEST_F(ViewControllerTest, PopToAndSetStack)
{
    auto a = page("A"), b = page("B"), c = page("C");
    auto nav = ui::NavigationController::create(a);
    show(nav);
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    takeLog();

    auto popped = nav->popToRootViewController(false);
    // The popped pages come back in stack order, bottom first, not in the order they would leave
    // one by one.
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ui::ViewController>> { b, c }));
    EXPECT_EQ(takeLog(), (Log { "C-will", "A+will", "C-did", "A+did" })) << "B never shows";
    EXPECT_TRUE(nav->popToViewController(c.get(), false).empty()) << "not in the stack";

    // The top page changes from A to B, so the pages hear the same four calls as for a push.
    nav->setViewControllers({ a, b }, false);
    EXPECT_EQ(takeLog(), (Log { "A-will", "B+will", "A-did", "B+did" }));
    // B stays on top and only the page below it changes. A was out of sight already, so it loses
    // its parent without hearing any appearance call.
    nav->setViewControllers({ c, b }, false);
    EXPECT_TRUE(takeLog().empty()) << "same top page";
    EXPECT_EQ(a->parentViewController(), nullptr);
    EXPECT_EQ(nav->viewControllers().front(), c);
}

// Writes into the same log as the pages, which is what lets a test see where the delegate's calls
// fall among theirs.
class DelegateLog : public ui::NavigationControllerDelegate {
public:
    explicit DelegateLog(std::shared_ptr<Log> log)
        : log_(std::move(log))
    {
    }
    void willShowViewController(ui::NavigationController&, ui::ViewController& vc, bool) override
    {
        log_->push_back("willShow " + vc.title());
    }
    void didShowViewController(ui::NavigationController&, ui::ViewController& vc, bool) override
    {
        log_->push_back("didShow " + vc.title());
    }

private:
    std::shared_ptr<Log> log_;
};

TEST_F(ViewControllerTest, DelegateHearsEachShow)
{
    auto nav = ui::NavigationController::create(page("A"));
    show(nav);
    auto delegate = std::make_shared<DelegateLog>(log_);
    nav->setDelegate(delegate);
    nav->pushViewController(page("B"), true);
    advance(1);
    // The delegate hears willShow after both pages' "will" calls and didShow after both "did"
    // calls, so the pages are always told first.
    EXPECT_EQ(takeLog(), (Log { "A-will", "B+will", "willShow B", "A-did", "B+did", "didShow B" }));
}

TEST_F(ViewControllerTest, NavigationBarShowsItemsAndGoesBack)
{
    auto a = page("A"), b = page("B");
    auto nav = ui::NavigationController::create(a);
    show(nav);
    int taps = 0;
    auto right = ui::BarButtonItem::withTitle("Save", [&](ui::BarButtonItem&) { ++taps; });
    b->navigationItem().setRightBarButtonItem(right);
    auto custom = ui::Button::create(ui::ButtonType::Custom, { 0, 0, 30, 30 });
    b->navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(custom));
    nav->pushViewController(b, false);

    auto& bar = nav->navigationBar();
    EXPECT_EQ(bar.frame(), ui::Rect(0, 20, 375, 44));
    EXPECT_EQ(bar.titleLabel()->text(), "B");
    ASSERT_EQ(bar.leftViews().size(), 1u);
    EXPECT_EQ(bar.leftViews()[0], custom);
    EXPECT_EQ(bar.backButton(), nullptr) << "a left item replaces the back button";
    auto save = ui::testing::find<ui::Button>(bar, "Save");
    ASSERT_TRUE(save);
    EXPECT_TRUE(ui::testing::tap(*save));
    EXPECT_EQ(taps, 1);
    right->setEnabled(false);
    // The button is enabled by hand first, so that finding it disabled afterwards can only come
    // from the bar item that wraps it.
    custom->setEnabled(true);
    b->navigationItem().leftBarButtonItem()->setEnabled(false);
    EXPECT_FALSE(custom->isEnabled());
    // Looked up again, so the check holds whether the bar updates its button or builds a new one.
    save = ui::testing::find<ui::Button>(bar, "Save");
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled());
    ui::testing::tap(*save);
    EXPECT_EQ(taps, 1);

    // With the left item gone the back button returns without another push, and tapping it pops B.
    b->navigationItem().setLeftBarButtonItem(nullptr);
    ASSERT_TRUE(bar.backButton());
    EXPECT_TRUE(ui::testing::tap(*bar.backButton()));
    advance(1);
    EXPECT_EQ(nav->topViewController(), a);
}

TEST_F(ViewControllerTest, BarHiddenAndTranslucencyDecideTheContentFrame)
{
    auto a = page("A");
    auto nav = ui::NavigationController::create(a);
    show(nav);
    EXPECT_EQ(a->view()->frame(), ui::Rect(0, 0, 375, 667)) << "under a translucent bar";
    // Translucency is what this test is about: the bar is switched by hand.
    nav->navigationBar().setTranslucent(false);
    // The bar starts at 20 and is 44 high, so content begins at 64 and 667 - 64 = 603 is left.
    EXPECT_EQ(nav->contentFrame(), ui::Rect(0, 64, 375, 603));
    EXPECT_EQ(a->view()->frame(), ui::Rect(0, 64, 375, 603)) << "the shown page moves with the bar";
    nav->setNavigationBarHidden(true, true);
    EXPECT_TRUE(nav->navigationBar().isHidden());
    // The bar is still opaque here, but once hidden it takes no room. The frame is checked without
    // advancing the clock, so it has to be right at once even though the change was asked for with
    // animation.
    EXPECT_EQ(a->view()->frame(), ui::Rect(0, 0, 375, 667));
}

// A page that shows under a clear bar and gives it back opaque as it leaves
// (the home grid does): the page pushed over it is placed before the bar
// turns opaque, and still ends up below the bar.
class ClearBarPage : public ui::ViewController {
public:
    void viewWillAppear(bool animated) override
    {
        ui::ViewController::viewWillAppear(animated);
        // Outside a navigation stack there is no bar to change, hence the null check here and in
        // viewWillDisappear.
        if (auto* nav = navigationController())
            nav->navigationBar().setTranslucent(true);
    }
    void viewWillDisappear(bool animated) override
    {
        ui::ViewController::viewWillDisappear(animated);
        if (auto* nav = navigationController())
            nav->navigationBar().setTranslucent(false);
    }
};

TEST_F(ViewControllerTest, PageOverAClearBarPageLiesBelowTheBarItLeavesOpaque)
{
    auto home = std::make_shared<ClearBarPage>();
    auto nav = ui::NavigationController::create(home);
    show(nav);
    EXPECT_EQ(home->view()->frame(), ui::Rect(0, 0, 375, 667));
    // The pop that ends each round makes home turn the bar clear again, so the animated round
    // starts from the same state as the plain one.
    for (bool animated : { false, true }) {
        auto pushed = page("B");
        nav->pushViewController(pushed, animated);
        advance(1);
        EXPECT_FALSE(nav->navigationBar().isTranslucent());
        EXPECT_EQ(pushed->view()->frame(), ui::Rect(0, 64, 375, 603)) << "animated " << animated;
        nav->popViewController(animated);
        advance(1);
        EXPECT_EQ(home->view()->frame(), ui::Rect(0, 0, 375, 667)) << "animated " << animated;
    }
}

TEST_F(ViewControllerTest, SwipeFromTheLeftEdgePops)
{
    auto a = page("A");
    auto nav = ui::NavigationController::create(a);
    show(nav);
    nav->pushViewController(page("B"), false);
    // The three drags differ in one condition at a time: this one starts in the middle of the
    // screen, the next starts at the edge with the gesture switched off, and the last repeats it
    // switched on.
    ui::testing::drag(*window_, { 200, 300 }, { 350, 300 });
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "not from the edge";
    nav->setInteractivePopEnabled(false);
    ui::testing::drag(*window_, { 5, 300 }, { 300, 300 });
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "switched off";
    nav->setInteractivePopEnabled(true);
    ui::testing::drag(*window_, { 5, 300 }, { 300, 300 });
    advance(1);
    EXPECT_EQ(nav->topViewController(), a);
}

TEST_F(ViewControllerTest, PresentAndDismissCallAppearanceAndCompletion)
{
    auto a = page("A");
    show(a);
    auto b = page("B");
    int presented = 0, dismissed = 0;
    a->presentViewController(b, true, [&] { ++presented; });
    EXPECT_TRUE(b->isBeingPresented());
    EXPECT_EQ(presented, 0);
    advance(1);
    EXPECT_EQ(presented, 1);
    // Unlike a push, the arriving page gets its "did" call before the page it covers. Dismissing
    // turns this round: B is told it has gone before A is told it is back. In both cases "B+did"
    // or "B-did" comes before A's closing call.
    EXPECT_EQ(takeLog(), (Log { "A-will", "B+will", "B+did", "A-did" }));
    EXPECT_EQ(b->presentingViewController(), a.get());
    EXPECT_EQ(window_->frontViewController(), b);
    EXPECT_EQ(b->view()->window(), window_.get());

    b->dismissViewController(true, [&] { ++dismissed; });
    advance(1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(takeLog(), (Log { "B-will", "A+will", "B-did", "A+did" }));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->view()->superview(), nullptr);

    // B is presented by nobody now, so the call is dropped whole: not even its completion runs,
    // and the count stays at 1.
    b->dismissViewController(false, [&] { ++dismissed; });
    advance(1);
    EXPECT_EQ(dismissed, 1) << "no longer presented: nothing happens";
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(ViewControllerTest, PresentWhilePresentingDoesNothing)
{
    auto a = page("A");
    show(a);
    a->presentViewController(page("B"), false);
    auto c = page("C");
    a->presentViewController(c, false);
    EXPECT_EQ(c->presentingViewController(), nullptr);
    // The refused page is not touched at all; even its view is never loaded.
    EXPECT_FALSE(c->isViewLoaded());
    page("D")->presentViewController(page("E"), false); // not in a window
}

TEST_F(ViewControllerTest, DismissingThePresenterRemovesTheWholeChain)
{
    auto a = page("A"), b = page("B"), c = page("C");
    show(a);
    a->presentViewController(b, false);
    b->presentViewController(c, false);
    takeLog();
    // Only C was in view, so B leaves the chain without an appearance call and A comes back
    // directly from C.
    a->dismissViewController(false);
    EXPECT_EQ(takeLog(), (Log { "C-will", "A+will", "C-did", "A+did" }));
    EXPECT_EQ(b->view()->superview(), nullptr);
    EXPECT_EQ(c->view()->superview(), nullptr);
    EXPECT_EQ(window_->frontViewController(), a);
}

TEST_F(ViewControllerTest, DismissDuringThePresentAnimationSettlesItFirst)
{
    auto a = page("A"), b = page("B");
    show(a);
    int presented = 0;
    a->presentViewController(b, true, [&] { ++presented; });
    // No time has passed since the presentation began. It is brought to its end first, with its
    // completion run once and all four of its calls logged, and only then do the calls of the
    // dismissal follow.
    a->dismissViewController(true);
    advance(1);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(takeLog(), (Log { "A-will", "B+will", "B+did", "A-did", "B-will", "A+will", "B-did", "A+did" }));
}

TEST_F(ViewControllerTest, PagesInsideAPresentedNavigationStackDismissIt)
{
    auto a = page("A"), b = page("B");
    show(a);
    auto nav = ui::NavigationController::create(b);
    a->presentViewController(nav, false);
    // The navigation controller is what gets presented, and it writes no log. The entries are B's,
    // passed on by the stack that holds it.
    EXPECT_EQ(takeLog(), (Log { "A-will", "B+will", "B+did", "A-did" }));
    // B was not presented itself; the answer is found through the navigation controller around it.
    // Dismissing from B works the same way and takes the whole stack down.
    EXPECT_EQ(b->presentingViewController(), a.get());
    b->dismissViewController(false);
    EXPECT_EQ(takeLog(), (Log { "B-will", "A+will", "B-did", "A+did" }));
}

TEST_F(ViewControllerTest, TabSwitchesAppearOnlyTheSelectedPage)
{
    auto a = page("A"), b = page("B");
    auto nav = ui::NavigationController::create(b);
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({ a, nav });
    // The window is set up by hand because show() would empty the log, and the first appearance is
    // what is checked here: only the selected tab's page hears anything.
    window_ = ui::Window::create();
    window_->setRootViewController(tabs);
    window_->makeKeyAndVisible();
    EXPECT_EQ(takeLog(), (Log { "A+will", "A+did" }));

    tabs->setSelectedIndex(1);
    EXPECT_EQ(takeLog(), (Log { "A-will", "B+will", "A-did", "B+did" }));
    // Selecting the current tab again, or an index past the two there are, changes nothing and
    // logs nothing.
    tabs->setSelectedIndex(1);
    tabs->setSelectedIndex(7);
    EXPECT_TRUE(takeLog().empty());
    // B sits in a navigation controller inside the tab controller, so the lookup has to climb two
    // levels.
    EXPECT_EQ(b->tabBarController(), tabs.get());

    auto tab = ui::testing::find<ui::Button>(tabs->tabBar(), "A");
    ASSERT_TRUE(tab);
    EXPECT_TRUE(ui::testing::tap(*tab));
    EXPECT_EQ(takeLog(), (Log { "B-will", "A+will", "B-did", "A+did" }));
    EXPECT_EQ(tabs->selectedIndex(), 0);
}

TEST_F(ViewControllerTest, ChildrenHearTheirParentsAppearance)
{
    auto parent = page("P"), child = page("C");
    parent->addChildViewController(child);
    // The child's view goes in between the two containment calls: the child is adopted first, its
    // view is added, and then it is told that the move is done.
    parent->view()->addSubview(child->view());
    child->didMoveToParentViewController(parent.get());
    auto loose = page("L");
    parent->addChildViewController(loose); // its view is not shown
    show(parent);
    auto nav = ui::NavigationController::create(page("X"));
    window_->setRootViewController(nav);
    // Within each phase the parent hears the call before its child, and both are gone before X
    // starts. L is missing because its view was never put under the parent's, though it is a child
    // too.
    EXPECT_EQ(takeLog(), (Log { "P-will", "C-will", "P-did", "C-did", "X+will", "X+did" }));
}

class StyledPage : public Page {
public:
    using Page::Page;
    std::optional<ui::StatusBarStyle> preferredStatusBarStyle() const override
    {
        return ui::StatusBarStyle::LightContent;
    }
};

TEST_F(ViewControllerTest, StatusBarFollowsTheFrontPage)
{
    auto nav = ui::NavigationController::create(page("A"));
    show(nav);
    auto& app = ui::Application::shared();
    EXPECT_EQ(app.statusBarStyle(), ui::StatusBarStyle::Default);
    nav->pushViewController(std::make_shared<StyledPage>("S", log_), false);
    // The pushed page sets the style although the window's root is the navigation controller, so
    // the question is passed on to the page on top.
    EXPECT_EQ(app.statusBarStyle(), ui::StatusBarStyle::LightContent);
    EXPECT_EQ(app.statusBarFrame(), ui::Rect(0, 0, 375, 20));
    app.setStatusBarHidden(true);
    // The frame was 20 high a moment ago; hiding the bar makes it empty, so code that lays out by
    // it gets no height to leave free.
    EXPECT_TRUE(app.statusBarFrame().isEmpty());
}

} // namespace

namespace {

TEST_F(ViewControllerTest, OverFullScreenLeavesThePresenterAppeared)
{
    auto a = page("A");
    show(a);
    auto b = page("B");
    b->setModalPresentationStyle(ui::ViewController::ModalPresentationStyle::OverFullScreen);
    a->presentViewController(b, true);
    advance(1);
    // With this style the presenter hears nothing on the way in or out, where a presentation with
    // the default style logs "A-will" and "A-did". Code in a page's disappearance calls therefore
    // does not run under such a page.
    EXPECT_EQ(takeLog(), (Log { "B+will", "B+did" }));
    EXPECT_EQ(a->view()->superview(), window_.get()) << "the page underneath stays on screen";
    b->dismissViewController(true);
    advance(1);
    EXPECT_EQ(takeLog(), (Log { "B-will", "B-did" }));
    EXPECT_EQ(b->view()->superview(), nullptr);
}

TEST_F(ViewControllerTest, LeavingTheScreenAndComingBackPostOnceAMove)
{
    std::vector<std::string> heard;
    auto& centre = env().notificationCenter();
    std::vector<os::NotificationCenter::Token> tokens;
    for (const char* name :
        { ui::Application::kDidEnterBackgroundNotification, ui::Application::kWillEnterForegroundNotification })
        tokens.push_back(
            centre.addObserver(name, nullptr, [&heard, name](const os::Notification&) { heard.push_back(name); }));
    // The name is captured by value because the loop variable is gone by the time a notification
    // arrives. The list is captured by reference and is declared before the tokens, so it outlives
    // them.
    auto& app = ui::Application::shared();
    app.willEnterForeground(); // already in front: nothing
    app.didEnterBackground();
    // A repeated call posts nothing, since only a real change of state is announced: the four
    // calls in this test leave two entries.
    app.didEnterBackground();
    EXPECT_TRUE(app.isInBackground());
    app.willEnterForeground();
    EXPECT_FALSE(app.isInBackground());
    // The names are spelled out here instead of using the constants, so a change to a constant's
    // value would fail the test.
    EXPECT_EQ(heard,
        (std::vector<std::string> {
            "UIApplicationDidEnterBackgroundNotification", "UIApplicationWillEnterForegroundNotification" }));
}

} // namespace
