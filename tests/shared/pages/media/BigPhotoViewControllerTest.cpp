/*
 * Checks how the picture viewer turns records into images, which image it starts at, and how it
 * opens and closes over a page. Viewers are opened through the static show functions, which return
 * null when they refuse to open. Opening hides the status bar and closing brings it back, so the
 * tests check it on both sides and close a viewer before opening another over the same page.
 */
#include "shared/pages/media/BigPhotoViewController.h"
#include "shared/datamodel/MediaItem.h"

#include "MediaTestSupport.h"

#include "kit/app/AppControllers.h"
#include "kit/controller/AppNavigationController.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/external/FSImageViewer/FSImage.h"
#include "kit/external/FSImageViewer/FSImageSource.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "support/PageTest.h"

namespace {

using media_testing::photo;

class ViewerHostPage : public BaseViewController { };

class BigPhotoViewControllerTest : public testing_support::PageTest {
protected:
    // A page has to be open first, because the viewers are presented over shownPage().
    BigPhotoViewControllerTest() { host = open<ViewerHostPage>(); }

    // Closes the viewer and lets its dismissal finish.
    void closeViewer(BigPhotoViewController& viewer)
    {
        viewer.closeViewController();
        settle();
        advance(kAnimationSeconds);
    }

    std::shared_ptr<ViewerHostPage> host;
};

TEST_F(BigPhotoViewControllerTest, LocalPicturesComeFirstAndRecordsWithoutPictureAreSkipped)
{
    auto cut = photo(100, 100), original = photo(300, 200), lone = photo(50, 80);
    auto both = MediaItem::withPicture(original);
    // This record holds a whole picture and a crop. The crop must win, as the check on the first
    // image shows.
    MediaItem::setPicture(both, cut, MediaItem::kCutImage);
    auto items = DataItemArray::create();
    items->addObject(both);
    items->addObject(DataItem::create()); // nothing to show
    items->addObject(MediaItem::withPicture(lone));
    items->addObject(DataItem::fromDictionary({ { "imgUrl", "http://127.0.0.1:1/a.jpg" } }));

    // Four records go in and the second has nothing to show, so records 0, 2 and 3 become images
    // 0, 1 and 2. The order is kept but the indexes shift.
    auto images = BigPhotoViewController::imagesFromItems(items);
    ASSERT_EQ(images.size(), 3u);
    // Compares pointers: the viewer must use the very picture the record holds, not an equal one.
    EXPECT_EQ(images[0]->image(), cut);
    EXPECT_EQ(images[1]->image(), lone);
    EXPECT_EQ(images[2]->URL(), "http://127.0.0.1:1/a.jpg");
    // A null list counts as an empty one.
    EXPECT_TRUE(BigPhotoViewController::imagesFromItems(nullptr).empty());
}

TEST_F(BigPhotoViewControllerTest, OpensOverThePageAtTheIndexOrTheFirstAndClosesWithTheBackButton)
{
    auto items = DataItemArray::create();
    for (int i = 0; i < 3; ++i)
        items->addObject(MediaItem::withPicture(photo(200 + i, 200)));

    struct Case {
        long index;
        long shown;
    };
    // With three pictures the valid indexes are 0 to 2. Index 2 is kept, while 3, one past the
    // end, and -1 both fall back to the first picture rather than to the nearest one.
    for (auto c : { Case { 2, 2 }, Case { 3, 0 }, Case { -1, 0 } }) {
        auto viewer = BigPhotoViewController::showImagesWithData(shownPage(), items, c.index);
        settle();
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->currentImageIndex(), c.shown) << c.index;
        EXPECT_EQ(viewer->imageSource()->numberOfImages(), 3);
        EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
        auto presented = std::dynamic_pointer_cast<AppNavigationController>(navigation()->presentedViewController());
        ASSERT_TRUE(presented);
        EXPECT_EQ(presented->navigationBar().barTintColor(), ui::Color::black());
        EXPECT_TRUE(presented->navigationBar().backgroundImage());
        EXPECT_FALSE(viewer->barsHidden());

        // The back button sits inside the bar item as its custom view. Sending it a touch tests
        // the wiring from button to close, which a direct call to closeViewController would skip.
        auto back = std::dynamic_pointer_cast<ui::Button>(viewer->navigationItem().leftBarButtonItem()->customView());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->frame().width(), 40);
        back->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        settle();
        advance(kAnimationSeconds);
        // The next case opens over the same page, so this one must leave nothing presented and the
        // status bar visible.
        EXPECT_FALSE(navigation()->presentedViewController());
        EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    }
}

TEST_F(BigPhotoViewControllerTest, WithoutTitleTheBarsStayHiddenAndNothingToShowOpensNothing)
{
    auto items = DataItemArray::create();
    items->addObject(MediaItem::withPicture(photo(120, 90)));
    // The false argument asks for a viewer without its title; the bars then start hidden, where
    // showImagesWithData leaves them visible.
    auto viewer = BigPhotoViewController::showImagesWithTapShowTitle(shownPage(), false, items, 0);
    settle();
    ASSERT_TRUE(viewer);
    EXPECT_FALSE(viewer->showTitle());
    EXPECT_TRUE(viewer->hiddenBar());
    EXPECT_TRUE(viewer->barsHidden());
    closeViewer(*viewer);

    // With no picture and no bars nothing would bring the close button back, so nothing opens.
    auto empty = DataItemArray::create();
    empty->addObject(DataItem::create());
    // Refusal means a null result and no side effect: nothing is presented and the status bar is
    // left alone. A list whose only record has no picture and a null list are treated alike.
    EXPECT_FALSE(BigPhotoViewController::showImagesWithTapShowTitle(shownPage(), false, empty, 0));
    EXPECT_FALSE(BigPhotoViewController::showImagesWithTapShowTitle(shownPage(), false, nullptr, 0));
    EXPECT_FALSE(navigation()->presentedViewController());
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());

    // With its title bar the empty viewer opens and its back button closes it.
    for (const auto& list : { empty, DataItemArrayPtr() }) {
        // Runs once with the pictureless record and once with a null list. Index 3 lies outside
        // both, so the start index must not be trusted when there are no images.
        auto blank = BigPhotoViewController::showImagesWithData(shownPage(), list, 3);
        settle();
        ASSERT_TRUE(blank);
        EXPECT_EQ(blank->imageSource()->numberOfImages(), 0);
        EXPECT_FALSE(blank->barsHidden());
        EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
        closeViewer(*blank);
        EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    }
}

} // namespace
