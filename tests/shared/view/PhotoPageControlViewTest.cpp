/*
 * Checks a banner that pages through pictures by itself: its size, its blank page when there is no
 * data, its timed turning and its taps. The fixture puts the banner in a visible window and makes
 * a recorder its delegate, and each test then feeds it records through setupData. Time moves only
 * as the tests call advance, so page turns show up as scroll offsets that can be compared exactly.
 */
#include "shared/view/PhotoPageControlView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shared/view/PhotoPageCell.h"
#include "shared/view/PhotoPageControlViewDelegate.h"
#include "shared/view/PhotoPageView.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <vector>

namespace {

class Recorder : public PhotoPageControlViewDelegate {
public:
    // A tap without a record is written down as a marker text, so it cannot be mistaken for a
    // record whose id is empty.
    void onTapPageControlView(PhotoPageControlView&, int position, const DataItemPtr& data) override
    {
        taps.emplace_back(position, data ? data->getString("id") : "<nil>");
    }
    std::vector<std::pair<int, std::string>> taps;
};

// Ids start at 1 while positions start at 0, so a test can tell a reported position from a
// reported id.
DataItemArrayPtr pages(int count)
{
    auto list = DataItemArray::create();
    for (int i = 0; i < count; ++i)
        list->addObject(DataItem::fromDictionary({ { "id", std::to_string(i + 1) }, { "imgUrl", "" } }));
    return list;
}

class PhotoPageControlViewTest : public testing_support::EnvironmentTest {
protected:
    std::shared_ptr<PhotoPageControlView> makeBanner()
    {
        // In a window: a banner turns only where it can be seen.
        root = ui::View::create({ 0, 0, 375, 667 });
        window->setHidden(false);
        window->addSubview(root);
        // The size of 10 x 10 is a throwaway: the banner keeps the origin it is given but works
        // out its own width and height.
        auto banner = PhotoPageControlView::create({ 0, 40, 10, 10 });
        banner->setDelegate(recorder);
        root->addSubview(banner);
        return banner;
    }

    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::shared_ptr<ui::View> root;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(PhotoPageControlViewTest, SizesItselfAndShowsOneBlankPageForNoData)
{
    auto banner = makeBanner();
    EXPECT_EQ(banner->frame(), (ui::Rect { 0, 40, ui::Screen::kWidth, ui::Screen::kWidth * 0.618 }));
    // No value, a value of the wrong type and an empty list all end the same way, as one empty
    // record with the page dots hidden.
    for (const DataValue& value : { DataValue(), DataValue(std::string("x")), DataValue(DataItemArray::create()) }) {
        banner->setupData(value);
        ASSERT_EQ(banner->dataItems()->size(), 1u);
        EXPECT_TRUE(banner->dataItems()->getItem(0)->isEmpty());
        EXPECT_TRUE(banner->photoPageControl().isHidden());
    }
    banner->setupData(DataValue(pages(3)));
    EXPECT_FALSE(banner->photoPageControl().isHidden());
    EXPECT_EQ(banner->photoPageControl().numberOfPages(), 3);
}

TEST_F(PhotoPageControlViewTest, TurnsEveryTwoAndAHalfSecondsAndWraps)
{
    auto banner = makeBanner();
    banner->setupData(DataValue(pages(3)));
    const double width = banner->frame().size.width;
    std::vector<double> offsets;
    // Three pages and four turns: 0 to 1, 1 to 2, 2 back to 0, then 0 to 1. The fourth turn shows
    // that the timer goes on after wrapping.
    for (int i = 0; i < 4; ++i) {
        advance(PhotoPageControlView::kPageInterval);
        offsets.push_back(banner->photoView().contentOffset().x);
    }
    EXPECT_EQ(offsets, (std::vector<double> { width, 2 * width, 0, width }));
    EXPECT_EQ(banner->photoPageControl().currentPage(), 1);

    // A drag holds the pages still until it ends.
    banner->scrollViewWillBeginDragging(banner->photoView());
    // At 2.5 seconds a page, ten seconds would mean four turns and end on page 2, so an offset
    // still at page 1 proves the hold.
    advance(10);
    EXPECT_EQ(banner->photoView().contentOffset().x, width);
    // The false says that no coasting follows, so the drag is over at once and one full interval
    // later the next page comes.
    banner->scrollViewDidEndDragging(banner->photoView(), false);
    advance(PhotoPageControlView::kPageInterval);
    EXPECT_EQ(banner->photoView().contentOffset().x, 2 * width);
}

TEST_F(PhotoPageControlViewTest, TapReportsThePageAndItsRecord)
{
    auto banner = makeBanner();
    banner->setupData(DataValue(pages(2)));
    // Layout runs first so that the page cells exist when the search below looks for one.
    root->layoutIfNeeded();
    auto cell = ui::testing::find<PhotoPageCell>(*banner);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(ui::testing::tap(*cell));
    ASSERT_EQ(recorder->taps.size(), 1u);
    EXPECT_EQ(recorder->taps[0], (std::pair<int, std::string> { 0, "1" }));
}

} // namespace
