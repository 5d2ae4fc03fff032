/*
 * Shows the guide as the window's root page and checks its three pages, their pictures and what
 * the enter button leads to. Every test gets its guide from showGuide(), which also hands it a
 * block that writes two user defaults. Entering runs that block and presents the root page over
 * the guide, and the root page in turn presents the login or the tab bar, depending on whether a
 * login is stored. The tests let time advance after entering and then read the outcome through
 * shownOverRoot().
 */
#include "teacher/pages/guide/GuideViewController.h"
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/root/AppUserHomeController.h"

#include "platform/os/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

#include "../ShellPageTest.h"
#include "support/PictureFit.h"

namespace {

using namespace ui::testing;

// Holds the guide's start-up steps and the two lookups the tests share: the scroll view by its
// tag, and the page at the end of the chain of presentations.
class GuideViewControllerTest : public testing_support::ShellPageTest {
protected:
    std::shared_ptr<GuideViewController> showGuide()
    {
        auto guide = BaseViewController::create<GuideViewController>();
        // What the start-up hands the guide: remember that this version's guide was seen.
        guide->setEnterButtonBlock([this] {
            env().userDefaults().setString("YES", "isFirstEnter");
            env().userDefaults().setString("1.0.0", "VersionName");
        });
        window()->setRootViewController(guide);
        window()->makeKeyAndVisible();
        advance(1);
        return guide;
    }
    std::shared_ptr<ui::ScrollView> pager(GuideViewController& guide)
    {
        return findByTag<ui::ScrollView>(*guide.view(), GuideViewController::kScrollViewTag);
    }
    // What the root page presented over the guide shows.
    std::shared_ptr<ui::ViewController> shownOverRoot(GuideViewController& guide)
    {
        // Two presentations deep: the guide presents the root page, which presents the page the
        // user sees. The result is null if either has not happened.
        auto root = std::dynamic_pointer_cast<AppOpenViewController>(guide.presentedViewController());
        return root ? root->presentedViewController() : nullptr;
    }
};

TEST_F(GuideViewControllerTest, ThreePagesTheLastWithTheEnterButton)
{
    auto guide = showGuide();
    auto scroll = pager(*guide);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->contentSize().width, 3 * 375);
    EXPECT_TRUE(scroll->isPagingEnabled());
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());

    // Only direct children count as pages, so an image view nested deeper, inside the button for
    // instance, is not taken for a fourth.
    auto pages = findAll<ui::ImageView>(*scroll, [&](ui::ImageView& v) { return v.superview() == scroll.get(); });
    ASSERT_EQ(pages.size(), 3u);
    for (auto& page : pages)
        EXPECT_NE(page->image(), nullptr);
    auto buttons = findAll<ui::Button>(*scroll);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0], guide->enterButton());
    EXPECT_EQ(buttons[0]->superview(), pages[2].get());
    // The frame is relative to the third page: x is 187.5 + 3 - 55 = 135.5 and y is 533.6. The
    // button is 110 wide, so its middle lies at 190.5, 3 to the right of the page's middle.
    EXPECT_EQ(buttons[0]->frame(), ui::Rect(375.0 / 2 + 3 - 55, 667.0 * 4 / 5, 110, 40));

    // Paging back and forth makes no second button.
    scroll->setContentOffset({ 750, 0 });
    scroll->setContentOffset({ 0, 0 });
    scroll->setContentOffset({ 750, 0 });
    EXPECT_EQ(findAll<ui::Button>(*scroll).size(), 1u);
}

TEST_F(GuideViewControllerTest, PicturesAreDrawnForWhereTheyShow)
{
    useQtText();
    auto guide = showGuide();
    ASSERT_EQ(guide->guideArray().size(), 3u);
    for (const auto& picture : guide->guideArray()) {
        ASSERT_NE(picture, nullptr);
        // Full screen at scale 2, so nothing is stretched.
        EXPECT_EQ(picture->pixelWidth(), 750);
        EXPECT_EQ(picture->pixelHeight(), 1334);
    }
    // State 0 is the normal state; the highlighted picture must have the same size, or the button
    // would change its look in size when pressed.
    auto enter = guide->enterButton()->backgroundImage(0);
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->size(), (ui::Size { 110, 40 }));
    EXPECT_EQ(guide->enterButton()->backgroundImage(ui::ControlState::Highlighted)->size(), (ui::Size { 110, 40 }));

    // Each page as it shows, for people to look at (test-output/guide_page_N.png).
    auto scroll = pager(*guide);
    for (int page = 0; page < 3; ++page) {
        // Offsets 0, 375 and 750, one screen width for each page.
        scroll->setContentOffset({ 375.0 * page, 0 });
        advance(0.5);
        EXPECT_FALSE(renderPng(*window(), "guide_page_" + std::to_string(page + 1)).empty());
    }
    // The loop has left the third page showing, so the outline is compared in that position.
    EXPECT_TRUE(matchesGolden(outline(*window()), "guide_pages"));
    EXPECT_TRUE(picturesShownLarger(*window()).empty());
}

TEST_F(GuideViewControllerTest, EnterBringsTheRootPageAndRecordsTheVersion)
{
    auto guide = showGuide();
    // Showing the guide must record nothing; the defaults are written only when the user enters.
    EXPECT_FALSE(env().userDefaults().stringForKey("isFirstEnter"));
    // While the guide shows, a login change has no root page to act on.
    UserInfo::sendUserStatusChangedNotify();
    EXPECT_EQ(guide->presentedViewController(), nullptr);

    // The button sits on the third page, at 2 x 375, which is brought into the window before the
    // tap.
    pager(*guide)->setContentOffset({ 750, 0 });
    ASSERT_TRUE(tap(*guide->enterButton()));
    advance(1);
    EXPECT_EQ(env().userDefaults().stringForKey("isFirstEnter"), "YES");
    EXPECT_EQ(env().userDefaults().stringForKey("VersionName"), "1.0.0");
    // With no stored login the root page presents a navigation controller with the login page on
    // top.
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(shownOverRoot(*guide));
    ASSERT_NE(nav, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<HomeLoginViewController>(nav->topViewController()), nullptr);
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
}

TEST_F(GuideViewControllerTest, EnterWithAStoredLoginGoesStraightToTheTabBar)
{
    // Stored before the guide is shown, so the login is already there when the root page decides
    // what to present.
    storeLogin("12");
    auto guide = showGuide();
    // Calls the button's handler directly, without paging or tapping, since only the page that
    // follows matters here.
    guide->handleEnterButton();
    advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<AppUserHomeController>(shownOverRoot(*guide)), nullptr);
}

} // namespace
