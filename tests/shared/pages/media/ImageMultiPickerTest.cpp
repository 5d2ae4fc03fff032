/*
 * Drives the photo picker page: ticking up to a limit, handing back pictures, taking a new photo,
 * and choosing a file when there is no camera. The fixture points the album at a folder of its own
 * and fills it with photos that differ in width, so a returned picture can be traced to its file
 * by width alone. The album has to be filled before the picker opens, since the page loads its
 * list on opening. Results reach the tests through the callback, which appends to a shared list.
 */
#include "shared/pages/media/ImageMultiPicker.h"
#include "platform/media/FileChooserController.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/pages/media/TakePhoto.h"

#include "MediaTestSupport.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/os/FileUtil.h"
#include "platform/ui/BarButtonItem.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"

#include <cstdio>

namespace {

using media_testing::photo;
using testing_support::shownTip;

class MultiPickerHostPage : public BaseViewController { };

class ImageMultiPickerTest : public testing_support::PageTest {
protected:
    // The default frame of 1200 x 900 passes the lower size limit checked in CameraShotLimits, so
    // the other tests can shoot without thinking of it.
    ImageMultiPickerTest()
    {
        album()->setFolder(root() + "/album");
        os::file::makeDirectories(root() + "/album");
        media_testing::installCamera(photo(1200, 900));
        open<MultiPickerHostPage>();
    }
    std::shared_ptr<services::PhotoAlbum> album() { return services::PhotoAlbum::shared(); }
    // Photos "p01.png" ... of widths 100 + i, so each is told apart.
    void fillAlbum(int count)
    {
        // Counting starts at 0, so the first file is p00.png with width 100. Two digits keep the
        // order by name equal to the order by number up to 99.
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/album/p%02d.png", i);
            os::file::writeAtomically(root() + name, *photo(100 + i, 80)->pngData());
        }
    }
    // Returns the page only once its album list has loaded. ASSERT macros cannot be used in a
    // function that returns a value, so a wrong page is merely recorded as a failure, and the wait
    // has to guard against null itself.
    std::shared_ptr<ImageMultiPicker> openPicker(long max, bool cannotTakePhotos = false)
    {
        ImageMultiPicker::showMultiPickerWithMax(
            shownPage(), max, cannotTakePhotos, [this](DataItemArrayPtr items) { results.push_back(items); });
        settle();
        advance(kAnimationSeconds);
        auto page = std::dynamic_pointer_cast<ImageMultiPicker>(AppControllers::mostRecentController());
        EXPECT_TRUE(page);
        EXPECT_TRUE(waitFor([&] { return page && page->isLoaded(); }, 2));
        advance(0.3);
        return page;
    }
    // One entry for each call of the callback, so its size also shows whether the caller was told
    // twice.
    std::vector<DataItemArrayPtr> results;
};

TEST_F(ImageMultiPickerTest, TicksUpToTheLimitAndCountsInTheTitle)
{
    fillAlbum(5);
    auto page = openPicker(3);
    auto grid = page->gridView();
    EXPECT_EQ(page->title(), "(0/3)");
    EXPECT_FALSE(page->doneItem()->isEnabled());
    EXPECT_EQ(grid->numberOfItemsInSection(*grid, 0), 6) << "five photos and the camera tile";
    // Indexes count the photos in allItems and leave out the camera tile. Taps 0, 1 and 2 fill the
    // three places and tap 3 is ignored. Tapping 1 again then unticks it, and the freed place lets
    // 3 in.
    for (std::size_t i : { 0u, 1u, 2u, 3u })
        grid->onTouch(i);
    EXPECT_EQ(page->title(), "(3/3)");
    EXPECT_FALSE(grid->allItems()[3].selected) << "the fourth tap does nothing";
    grid->onTouch(1);
    grid->onTouch(3);
    EXPECT_EQ(grid->selectedItems(), (std::vector<std::size_t> { 0, 2, 3 }));
    // Done was disabled at (0/3) and has to be usable as soon as something is ticked.
    EXPECT_TRUE(page->doneItem()->isEnabled());
}

TEST_F(ImageMultiPickerTest, DoneHandsBackUprightPicturesInTickingOrder)
{
    fillAlbum(10);
    // A photo stored turned, as a portrait shot is.
    std::string turnedId;
    album()->writeImage(photo(300, 200)->withOrientation(ui::Image::Orientation::Right),
        [&](const std::string& id, const std::string&) { turnedId = id; });
    // The id serves as the signal that the photo is written. Opening the picker before that could
    // miss it in the list.
    ASSERT_TRUE(waitFor([&] { return !turnedId.empty(); }, 2));
    auto page = openPicker(4, true);
    auto grid = page->gridView();
    EXPECT_EQ(grid->numberOfItemsInSection(*grid, 0), 11) << "no camera tile";
    // The saved shot ("IMG_...") comes first in the album's name order.
    for (std::size_t i : { 6u, 3u, 10u, 0u })
        grid->onTouch(i);
    page->onSave();
    page->onSave(); // a second tap while the pictures are still being read
    ASSERT_TRUE(waitFor([&] { return !results.empty(); }, 5));
    auto items = results[0];
    ASSERT_EQ(items->size(), 4u);
    std::vector<double> widths;
    for (std::size_t i = 0; i < 4; ++i) {
        auto item = items->getItem(i);
        EXPECT_EQ(item->getInt("cellType"), 1);
        EXPECT_TRUE(MediaItem::picture(item, "imgThum"));
        widths.push_back(MediaItem::picture(item, "imgObj")->size().width);
    }
    // The turned shot takes index 0 and moves the others up by one: index 6 is p05 with width 105,
    // index 3 is p02 with 102, index 10 is p09 with 109. The last is the 300 x 200 shot, 200 wide
    // once upright. Sorting by index would give a different list, so this proves the ticking
    // order.
    EXPECT_EQ(widths, (std::vector<double> { 105, 102, 109, 200 }));
    auto upright = MediaItem::picture(items->getItem(3), "imgObj");
    // The pixels themselves have been turned: the orientation is plain Up and the height is the
    // former width, 300.
    EXPECT_EQ(upright->orientation(), ui::Image::Orientation::Up);
    EXPECT_EQ(upright->size().height, 300);
    advance(kAnimationSeconds);
    EXPECT_NE(AppControllers::mostRecentController(), page) << "the page closes";
    EXPECT_EQ(results.size(), 1u) << "the caller gets the photos once";
}

TEST_F(ImageMultiPickerTest, CancelNeverCallsBackAndZeroTicksNothing)
{
    fillAlbum(2);
    // With a limit of 0 there is never room for a tick, so Done cannot become enabled.
    auto page = openPicker(0);
    page->gridView()->onTouch(0);
    EXPECT_TRUE(page->gridView()->selectedItems().empty());
    EXPECT_FALSE(page->doneItem()->isEnabled());
    // Closes the page without saving. The caller hears nothing, not even an empty list.
    page->closeViewController(true);
    settle();
    advance(kAnimationSeconds);
    EXPECT_TRUE(results.empty());
}

TEST_F(ImageMultiPickerTest, DoneWithoutACallbackStillClosesThePage)
{
    fillAlbum(2);
    // Called directly because openPicker passes a callback every time. With none there is no
    // result to wait for, and the page leaving the screen is the only sign that saving finished.
    ImageMultiPicker::showMultiPickerWithMax(shownPage(), 2, true, nullptr);
    settle();
    advance(kAnimationSeconds);
    auto page = std::dynamic_pointer_cast<ImageMultiPicker>(AppControllers::mostRecentController());
    ASSERT_TRUE(page);
    page->gridView()->onTouch(0);
    page->onSave();
    settle();
    advance(kAnimationSeconds);
    EXPECT_NE(AppControllers::mostRecentController(), page);
}

TEST_F(ImageMultiPickerTest, CameraTileAddsTheShotTickedWhileThereIsRoom)
{
    fillAlbum(3);
    auto page = openPicker(3);
    auto grid = page->gridView();
    // Two of the three places are taken, so exactly one is left for the shot.
    grid->onTouch(0);
    grid->onTouch(1);
    page->onCamera();
    settle();
    advance(kAnimationSeconds);
    auto camera = TakePhoto::sharedTakePhoto()->picker();
    ASSERT_TRUE(camera);
    camera->takePicture();
    // The shot reaches the grid only after it has been saved, so the test waits for the list to
    // grow.
    ASSERT_TRUE(waitFor([&] { return grid->allItems().size() == 4; }, 5));
    advance(kAnimationSeconds);
    // A shot taken while the page is open joins at the end, at index 3 after the three photos. On
    // loading, by contrast, a saved shot sorts ahead of the numbered ones by name.
    EXPECT_TRUE(grid->allItems()[3].selected);
    EXPECT_EQ(page->title(), "(3/3)");
    EXPECT_FALSE(TakePhoto::sharedTakePhoto()->isShowing());

    // Full: the next shot joins unticked.
    page->onCamera();
    settle();
    advance(kAnimationSeconds);
    TakePhoto::sharedTakePhoto()->picker()->takePicture();
    ASSERT_TRUE(waitFor([&] { return grid->allItems().size() == 5; }, 5));
    advance(kAnimationSeconds);
    EXPECT_FALSE(grid->allItems()[4].selected);
}

TEST_F(ImageMultiPickerTest, CameraShotLimits)
{
    fillAlbum(1);
    auto page = openPicker(3);
    struct Case {
        int w, h;
        std::string tip;
    };
    // One short side is enough for refusal: 800 passes but 600 is under 640. The refused size goes
    // first, so the count after the loop also shows that it added nothing.
    for (const auto& c : { Case { 600, 800, "图片太小，高宽必须大于 640x640" }, Case { 3000, 4000, "" } }) {
        page->onCamera();
        settle();
        advance(kAnimationSeconds);
        auto picker = TakePhoto::sharedTakePhoto()->picker();
        ASSERT_TRUE(picker);
        // The unchecked cast relies on the fixture having installed a frame source camera. The
        // pushed frame is what the next shot will see.
        std::static_pointer_cast<media::FrameSourceCamera>(picker->camera())->pushFrame(photo(c.w, c.h));
        picker->takePicture();
        settle();
        advance(kAnimationSeconds);
        if (!c.tip.empty()) {
            EXPECT_EQ(shownTip(), c.tip);
            EXPECT_TRUE(TakePhoto::sharedTakePhoto()->isShowing()) << "the camera stays open";
            // A refused shot leaves the camera up, so it is cancelled to let the next case open it
            // afresh.
            picker->cancel();
            settle();
            advance(kAnimationSeconds);
        }
    }
    // One album photo and the one accepted shot make two.
    ASSERT_TRUE(waitFor([&] { return page->gridView()->allItems().size() == 2; }, 5));
    // Reads the picture back from the album, so it is the stored size that is checked and not one
    // held in memory.
    auto saved = services::PhotoAlbum::readFullImage(page->gridView()->allItems()[1].asset);
    ASSERT_TRUE(saved);
    // The factor is 2048 / 4000 = 0.512, and 3000 * 0.512 = 1536, so the proportions are kept.
    EXPECT_EQ(saved->size(), (ui::Size { 1536, 2048 })) << "scaled so the longer side is 2048 before it is saved";
}

TEST_F(ImageMultiPickerTest, RefusedPermissionsAreTold)
{
    fillAlbum(2);
    album()->setAuthorization(services::PhotoAlbum::Authorization::Denied);
    // openPicker still sees the page as loaded: a refused album ends the loading with an empty
    // list instead of leaving the page waiting, although two files lie in the folder.
    auto page = openPicker(3);
    auto confirm = UIConfirmView::currentConfirm();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->message(), "未获取照片权限，请在设置中打开");
    EXPECT_EQ(page->gridView()->allItems().size(), 0u);
    // Answered before the camera part starts, so that the next current confirm can only be the one
    // for the camera.
    confirm->clickedButtonAtIndex(0);

    auto camera = media_testing::installCamera(photo(1000, 1000));
    camera->setAuthorization(media::CameraAuthorization::Denied);
    page->onCamera();
    settle();
    confirm = UIConfirmView::currentConfirm();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->message(), "未获取相机权限，请在设置中打开");
    EXPECT_TRUE(TakePhoto::sharedTakePhoto()->isShowing()) << "the camera opens all the same";
    confirm->clickedButtonAtIndex(0);
    advance(kAnimationSeconds);
    // Cancels only if a picker is still there. Either way the shared camera must no longer count
    // as showing when the test ends, since other tests use the same instance.
    if (auto picker = TakePhoto::sharedTakePhoto()->picker())
        picker->cancel();
    settle();
    advance(kAnimationSeconds);
    EXPECT_FALSE(TakePhoto::sharedTakePhoto()->isShowing());
}

// The user's own pictures folder shows beside the album; a file there that
// is named as a picture but holds none is refused when tapped.
TEST_F(ImageMultiPickerTest, TheUsersPicturesShowAndANonPictureIsRefused)
{
    fillAlbum(1);
    const std::string users = root() + "/home/Pictures";
    ASSERT_TRUE(os::file::makeDirectories(users));
    ASSERT_TRUE(os::file::writeAtomically(users + "/beach.png", *photo(321, 80)->pngData()));
    ASSERT_TRUE(os::file::writeAtomically(users + "/notes.png", "meeting notes, not a picture"));
    album()->setUserFolder(users);
    auto page = openPicker(3, true);
    auto grid = page->gridView();
    // The album's photo comes first, then the user's folder by name: p00.png, beach.png,
    // notes.png. A file is listed for its name alone; whether it holds a picture is found out when
    // it is tapped.
    ASSERT_EQ(grid->allItems().size(), 3u);
    EXPECT_EQ(grid->allItems()[1].asset.path, users + "/beach.png");
    grid->onTouch(2);
    EXPECT_EQ(shownTip(), ImageGridView::kNotAPicture);
    // The refused file must not take up a place among the ticks.
    EXPECT_TRUE(grid->selectedItems().empty());
    grid->onTouch(1);
    page->onSave();
    ASSERT_TRUE(waitFor([&] { return !results.empty(); }, 5));
    ASSERT_EQ(results[0]->size(), 1u);
    // The album photo is 100 wide, so 321 can only be beach.png.
    EXPECT_EQ(MediaItem::picture(results[0]->getItem(0), "imgObj")->size().width, 321);
    advance(kAnimationSeconds);
}

// Without a camera the camera tile opens the file chooser: any folder, a
// file that holds no picture refused with the app's own tip, a picture
// added ticked.
TEST_F(ImageMultiPickerTest, NoCameraOpensTheFileChooser)
{
    fillAlbum(1);
    media_testing::installNoCamera();
    const std::string elsewhere = root() + "/elsewhere";
    ASSERT_TRUE(os::file::makeDirectories(elsewhere + "/trip"));
    ASSERT_TRUE(os::file::writeAtomically(elsewhere + "/trip/hill.jpg", *photo(222, 90)->jpegData(0.9)));
    ASSERT_TRUE(os::file::writeAtomically(elsewhere + "/report.jpg", "%PDF-1.4 not a picture"));
    ASSERT_TRUE(os::file::writeAtomically(elsewhere + "/readme.txt", "left out of the list"));
    ASSERT_TRUE(os::file::writeAtomically(elsewhere + "/.hidden.png", *photo(10, 10)->pngData()));
    auto page = openPicker(3);
    page->onCamera();
    advance(kAnimationSeconds);
    // Presented over the picker's whole stack, as every page is.
    auto presented = [&] { return page->rootParent()->presentedViewController(); };
    auto chooser = std::dynamic_pointer_cast<media::FileChooserController>(presented());
    ASSERT_TRUE(chooser) << "the camera tile did nothing";
    EXPECT_FALSE(TakePhoto::sharedTakePhoto()->isShowing());

    chooser->openFolder(elsewhere);
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& entry : chooser->entries())
            out.push_back(entry.name + (entry.folder ? "/" : ""));
        return out;
    };
    // Folders come before files; by name alone report.jpg would precede trip. The text file is
    // dropped for its type and the dot file for being hidden, although that one holds a real
    // picture.
    EXPECT_EQ(names(), (std::vector<std::string> { "trip/", "report.jpg" }));
    chooser->pickEntryAtIndex(1);
    EXPECT_EQ(shownTip(), ImageGridView::kNotAPicture);
    EXPECT_EQ(presented(), chooser) << "the chooser stays for another choice";
    // Picking an entry that is a folder steps into it instead of choosing it.
    chooser->pickEntryAtIndex(0);
    EXPECT_EQ(chooser->folder(), elsewhere + "/trip");
    chooser->openParent();
    EXPECT_EQ(chooser->folder(), elsewhere);
    chooser->openFolder(elsewhere + "/trip");
    // Inside trip the only entry is hill.jpg, so the same index that opened a folder above now
    // picks a picture.
    chooser->pickEntryAtIndex(0);
    advance(kAnimationSeconds);
    EXPECT_EQ(presented(), nullptr);
    auto grid = page->gridView();
    ASSERT_EQ(grid->allItems().size(), 2u);
    // The album's photo keeps index 0 and the chosen file joins behind it, ticked, as a camera
    // shot would.
    EXPECT_EQ(grid->selectedItems(), std::vector<std::size_t> { 1 });
    EXPECT_EQ(page->title(), "(1/3)");
    page->onSave();
    ASSERT_TRUE(waitFor([&] { return !results.empty(); }, 5));
    ASSERT_EQ(results[0]->size(), 1u);
    // The width of 222 identifies hill.jpg, the picture from outside the album.
    EXPECT_EQ(MediaItem::picture(results[0]->getItem(0), "imgObj")->size().width, 222);
    advance(kAnimationSeconds);
}

} // namespace
