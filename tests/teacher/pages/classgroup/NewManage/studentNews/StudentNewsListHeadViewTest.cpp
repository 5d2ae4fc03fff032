#include "teacher/pages/classgroup/NewManage/studentNews/StudentNewsListHeadView.h"

#include "teacher/pages/classgroup/NewManage/studentNews/StudentPageControl.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "shared/pages/media/BigPhotoViewController.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <vector>

namespace {

DataItemArrayPtr carouselRecords(int count, bool withIds = true)
{
    auto list = DataItemArray::create();
    for (int i = 0; i < count; ++i) {
        list->addObject(DataItem::fromDictionary({ { "id", withIds ? std::to_string(i + 1) : std::string() },
            { "title", "活动" + std::to_string(i + 1) }, { "imgUrl", "" } }));
    }
    return list;
}

std::vector<std::shared_ptr<ui::ImageView>> carouselPagesOf(StudentNewsListHeadView& carousel)
{
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    for (auto& sub : carousel.scrollView()->subviews()) {
        if (auto page = std::dynamic_pointer_cast<ui::ImageView>(sub))
            pages.push_back(page);
    }
    return pages;
}

class StudentNewsListHeadViewTest : public testing_support::PageTest {
protected:
    std::shared_ptr<StudentNewsListHeadView> makeCarousel()
    {
        // On top of the app's window: a carousel turns only where it can be seen.
        root = ui::View::create({ 0, 0, 375, 667 });
        window()->addSubview(root);
        auto carousel = StudentNewsListHeadView::initWithFrame({ 0, 0, 375, 200 });
        root->addSubview(carousel);
        return carousel;
    }

    std::shared_ptr<ui::View> root;
};

TEST_F(StudentNewsListHeadViewTest, StartsWithOnePlaceholderPageThatAnEmptyListRemoves)
{
    auto carousel = makeCarousel();
    auto pages = carouselPagesOf(*carousel);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->frame(), (ui::Rect { 0, 0, 375, 200 }));
    EXPECT_EQ(carousel->pageControl()->frame(), (ui::Rect { 137.5, 180, 100, 10 }));
    EXPECT_EQ(carousel->bottomView()->frame(), (ui::Rect { 0, 100, 375, 100 }));
    EXPECT_TRUE(carousel->isPaging());

    carousel->setDataItemArr(DataItemArray::create());
    EXPECT_TRUE(carouselPagesOf(*carousel).empty());
    EXPECT_EQ(carousel->pageControl()->numberOfPages(), 0);
    EXPECT_EQ(carousel->scrollView()->contentSize().width, 0);
    advance(StudentNewsListHeadView::kPageInterval * 2);
    EXPECT_EQ(carousel->scrollView()->contentOffset().x, 0);
}

TEST_F(StudentNewsListHeadViewTest, LaysOutOnePageARecordWithTitlesUnlessTheBottomIsHidden)
{
    for (bool hidden : { false, true }) {
        SCOPED_TRACE(hidden);
        auto carousel = makeCarousel();
        carousel->setHiddenBottom(hidden);
        carousel->setDataItemArr(carouselRecords(3));
        auto pages = carouselPagesOf(*carousel);
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_EQ(carousel->scrollView()->contentSize(), (ui::Size { 3 * 375, 200 }));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(pages[std::size_t(i)]->frame().origin.x, i * 375.0);
            EXPECT_EQ(pages[std::size_t(i)]->tag(), StudentNewsListHeadView::kPageTagBase + i);
            auto title = ui::testing::find<ui::Label>(*pages[std::size_t(i)]);
            ASSERT_TRUE(title);
            EXPECT_EQ(title->frame(), (ui::Rect { 50, 200.0 / 3 * 2, 275, 30 }));
            EXPECT_EQ(title->isHidden(), hidden);
        }
        EXPECT_EQ(carousel->bottomView()->isHidden(), hidden);
        // The band and the dots stay in front of the pages.
        auto& subs = carousel->subviews();
        EXPECT_EQ(subs.back(), carousel->pageControl());
        EXPECT_EQ(subs[subs.size() - 2], carousel->bottomView());
    }
}

TEST_F(StudentNewsListHeadViewTest, TurnsEveryTwoAndAHalfSecondsWrapsAndWaitsForADrag)
{
    auto carousel = makeCarousel();
    carousel->setDataItemArr(carouselRecords(3));
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        advance(StudentNewsListHeadView::kPageInterval);
        seen.push_back(int(carousel->scrollView()->contentOffset().x / 375));
    }
    EXPECT_EQ(seen, (std::vector<int> { 1, 2, 0, 1 }));
    EXPECT_EQ(carousel->pageControl()->currentPage(), 1);

    // The user drags to page 2 and lets go one second into the interval.
    advance(1);
    carousel->scrollViewWillBeginDragging(*carousel->scrollView());
    carousel->scrollView()->setContentOffset({ 2 * 375, 0 });
    advance(5);
    EXPECT_EQ(carousel->currentPage(), 2);
    carousel->scrollViewDidEndDragging(*carousel->scrollView(), false);
    advance(StudentNewsListHeadView::kPageInterval - 0.1);
    EXPECT_EQ(carousel->scrollView()->contentOffset().x, 2 * 375);
    advance(0.1);
    EXPECT_EQ(carousel->scrollView()->contentOffset().x, 0);
}

TEST_F(StudentNewsListHeadViewTest, DiscardingTheCarouselStopsItsPaging)
{
    std::weak_ptr<StudentNewsListHeadView> weak;
    {
        auto carousel = StudentNewsListHeadView::initWithFrame({ 0, 0, 375, 200 });
        carousel->setDataItemArr(carouselRecords(2));
        weak = carousel;
    }
    EXPECT_TRUE(weak.expired());
    advance(StudentNewsListHeadView::kPageInterval * 3);
}

TEST_F(StudentNewsListHeadViewTest, DotsMarkTheCurrentPage)
{
    StudentPageControl dots({ 0, 0, 100, 10 });
    dots.setNumberOfPages(3);
    dots.setCurrentPage(1);
    const auto frames = dots.dotFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].size, (ui::Size { 7, 7 }));
    EXPECT_EQ(frames[1].size, (ui::Size { 10, 10 }));
    EXPECT_EQ(frames[1].origin.x, frames[0].origin.x + 7 + 8);
    EXPECT_EQ(frames[2].origin.x, frames[1].origin.x + 10 + 8);
    EXPECT_EQ(frames[0].origin.y, 1.5);
    EXPECT_EQ(frames[1].origin.y, 0);
    EXPECT_DOUBLE_EQ(frames[0].origin.x, (100 - 40) / 2.0);
}

TEST_F(StudentNewsListHeadViewTest, TapOpensThePhotoViewerOnlyWithoutTitlesAndOnlyForRecordsWithAnId)
{
    signIn();
    navigation();
    auto carousel = StudentNewsListHeadView::initWithFrame({ 0, 0, 375, 200 });
    // The carousel stands on the page the user sees, which the viewer opens over.
    shownPage()->view()->addSubview(carousel);
    carousel->setHiddenBottom(true);
    auto list = carouselRecords(2);
    for (std::size_t i = 0; i < list->size(); ++i)
        list->getItem(i)->setString("http://127.0.0.1:9/news-" + std::to_string(i) + ".png", "imgUrl");
    list->addObject(DataItem::fromDictionary({ { "title", "无编号" }, { "imgUrl", "" } }));
    carousel->setDataItemArr(list);
    settle();

    auto pages = carouselPagesOf(*carousel);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_FALSE(pages[2]->isUserInteractionEnabled());
    EXPECT_EQ(pages[2]->tag(), 0);

    carousel->tapAction(StudentNewsListHeadView::kPageTagBase + 1);
    advance(kAnimationSeconds);
    EXPECT_TRUE(std::dynamic_pointer_cast<BigPhotoViewController>(AppControllers::mostRecentController()));
    carousel->removeFromSuperview();
}

} // namespace
