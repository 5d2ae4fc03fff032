/*
 * Runs a tab bar controller with real pages, taps and layout passes in a window of 375 by 667
 * points. A tap goes from the bar to the didSelectTabAtIndex hook, and the hook decides whether
 * setSelectedIndex then swaps the content view and moves the highlight. Each item with a page
 * class owns a navigation stack that stays alive while other tabs are shown. Pushing on a stack
 * hides the bar, and the root page asks for it again when it reappears. Items and badges may be
 * set before the view exists and must show up once it loads.
 */
#include "kit/controller/BCNavigationController.h"
#include "kit/controller/BCTabBar.h"
#include "kit/controller/BCTabBarBadge.h"
#include "kit/controller/BCTabBarController.h"
#include "kit/controller/BCTabBarControllerView.h"
#include "kit/controller/BCTabItem.h"
#include "kit/controller/BCTabItemInfo.h"
#include "kit/util/UIImage+ORV.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

namespace {

// A tab root page: counts its appearances and shows the tab bar again each
// time it is about to appear, as the application's tab pages do.
class RootPage : public ui::ViewController {
public:
    void viewWillAppear(bool animated) override
    {
        ui::ViewController::viewWillAppear(animated);
        ++appeared;
        // The page may also sit in no stack or in one of another kind. The cast then gives null
        // and the bar is left alone.
        auto* nav = dynamic_cast<BCNavigationController*>(navigationController());
        if (auto tabs = nav ? nav->bcTabBarController() : nullptr)
            tabs->setTabBarHidden(false, false);
    }
    void viewWillDisappear(bool animated) override
    {
        ui::ViewController::viewWillDisappear(animated);
        ++disappeared;
    }
    int appeared = 0;
    int disappeared = 0;
};

// The course-provider layout: four tabs and a centre button at index 2. Every
// tap but the centre one selects its tab.
class HomeTabs : public BCTabBarController {
public:
    // Kept apart from the constructor because the items need a shared pointer to this controller,
    // which does not exist until make_shared has returned. Call it once the object is owned.
    void build()
    {
        std::shared_ptr<BCTabBarController> self = os::sharedSelf(this);
        auto page = BCTabItemInfo::controllerClass<RootPage>();
        // Turns a short name into a picture path: "tab_icon_mine" becomes
        // "home/tab_icon_mine.png". Each item loads a second picture with "_focus" added to the
        // name.
        auto icon = [](const std::string& name) { return UIImageORV::imageResource("home/" + name + ".png"); };
        auto item = [&](std::optional<std::string> title, const BCTabItemInfo::ControllerClass& cls,
                        const std::string& name) {
            return BCTabItemInfo::createItemTitle(std::move(title), cls, icon(name), icon(name + "_focus"), self);
        };
        setTabItems({ item("消息", page, "tab_icon_message"), item("课程", page, "tab_icon_course"),
            item(std::nullopt, nullptr, "tab_icon_camera"), item("保险", page, "tab_icon_insurance"),
            item("我的", page, "tab_icon_mine") });
    }
    void didSelectTabAtIndex(BCTabBar& bar, unsigned index) override
    {
        // Noted before the filter below, so a tap on the centre button shows up in the list
        // although it selects nothing.
        taps.push_back(index);
        if (selects && index != 2)
            setSelectedIndex(index);
    }
    // When false, the hook just records the taps, which shows that the bar does not change the
    // selection by itself.
    bool selects = true;
    std::vector<unsigned> taps;
};

// Items built in the constructor, before the controller can name itself.
class ConstructedTabs : public BCTabBarController {
public:
    // The items get no owner here. The controller has to fill itself in later, or their stacks
    // would never find the tab bar.
    ConstructedTabs()
    {
        auto page = BCTabItemInfo::controllerClass<RootPage>();
        setTabItems({ BCTabItemInfo::createItemTitle("首页", page, nullptr, nullptr, nullptr),
            BCTabItemInfo::createItemTitle("我", page, nullptr, nullptr, nullptr) });
    }
};

class TabBarControllerTest : public testing_support::EnvironmentTest {
protected:
    // The items are built before the window takes the controller, so they are there when its view
    // loads. The first tab is on screen when this returns.
    std::shared_ptr<HomeTabs> tabsOnScreen(bool selects = true)
    {
        auto tabs = std::make_shared<HomeTabs>();
        tabs->selects = selects;
        tabs->build();
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        return tabs;
    }
    std::shared_ptr<RootPage> rootOf(const std::shared_ptr<HomeTabs>& tabs, unsigned index)
    {
        // Not for index 2: the centre item has no stack, and its null pointer would be followed
        // here. The front of the stack is the root page, however many pages lie above it.
        return std::dynamic_pointer_cast<RootPage>(tabs->tabItems()[index]->navController()->viewControllers().front());
    }
    std::shared_ptr<ui::Window> window = ui::Window::create();
};

TEST_F(TabBarControllerTest, ItemsSetBeforeTheViewShowTheFirstTab)
{
    auto tabs = std::make_shared<HomeTabs>();
    tabs->build();
    // Setting the items must not load the view, yet the first tab already counts as selected.
    EXPECT_FALSE(tabs->isViewLoaded());
    EXPECT_EQ(tabs->selectedIndex(), 0u);

    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    auto& first = tabs->tabItems()[0]->navController();
    EXPECT_EQ(tabs->tabBarView()->contentView(), first->view());
    EXPECT_EQ(rootOf(tabs, 0)->appeared, 1);
    EXPECT_EQ(first->bcTabBarController(), tabs);
    EXPECT_EQ(first->parentViewController(), tabs.get());
    EXPECT_EQ(tabs->tabItems()[2]->navController(), nullptr) << "the centre button has no page";

    auto bar = tabs->tabBar();
    ASSERT_EQ(bar->tabs().size(), 5u);
    // The bar takes the bottom 50 points, from 617 to 667. Its five tabs share the width equally,
    // 375 / 5 = 75 each, so the third starts at 150.
    EXPECT_EQ(bar->frame(), (ui::Rect { 0, 667 - 50, 375, 50 }));
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(bar->tabs()[i]->frame(), (ui::Rect { 75.0 * double(i), 0, 75, 50 }));
    EXPECT_EQ(bar->selectedTab(), bar->tabs()[0]);
    EXPECT_TRUE(bar->tabs()[0]->isSelected());
    EXPECT_EQ(bar->tabs()[0]->currentTitle(), "消息");
    // An item without a title gives an empty text.
    EXPECT_EQ(bar->tabs()[2]->currentTitle(), "");
}

TEST_F(TabBarControllerTest, ItemsBuiltInTheConstructorBelongToTheController)
{
    auto tabs = std::make_shared<ConstructedTabs>();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    auto nav = tabs->tabItems()[1]->navController();
    EXPECT_EQ(nav->bcTabBarController(), tabs);
    EXPECT_EQ(nav->parentViewController(), tabs.get());
    // This stack belongs to the second tab, which is not selected. The bar hides all the same,
    // which shows that the link to the controller works.
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    EXPECT_TRUE(tabs->isTabBarHidden());
}

TEST_F(TabBarControllerTest, AppearanceReachesOnlyTheSelectedStack)
{
    auto tabs = tabsOnScreen();
    auto shown = rootOf(tabs, 0);
    auto other = rootOf(tabs, 1);
    tabs->presentViewController(std::make_shared<ui::ViewController>(), false);
    // The page appeared once when the window was shown. The presented page makes it disappear
    // once, and the dismissal makes it appear a second time. The stack of the other tab must hear
    // of none of this.
    EXPECT_EQ(shown->disappeared, 1);
    tabs->presentedViewController()->dismissViewController(false);
    EXPECT_EQ(shown->appeared, 2);
    EXPECT_EQ(other->appeared, 0);
    EXPECT_EQ(other->disappeared, 0);
}

TEST_F(TabBarControllerTest, BaseHookKeepsTheSelectionOnTap)
{
    auto tabs = tabsOnScreen(false);
    // The tap reaches the hook, but nothing calls setSelectedIndex, so both the index and the
    // highlight stay on the first tab.
    ASSERT_TRUE(ui::testing::tap(*tabs->tabBar()->tabs()[1]));
    EXPECT_EQ(tabs->taps, (std::vector<unsigned> { 1 }));
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_TRUE(tabs->tabBar()->tabs()[0]->isSelected());
    EXPECT_FALSE(tabs->tabBar()->tabs()[1]->isSelected());
}

TEST_F(TabBarControllerTest, SubclassSelectsTappedTabsButNotTheCentre)
{
    auto tabs = tabsOnScreen();
    auto bar = tabs->tabBar();
    ASSERT_TRUE(ui::testing::tap(*bar->tabs()[3]));
    EXPECT_EQ(tabs->selectedIndex(), 3u);
    EXPECT_EQ(tabs->tabBarView()->contentView(), tabs->tabItems()[3]->navController()->view());
    EXPECT_TRUE(bar->tabs()[3]->isSelected());
    EXPECT_FALSE(bar->tabs()[0]->isSelected());
    // Each root page hears of the switch once: the old one leaves and the new one appears.
    EXPECT_EQ(rootOf(tabs, 0)->disappeared, 1);
    EXPECT_EQ(rootOf(tabs, 3)->appeared, 1);

    ASSERT_TRUE(ui::testing::tap(*bar->tabs()[2]));
    EXPECT_EQ(tabs->taps, (std::vector<unsigned> { 3, 2 }));
    EXPECT_EQ(tabs->selectedIndex(), 3u);

    // Index 2 has no page, 5 is the first one past the end and 100 is far beyond. All three are
    // ignored and leave the selection at 3.
    for (unsigned index : { 2u, 5u, 100u }) {
        tabs->setSelectedIndex(index);
        EXPECT_EQ(tabs->selectedIndex(), 3u) << index;
    }
    // Choosing by item follows the same rule as choosing by index.
    tabs->setSelectedTabItemInfo(tabs->tabItems()[2]);
    EXPECT_EQ(tabs->selectedIndex(), 3u);
    EXPECT_TRUE(bar->tabs()[3]->isSelected());
}

TEST_F(TabBarControllerTest, EachTabKeepsItsStack)
{
    auto tabs = tabsOnScreen();
    auto nav = tabs->tabItems()[0]->navController();
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    tabs->setSelectedIndex(1);
    tabs->setSelectedIndex(0);
    // The pushed page is still there after switching away and back, because the tab shows the same
    // stack again instead of building a new one.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(tabs->tabBarView()->contentView(), nav->view());
}

TEST_F(TabBarControllerTest, Badges)
{
    auto tabs = tabsOnScreen();
    auto tab = tabs->tabBar()->tabs()[4];
    struct Case {
        const char* text;
        double width;
        const char* shown;
    };
    // Spaces at the ends are cut off before the length is judged, so " 12 " counts as two
    // characters and fits. Three characters become "N". An empty text and "0" still make a badge,
    // but with width 0, so nothing is seen although the label holds the "0".
    for (const Case& c : { Case { "1", 10, "1" }, Case { " 12 ", 10, "12" }, Case { "123", 10, "N" },
             Case { "", 0, "" }, Case { "0", 0, "0" } }) {
        SCOPED_TRACE(c.text);
        tabs->setBadgeNumber(c.text, 4);
        ASSERT_TRUE(tab->badge());
        EXPECT_EQ(tab->badge()->frame().width(), c.width);
        EXPECT_EQ(tab->badge()->label()->text(), c.shown);
        EXPECT_EQ(ui::testing::findAll<BCTabBarBadge>(*tab).size(), 1u) << "a new badge replaces the old one";
    }
    // The loop ended with a badge of width 0, so a visible one is set again before its place is
    // checked. The left edge is 37.5 + 12.5 - 5 = 45.
    tabs->setBadgeNumber("1", 4);
    // The icon is 25 points wide: the badge sits at its right top.
    EXPECT_EQ(tab->badge()->frame().origin, (ui::Point { 75.0 / 2 + 25.0 / 2 - 5, 2 }));

    // With five tabs the last index is 4, so both calls are out of range and must not put a badge
    // anywhere else.
    tabs->setBadgeNumber("1", 5);
    tabs->setBadgeNumber("1", 99);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(tabs->tabBar()->tabs()[i]->badge(), nullptr);
}

TEST_F(TabBarControllerTest, BadgeSetBeforeTheViewShowsOnceItLoads)
{
    auto tabs = std::make_shared<HomeTabs>();
    tabs->build();
    // There is no bar to draw on yet, so the controller has to keep the number until its view
    // loads.
    tabs->setBadgeNumber("1", 1);
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    auto badge = tabs->tabBar()->tabs()[1]->badge();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->frame().width(), 10);
}

TEST_F(TabBarControllerTest, HidingTheBarGivesTheContentTheWholeView)
{
    auto tabs = tabsOnScreen();
    auto content = tabs->tabBarView()->contentView();
    // Marks the view first, because layoutIfNeeded does nothing on a view that has no layout
    // pending. It shows whether a later layout pass would undo the frames that were set.
    auto relayout = [&] {
        tabs->tabBarView()->setNeedsLayout();
        tabs->tabBarView()->layoutIfNeeded();
    };
    tabs->setTabBarHidden(true, false);
    EXPECT_TRUE(tabs->isTabBarHidden());
    // Hidden means moved down: the bar starts at 667, right below the screen, and keeps its place
    // in the view.
    EXPECT_EQ(tabs->tabBar()->frame().y(), 667);
    EXPECT_EQ(content->frame(), (ui::Rect { 0, 0, 375, 667 }));
    relayout();
    EXPECT_EQ(content->frame(), (ui::Rect { 0, 0, 375, 667 }));

    tabs->setTabBarHidden(false, true);
    EXPECT_FALSE(tabs->isTabBarHidden());
    // The frames have their final values at once, although the bar is still sliding in. The same
    // check after 0.6 seconds shows that the end of the animation does not change them.
    EXPECT_EQ(tabs->tabBar()->frame().y(), 667 - 50);
    EXPECT_EQ(content->frame(), (ui::Rect { 0, 0, 375, 667 - 50 }));
    advance(0.6);
    relayout();
    EXPECT_EQ(content->frame(), (ui::Rect { 0, 0, 375, 667 - 50 })) << "layout keeps the content above the bar";

    tabs->setSelectedIndex(1);
    runUntilIdle();
    // The content view is fetched again, because the local variable still holds the view of the
    // first tab.
    EXPECT_EQ(tabs->tabBarView()->contentView()->frame(), (ui::Rect { 0, 0, 375, 667 - 50 }));
}

TEST_F(TabBarControllerTest, BarHidesWhilePushedAndReturnsOnPop)
{
    auto tabs = tabsOnScreen();
    auto nav = tabs->tabItems()[0]->navController();
    nav->pushViewController(std::make_shared<ui::ViewController>(), true);
    advance(0.5);
    EXPECT_TRUE(tabs->isTabBarHidden());
    nav->pushViewController(std::make_shared<ui::ViewController>(), true);
    advance(0.5);
    // The second push starts with the bar already hidden and must not bring it back.
    EXPECT_TRUE(tabs->isTabBarHidden());
    nav->popToRootViewController(true);
    advance(0.5);
    // The root page asks for the bar in viewWillAppear, so going back two pages in one step is
    // enough to show it again.
    EXPECT_FALSE(tabs->isTabBarHidden());
    EXPECT_EQ(tabs->tabBar()->frame().y(), 667 - 50);
}

TEST_F(TabBarControllerTest, Gallery)
{
    ui::testing::useQtText();
    auto tabs = tabsOnScreen();
    tabs->setBadgeNumber("1", 0);
    auto path = ui::testing::renderPng(*tabs->tabBar(), "tabbar");
    EXPECT_FALSE(path.empty());
    // The outline is compared with a stored one, while the loop below looks at the drawn pixels. A
    // picture that failed to draw could slip through the first check alone.
    EXPECT_TRUE(ui::testing::matchesGolden(ui::testing::outline(*tabs->tabBar()), "tabbar"));
    // Every item shows its icon and title; the first its badge too.
    auto shot = ui::testing::snapshot(*tabs->tabBar());
    // The picture is read in the loop, so the test has to stop here if there is none.
    ASSERT_TRUE(shot);
    const int items = int(tabs->tabItems().size());
    const double width = tabs->tabBar()->bounds().width() / items;
    for (int i = 0; i < items; ++i) {
        // The colour just inside the top left corner of the item serves as its background. For
        // item 2 that is x 2 x 75 + 1 = 151, y 1, and nothing may be drawn at that spot.
        auto background = shot->colorAt(int(i * width) + 1, 1);
        // An item that drew nothing would have no ink against its own background. The centre one
        // has no title and must pass this with its icon alone.
        EXPECT_GT(ui::testing::inkIn(*shot, { i * width, 0, width, 50 }, background), 150) << i;
    }
}

} // namespace
