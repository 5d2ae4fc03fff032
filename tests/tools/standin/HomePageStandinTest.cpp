// The home page against the stand-in: the demo school's modules, adverts and
// news through the app's own transport and picture downloader.
#include "standin/StandinServer.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/image/ImageCommon.h"
#include "shared/view/IndexNewsCell.h"
#include "shared/view/PhotoPageCell.h"
#include "shared/view/PhotoPageControlView.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"
#include "teacher/pages/home/IndexGridCell.h"
#include "teacher/pages/home/IndexGridView.h"
#include "teacher/pages/home/IndexNewsView.h"
#include "teacher/pages/home/IndexUserInfoView.h"
#include "teacher/pages/home/IndexViewController.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support::demo;

class HomePageStandinTest : public testing_support::PageTest {
protected:
    HomePageStandinTest()
    {
        ui::testing::useQtText();
        useStandin();
    }
};

TEST_F(HomePageStandinTest, ClassTeacherSeesTheSchoolModulesAdvertsAndNews)
{
    ASSERT_TRUE(signIn(kTeacherWangPhone));

    auto page = BaseViewController::create<IndexViewController>();
    window()->setRootViewController(ui::NavigationController::create(page));
    // The page loads asynchronously, and all the checks below read loaded data, so a load that
    // never succeeds ends the test here.
    ASSERT_TRUE(waitFor([&] { return page->lastLoadDataSuccess(); }));

    EXPECT_EQ(page->userInfoView()->titleLabel().text(), "青禾实验小学");
    auto modules = page->gridView()->gridData();
    // With too few modules the test stops here, so getItem(0) on the next line has an item to
    // read.
    ASSERT_GT(modules->getItemsCount(), 4u);
    EXPECT_EQ(modules->getItem(0)->getString("value"), "晨检");
    EXPECT_GE(page->adView()->dataItems()->size(), 2u);
    // The list is laid out first so that the search below sees the cells of a finished layout.
    page->newsListView()->layoutIfNeeded();
    EXPECT_FALSE(ui::testing::findAll<IndexNewsCell>(*page->newsListView()).empty());

    // Every module icon and advert comes from the service's pictures.
    window()->layoutIfNeeded();
    // waitFor calls this again and again, and the cells are looked up afresh on each call. A
    // module icon counts as loaded only when it has an image that is neither the waiting nor the
    // error placeholder, so a failed download fails the wait.
    auto loaded = [&] {
        for (auto& cell : ui::testing::findAll<IndexGridCell>(*page->gridView()))
            if (!cell->imageView().image() || cell->imageView().image() == ImageCommon::placeholder_circle()
                || cell->imageView().image() == ImageCommon::placeholder_circle_error())
                return false;
        for (auto& cell : ui::testing::findAll<PhotoPageCell>(*page->adView()))
            if (cell->imageView().image() == ImageCommon::placeholder_index())
                return false;
        return true;
    };
    EXPECT_TRUE(waitFor(loaded));

    EXPECT_FALSE(ui::testing::renderPng(*window(), "home_page").empty());
    EXPECT_TRUE(ui::testing::matchesGolden(ui::testing::outline(*page->view(), 4), "home_page"));
    // The module icons and the advert are drawn, not left blank.
    auto shot = ui::testing::snapshot(*window());
    ASSERT_TRUE(shot);
    // The picture shows the whole window, so the grid's bounds are converted to window coordinates
    // before its ink is counted.
    auto grid = page->gridView()->convertRectTo(page->gridView()->bounds(), window().get());
    // Ink is measured against white, so an area left plain white falls short of the limit.
    EXPECT_GT(ui::testing::inkIn(*shot, grid, ui::Color::white()), 2000);
    auto advert = page->adView()->convertRectTo(page->adView()->bounds(), window().get());
    EXPECT_GT(ui::testing::inkIn(*shot, advert, ui::Color::white()), 5000);

    // Scrolled to the news, the bar is the theme green.
    auto& scroll = *page->scrollView();
    // This offset puts the end of the content at the bottom edge of the view: content 1500 high in
    // a frame of 600 scrolls to 900.
    scroll.setContentOffset({ 0, scroll.contentSize().height - scroll.frame().size.height });
    // Nothing is awaited after the scroll, so the bar's background must already be showing when
    // setContentOffset returns.
    EXPECT_FALSE(page->navBackground()->isHidden());
    window()->layoutIfNeeded();
    // This looks at every image view in the news list, and a single square placeholder keeps the
    // wait going.
    auto picturesShown = [&] {
        for (auto& tile : ui::testing::findAll<ui::ImageView>(*page->newsListView()))
            if (tile->image() == ImageCommon::placeholder_square())
                return false;
        return true;
    };
    EXPECT_TRUE(waitFor(picturesShown));
    EXPECT_FALSE(ui::testing::renderPng(*window(), "home_page_news").empty());
    EXPECT_TRUE(ui::testing::matchesGolden(ui::testing::outline(*page->newsListView(), 3), "home_page_news"));
}

} // namespace
