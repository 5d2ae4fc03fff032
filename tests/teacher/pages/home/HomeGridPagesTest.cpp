// Pages opened from the home grid as a teacher taps them in the app: the
// home page shows under a clear bar, and each page pushed over it must lie
// below the bar it leaves opaque, where its top can be read and tapped.

#include "teacher/pages/home/IndexGridCell.h"
#include "teacher/pages/home/IndexGridView.h"
#include "teacher/pages/home/IndexViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

using namespace ui::testing;

class HomeGridPagesTest : public testing_support::PageTest {
protected:
    HomeGridPagesTest()
    {
        useStandin();
        signIn(testing_support::demo::kTeacherWangPhone);
    }

    // The window frame of `view`.
    ui::Rect onScreen(ui::View& view) { return view.convertRectTo(view.bounds(), window().get()); }
};

TEST_F(HomeGridPagesTest, EveryPagePushedFromTheGridLiesBelowTheBar)
{
    auto nav = navigation();
    auto home = std::dynamic_pointer_cast<IndexViewController>(nav->topViewController());
    ASSERT_NE(home, nullptr) << "a teacher's first tab is the home grid";
    // The tiles are read below, so the home page's data has to be in first.
    ASSERT_TRUE(waitFor([&] { return home->lastLoadDataSuccess(); }));
    auto& bar = nav->navigationBar();
    EXPECT_TRUE(bar.isTranslucent());
    EXPECT_EQ(onScreen(*home->view()).minY(), 0) << "the carousel runs under the clear bar";

    // Titles are collected up front and each cell is looked up again by title in the loop, so no
    // cell is held while pages come and go.
    std::vector<std::string> titles;
    home->gridView()->layoutIfNeeded();
    for (const auto& cell : findAll<IndexGridCell>(*home->gridView()))
        titles.push_back(cell->titleLabel().text());
    // A lower bound, with a few titles checked by name: the loop takes whatever tiles the grid
    // has.
    ASSERT_GE(titles.size(), 9u);
    for (const auto& title : { "学生档案", "周计划", "校园食谱", "课件", "我的积分" })
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;

    for (const auto& title : titles) {
        auto cell
            = find<IndexGridCell>(*home->gridView(), [&](IndexGridCell& c) { return c.titleLabel().text() == title; });
        ASSERT_NE(cell, nullptr) << title;
        ASSERT_TRUE(tap(*cell)) << title;
        settle();
        advance(kAnimationSeconds);
        auto page = nav->topViewController();
        // Recorded as a failure without ending the test, so the remaining tiles are still tried.
        // Nothing was pushed, so there is nothing to pop.
        if (page == home) {
            ADD_FAILURE() << title << " pushed no page";
            continue;
        }
        EXPECT_FALSE(bar.isTranslucent()) << title;
        EXPECT_FALSE(bar.isHidden()) << title;
        // The bar ends at 64, and the page must fill the rest of the window from there to 667.
        const double below = onScreen(bar).maxY();
        EXPECT_EQ(below, 64) << title;
        auto frame = onScreen(*page->view());
        EXPECT_EQ(frame.minY(), below) << title << " (" << page->className() << ") starts under the bar";
        EXPECT_EQ(frame.maxY(), 667) << title << " (" << page->className() << ")";

        // Going back must also undo the change of the bar: it is clear again and the home page
        // starts at 0, which the next tile relies on.
        nav->popToViewController(home.get(), false);
        settle();
        advance(kAnimationSeconds);
        ASSERT_EQ(nav->topViewController(), home) << title;
        EXPECT_TRUE(bar.isTranslucent()) << title;
        EXPECT_EQ(onScreen(*home->view()).minY(), 0) << title;
    }
}

} // namespace
