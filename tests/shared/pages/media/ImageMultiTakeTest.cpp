/*
 * Follows the camera page that collects several photos, from opening through shooting and album
 * choice to the square crop editor and back to the opener, and then tests that editor by itself.
 * Local records are shared: the strip, the editor and the caller work on the same objects, so a
 * crop written by one is seen by the others. Already uploaded pictures do not travel with them,
 * only a flag saying that there are some. The editor's fixture derives from the camera page's to
 * reuse its record helpers and its store of returned lists.
 */
#include "shared/pages/media/ImageMultiTake.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/image/ImageClassGroup.h"
#include "shared/pages/media/AddMediaGridView.h"
#include "shared/pages/media/BigPhotoViewController.h"
#include "shared/pages/media/CaptureSessionManager.h"
#include "shared/pages/media/ImageMultiPicker.h"
#include "shared/pages/media/NewCropGridCell.h"
#include "shared/pages/media/NewCropGridView.h"
#include "shared/pages/media/NewCropperTopView.h"
#include "shared/pages/media/NewImageCropperViewController.h"

#include "MediaTestSupport.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/external/FSImageViewer/FSImageSource.h"
#include "kit/tips/Tips.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/os/FileUtil.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"

namespace {

using media_testing::photo;
using testing_support::shownTip;

class PlainHostPage : public BaseViewController { };
// Stands for the class news editor, which wants the cover hint.
class NewsEditorPage : public BaseViewController, public CoverPhotoEditorPage { };

class ImageMultiTakeTest : public testing_support::PageTest {
protected:
    // The album folder really exists here, so saving a shot succeeds unless a test points the
    // album elsewhere.
    ImageMultiTakeTest()
    {
        services::PhotoAlbum::shared()->setFolder(root() + "/album");
        os::file::makeDirectories(root() + "/album");
        camera = media_testing::installCamera(photo(640, 480));
    }

    // The count is how many more photos the caller can take, not the total. The result is null
    // when the page on top is another one, for instance because the camera page has closed itself.
    // The callback keeps the list and the flag for later checks.
    std::shared_ptr<ImageMultiTake> openTake(
        const DataResultPtr& items, long count, const std::string& tips = "首张照片将作为新闻封面哟！")
    {
        ImageMultiTake::showMultiTakeWithItems(
            shownPage(), items, count, tips, [this](DataItemArrayPtr list, bool web) {
                returned.push_back(list);
                returnedWeb = web;
            });
        settle();
        advance(kAnimationSeconds);
        return std::dynamic_pointer_cast<ImageMultiTake>(AppControllers::mostRecentController());
    }
    // Waits for the page to stop taking a picture, which happens after a failed shot as well as a
    // good one. Callers therefore have to check the strip to see which it was.
    void shoot(ImageMultiTake& page)
    {
        page.takePhotoView()->onShoot();
        ASSERT_TRUE(waitFor([&] { return !page.takePhotoView()->isTakingPicture(); }, 5));
        advance(0.2);
    }
    // Fills the strip without the camera.
    void addShots(ImageMultiTake& page, int count)
    {
        // Calls the delegate method the camera view would call, with a ready picture. This passes
        // over capture, still processing and the album, so a full strip is built quickly.
        for (int i = 0; i < count; ++i)
            page.didTakePicture(*page.takePhotoView(), photo(300, 300), *page.takePhotoView()->shootBtn());
    }
    void clearTips()
    {
        // shownTip reads whatever tip is up, so one left from an earlier step could satisfy a
        // later check.
        Tips::hiddenAllTips();
        advance(kAnimationSeconds);
    }
    static DataResultPtr list(std::initializer_list<DataItemPtr> items)
    {
        auto result = DataResult::create();
        for (auto& item : items)
            result->items()->addObject(item);
        return result;
    }
    // A record with an address but no picture, which is how the pages recognise one that is
    // already uploaded.
    static DataItemPtr uploaded(const std::string& url)
    {
        return DataItem::fromDictionary({ { "imgUrl", url }, { "cellType", 1 } });
    }

    std::shared_ptr<media::FrameSourceCamera> camera;
    std::vector<DataItemArrayPtr> returned;
    // Says something only once returned has an entry, as false is also its starting value.
    bool returnedWeb = false;
};

TEST_F(ImageMultiTakeTest, TheCoverHintShowsOnceOnlyWhenOpenedEmptyFromANewsOrActivityEditor)
{
    struct Case {
        bool coverEditor;
        int held;
        long count;
        bool hint;
    };
    // The hint needs both a cover editor and an empty start. With two photos already held the
    // first place is taken, and a plain page has no cover to speak of.
    for (auto c : { Case { true, 0, 15, true }, Case { true, 2, 13, false }, Case { false, 0, 15, false } }) {
        if (c.coverEditor)
            open<NewsEditorPage>();
        else
            open<PlainHostPage>();
        auto items = DataResult::create();
        for (int i = 0; i < c.held; ++i)
            items->items()->addObject(MediaItem::withPicture(photo(100, 100)));
        clearTips();
        auto page = openTake(items, c.count);
        ASSERT_TRUE(page);
        // Compares two truth values, so no tip and a different tip both count as no hint.
        EXPECT_EQ(shownTip() == "首张照片将作为新闻封面哟！", c.hint) << c.coverEditor << c.held;
        // The flag is already cleared even in the case where the hint was shown, so it cannot show
        // again.
        EXPECT_FALSE(page->showTips());
        EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
        EXPECT_TRUE(page->navigationController()->isNavigationBarHidden());
        page->takePhotoView()->onBack();
        settle();
        advance(kAnimationSeconds);
        EXPECT_NE(AppControllers::mostRecentController(), page);
        // Leaving has to restore the status bar that the page hid, since the next case opens over
        // an ordinary page again.
        EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    }
}

TEST_F(ImageMultiTakeTest, UploadedPicturesStayOutOfTheStripAndTheCoverLabelGoes)
{
    open<PlainHostPage>();
    auto local = MediaItem::withPicture(photo(400, 300));
    // Two uploaded pictures, one local photo and room for 12 more make the full 15.
    auto items = list({ uploaded("http://a/1.jpg"), uploaded("http://a/2.jpg"), local });
    auto page = openTake(items, 12);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->hasWebImage());
    ASSERT_EQ(page->mediaItems()->getItemsCount(), 1u);
    EXPECT_EQ(page->mediaItems()->getItem(0), local) << "the caller's own record";
    page->gridView()->layoutIfNeeded();
    auto tile = std::dynamic_pointer_cast<ImageTakeGridCell>(
        page->gridView()->ui::CollectionView::cellForItemAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(tile);
    // Uploaded pictures come ahead of the strip, so its first photo is not the cover and must not
    // be labelled as one.
    EXPECT_TRUE(tile->titleLabel()->isHidden());
    EXPECT_FALSE(local->getBool("showTips"));
    // The strip shows the photo as its centred square; the record keeps the whole photo.
    EXPECT_EQ(tile->imageView()->image()->pixelWidth(), 300);
    EXPECT_EQ(MediaItem::picture(local, MediaItem::kImgObj)->pixelWidth(), 400);
    // Twelve more fit the caller's grid: the photo it handed over plus its count, at most 15 in all.
    EXPECT_EQ(page->takePhotoView()->remainderNumber(), 12);
}

TEST_F(ImageMultiTakeTest, ShotsFillTheStripUpToFifteenAndDeletingMakesRoom)
{
    open<PlainHostPage>();
    auto page = openTake(DataResult::create(), 15);
    ASSERT_TRUE(page);
    // One real shot goes through the camera, and the 14 added directly below bring the strip to
    // 15.
    shoot(*page);
    ASSERT_EQ(page->mediaItems()->getItemsCount(), 1u);
    auto shot = MediaItem::picture(page->mediaItems()->getItem(0), MediaItem::kImgObj);
    ASSERT_TRUE(shot);
    // The frame is 640 x 480, so this size shows that the still went through the square
    // processing.
    EXPECT_EQ(shot->pixelWidth(), CaptureSessionManager::kStillSide);
    EXPECT_EQ(page->mediaItems()->getItem(0)->getInt("cellType"), 1);
    EXPECT_TRUE(page->takePhotoView()->shootBtn()->isUserInteractionEnabled());
    // First lets the album finish writing, then delivers its answer. Without both, the absence of
    // an alert would prove nothing.
    services::PhotoAlbum::shared()->waitUntilIdle();
    settle();
    EXPECT_TRUE(media_testing::shownAlerts().empty()) << "the shot was saved to the album";

    addShots(*page, 14);
    EXPECT_EQ(page->takePhotoView()->remainderNumber(), 0);
    EXPECT_EQ(page->maxPhotos(), 0);
    page->gridView()->layoutIfNeeded();
    EXPECT_GT(page->gridView()->contentOffset().x, 0) << "scrolled to the newest photo";
    // Runs the shutter and the album button through the same check by pointer to member, since
    // both have to refuse when the strip is full. Tips are cleared each time so that the second
    // press must raise its own.
    for (auto press : { &CurrentTakePhotoView::onShoot, &CurrentTakePhotoView::onLocalAlbum }) {
        clearTips();
        ((*page->takePhotoView()).*press)();
        settle();
        EXPECT_EQ(shownTip(), "照片已满15张");
        EXPECT_EQ(page->mediaItems()->getItemsCount(), 15u);
    }

    // Operation 0 deletes the photo, where 1 opens it in the viewer. The strip falls from 15 to
    // 14, which leaves room for one.
    page->selectItem(page->mediaItems()->getItem(3), 0);
    EXPECT_EQ(page->mediaItems()->getItemsCount(), 14u);
    EXPECT_EQ(page->takePhotoView()->remainderNumber(), 1);
    // Room given back by a deletion must be usable at once, with no reopening of the page.
    shoot(*page);
    EXPECT_EQ(page->mediaItems()->getItemsCount(), 15u);
}

TEST_F(ImageMultiTakeTest, AFailedShotGivesTheShutterBackAndNoCameraDoesNothing)
{
    open<PlainHostPage>();
    auto page = openTake(DataResult::create(), 15);
    ASSERT_TRUE(page);
    camera->failNextCapture("sensor busy");
    shoot(*page);
    EXPECT_EQ(page->mediaItems()->getItemsCount(), 0u);
    // A failure must enable the shutter again, or the page would be stuck after one bad shot.
    EXPECT_TRUE(page->takePhotoView()->shootBtn()->isUserInteractionEnabled());
    page->takePhotoView()->onBack();
    settle();
    advance(kAnimationSeconds);

    // The first page has been left by now, so the page opened next starts out without any camera.
    media_testing::installNoCamera();
    page = openTake(DataResult::create(), 15);
    ASSERT_TRUE(page);
    page->takePhotoView()->onShoot();
    // The page must not enter the taking state, because no still would ever arrive to end it.
    EXPECT_FALSE(page->takePhotoView()->isTakingPicture());
    settle();
    EXPECT_EQ(page->mediaItems()->getItemsCount(), 0u);
}

TEST_F(ImageMultiTakeTest, AFailedAlbumSaveAlertsButKeepsTheShot)
{
    // A plain file where the album folder should be: nothing can be saved.
    os::file::writeAtomically(root() + "/not-a-folder", "x");
    // Writing below a plain file fails whatever rights the user has, so the failure does not
    // depend on file permissions.
    services::PhotoAlbum::shared()->setFolder(root() + "/not-a-folder");
    open<PlainHostPage>();
    auto page = openTake(DataResult::create(), 15);
    ASSERT_TRUE(page);
    shoot(*page);
    services::PhotoAlbum::shared()->waitUntilIdle();
    settle();
    // The photo is in the strip regardless of how the save ends; the alert is the only
    // consequence.
    EXPECT_EQ(page->mediaItems()->getItemsCount(), 1u);
    auto alerts = media_testing::shownAlerts();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), "出错了!|无法保存图片");
}

TEST_F(ImageMultiTakeTest, ADeniedCameraAlertsAndClosesThePage)
{
    // A refusal by the user and one imposed by the device are separate states and must lead to the
    // same result.
    for (auto status : { media::CameraAuthorization::Denied, media::CameraAuthorization::Restricted }) {
        camera->setAuthorization(status);
        // A fresh host for each status, so the check on the top page cannot be met by the one from
        // the round before.
        auto host = open<PlainHostPage>();
        auto page = openTake(DataResult::create(), 15);
        auto confirm = UIConfirmView::currentConfirm();
        ASSERT_TRUE(confirm);
        EXPECT_EQ(confirm->message(), "未获取相机权限，请在设置中打开");
        // The camera page closes by itself while the message is still up. The button is pressed
        // only after that, so closing cannot depend on the answer.
        advance(kAnimationSeconds);
        EXPECT_EQ(navigation()->topViewController(), host);
        confirm->clickedButtonAtIndex(0);
        settle();
    }
}

TEST_F(ImageMultiTakeTest, LeavingTurnsTheFlashOffAndTheStripTapOpensTheViewer)
{
    open<PlainHostPage>();
    auto page = openTake(DataResult::create(), 15);
    ASSERT_TRUE(page);
    // The flash is on from the start, without a press. That is what makes the later check for off
    // meaningful.
    EXPECT_TRUE(page->takePhotoView()->openLamp());
    EXPECT_EQ(camera->flashMode(), media::FlashMode::On);
    addShots(*page, 2);

    page->selectItem(page->mediaItems()->getItem(1), 1);
    settle();
    auto viewer = std::dynamic_pointer_cast<BigPhotoViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->barsHidden()) << "opened without its title";
    // The strip holds two photos, but the viewer is given only the one that was tapped.
    EXPECT_EQ(viewer->imageSource()->numberOfImages(), 1);
    viewer->closeViewController();
    settle();
    advance(kAnimationSeconds);

    page->takePhotoView()->onLocalAlbum();
    settle();
    advance(kAnimationSeconds);
    auto picker = std::dynamic_pointer_cast<ImageMultiPicker>(AppControllers::mostRecentController());
    ASSERT_TRUE(picker);
    // Fifteen less the two in the strip, so the picker cannot bring in more than fit.
    EXPECT_EQ(picker->max(), 13);
    // The torch goes off and the flag is cleared; the flash picture stays as it was.
    EXPECT_FALSE(page->takePhotoView()->openLamp());
    EXPECT_FALSE(camera->isTorchOn());
    EXPECT_EQ(page->takePhotoView()->lampBtn()->image(ui::ControlState::Normal),
        ImageClassGroup::classring_cutting_photo_flash_icon());
    EXPECT_TRUE(page->gridView()->isHidden());
}

TEST_F(ImageMultiTakeTest, NextNeedsAPhotoThenTheEditorReturnsTheListToTheOpener)
{
    auto host = open<PlainHostPage>();
    auto web = uploaded("http://a/1.jpg");
    // One uploaded picture and room for 14 make the full 15.
    auto page = openTake(list({ web }), 14);
    ASSERT_TRUE(page);
    clearTips();
    // The uploaded picture does not count as a photo here: with nothing in the strip the page asks
    // for one and stays.
    page->takePhotoView()->onNext();
    EXPECT_EQ(shownTip(), "还未添加照片");

    page->didTakePicture(*page->takePhotoView(), photo(300, 200), *page->takePhotoView()->shootBtn());
    page->didTakePicture(*page->takePhotoView(), photo(120, 120), *page->takePhotoView()->shootBtn());
    page->takePhotoView()->onNext();
    settle();
    advance(kAnimationSeconds);
    auto editor = std::dynamic_pointer_cast<NewImageCropperViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->hasWebImage());
    // Going on from the editor ends the whole chain: the list passes to the opener's callback and
    // both pages close.
    editor->topView()->toNext();
    settle();
    advance(kAnimationSeconds);

    ASSERT_EQ(returned.size(), 1u);
    EXPECT_TRUE(returnedWeb);
    // Only the two new photos come back. The uploaded picture is reported through the flag, so the
    // opener has to keep its own record of it.
    ASSERT_EQ(returned[0]->size(), 2u);
    auto wide = returned[0]->getItem(0);
    ASSERT_TRUE(MediaItem::picture(wide, MediaItem::kCutImage));
    // The crop is the square on the shorter side of 300 x 200, so 200 wide, made without any
    // dragging.
    EXPECT_EQ(MediaItem::picture(wide, MediaItem::kCutImage)->pixelWidth(), 200);
    EXPECT_FALSE(MediaItem::picture(returned[0]->getItem(1), MediaItem::kCutImage)) << "a square photo keeps none";
    // The label's marker is removed altogether instead of being set to false, so it does not leak
    // into the opener's records.
    EXPECT_FALSE(wide->hasKey("showTips"));
    // The opener is on top again, which shows that the camera page below the editor has gone as
    // well.
    EXPECT_EQ(navigation()->topViewController(), host);
}

class NewImageCropperTest : public ImageMultiTakeTest {
protected:
    // Opens the editor directly over a plain page, with the uploaded flag chosen by the test
    // instead of derived from records.
    std::shared_ptr<NewImageCropperViewController> openEditor(const DataResultPtr& items, bool web)
    {
        open<PlainHostPage>();
        auto editor = NewImageCropperViewController::openNewImageCropperViewController(
            shownPage(), items, web, [this](DataItemArrayPtr list, bool w) {
                returned.push_back(list);
                returnedWeb = w;
            });
        settle();
        advance(kAnimationSeconds);
        return editor;
    }
    std::shared_ptr<NewCropGridCell> tile(NewImageCropperViewController& editor, int index)
    {
        editor.gridView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<NewCropGridCell>(
            editor.gridView()->ui::CollectionView::cellForItemAtIndexPath({ 0, index }));
    }
};

TEST_F(NewImageCropperTest, PhotosAreFittedToTheSquareWindow)
{
    const double W = 375;
    struct Case {
        int w, h;
        ui::Rect frame;
    };
    // The shorter side fills the window and the longer one overhangs evenly. For 600 x 300 the
    // scale is 375 / 300 = 1.25, giving 750 x 375 at x = (375 - 750) / 2 = -187.5. A photo of 401
    // x 400 would come out about 375.9 wide, yet the window itself is expected: a difference that
    // small counts as square.
    for (auto c : { Case { 400, 400, { 0, 0, W, W } }, Case { 401, 400, { 0, 0, W, W } },
             Case { 600, 300, { -W / 2, 0, 2 * W, W } }, Case { 300, 600, { 0, -W / 2, W, 2 * W } } }) {
        auto frame = NewImageCropperViewController::fittedFrame(*photo(c.w, c.h), W);
        // The tolerance covers rounding only; the extra 0.9 of the nearly square photo would still
        // be noticed.
        EXPECT_NEAR(frame.x(), c.frame.x(), 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(frame.y(), c.frame.y(), 1e-9);
        EXPECT_NEAR(frame.width(), c.frame.width(), 1e-9);
        EXPECT_NEAR(frame.height(), c.frame.height(), 1e-9);
    }
}

TEST_F(NewImageCropperTest, TheCoverLabelMarksTheFirstTileOnlyWithoutUploadedPictures)
{
    for (bool web : { false, true }) {
        auto items = list({ MediaItem::withPicture(photo(300, 200)), MediaItem::withPicture(photo(200, 200)) });
        auto editor = openEditor(items, web);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->topView()->titleLabel()->text(), "编辑照片");
        // Hidden exactly when there are uploaded pictures, because the cover is then one of those.
        EXPECT_EQ(tile(*editor, 0)->titleLabel()->isHidden(), web);
        EXPECT_TRUE(tile(*editor, 1)->titleLabel()->isHidden());
        // The strip shows a wide photo as its square and keeps that as its crop.
        EXPECT_EQ(MediaItem::picture(items->getItem(0), MediaItem::kCutImage)->pixelWidth(), 200);
        // Leaves the editor so that the second round opens its own over a clear page.
        editor->topView()->toBack();
        settle();
        advance(kAnimationSeconds);
    }
}

TEST_F(NewImageCropperTest, DraggingSpringsBackInsideTheWindowAndCropsTheVisibleSquare)
{
    auto wide = MediaItem::withPicture(photo(800, 400));
    auto items = list({ wide, MediaItem::withPicture(photo(400, 400)) });
    auto editor = openEditor(items, false);
    ASSERT_TRUE(editor);
    const double W = 375;
    // The scale is 375 / 400 = 0.9375, so 800 x 400 is shown as 750 x 375, overhanging by 187.5 on
    // each side.
    EXPECT_EQ(editor->showImgView()->frame(), (ui::Rect { -W / 2, 0, 2 * W, W }));

    // Far right: the left edge comes back to the window's left edge.
    editor->panBy({ 600, 0 });
    // The drag takes x from -187.5 to 412.5, which would leave the window empty. Only the release
    // starts the way back to 0, so the frame is read after the bounce time has passed.
    editor->panEnded();
    advance(NewImageCropperViewController::kBounceSeconds);
    EXPECT_DOUBLE_EQ(editor->showImgView()->frame().x(), 0);
    auto cut = MediaItem::picture(wide, MediaItem::kCutImage);
    ASSERT_TRUE(cut);
    // The crop is measured in the photo's own pixels, not in screen points: the window of 375
    // covers 375 / 0.9375 = 400 of them.
    EXPECT_EQ(cut->pixelWidth(), 400);
    EXPECT_EQ(cut->pixelHeight(), 400);
    // The left half of the photo: its red top-left quarter shows in the crop's corner.
    EXPECT_EQ(cut->pixels()[10 * 400 + 10], 0xFFFF0000u);

    // A tap on the second tile edits that photo; the first keeps its crop.
    editor->selectIndex(1);
    EXPECT_TRUE(items->getItem(1)->getBool("checked"));
    EXPECT_FALSE(wide->getBool("checked"));
    EXPECT_EQ(editor->index(), 1);
    EXPECT_EQ(editor->originalImage(), MediaItem::picture(items->getItem(1), MediaItem::kImgObj));
    // The same object as before: moving to another photo must not cut the first one again and lose
    // where it was dragged.
    EXPECT_EQ(MediaItem::picture(wide, MediaItem::kCutImage), cut);
    editor->finish();
    settle();
    advance(kAnimationSeconds);
    ASSERT_EQ(returned.size(), 1u);
    // Finishing must not replace it with a centred crop either.
    EXPECT_EQ(MediaItem::picture(returned[0]->getItem(0), MediaItem::kCutImage), cut);
}

TEST_F(NewImageCropperTest, ARecordWithoutPictureShowsNothingAndFallsBackToItsAddress)
{
    // Has neither a picture nor a cellType, so both must be coped with before the record goes
    // back.
    auto bare = DataItem::fromDictionary({ { "imgUrl", "http://127.0.0.1:1/x.jpg" } });
    auto editor = openEditor(list({ bare }), true);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->originalImage());
    // With no picture there is no frame to move or cut. Dragging and releasing must pass quietly
    // and leave no crop key behind, not even an empty one.
    editor->panBy({ 30, 30 });
    editor->panEnded();
    EXPECT_FALSE(bare->hasKey("cutImage"));
    editor->finish();
    settle();
    advance(kAnimationSeconds);
    ASSERT_EQ(returned.size(), 1u);
    // The record did not start with this value, so it was filled in on the way back and the opener
    // can treat it like the others.
    EXPECT_EQ(returned[0]->getItem(0)->getInt("cellType"), 1);
}

} // namespace
