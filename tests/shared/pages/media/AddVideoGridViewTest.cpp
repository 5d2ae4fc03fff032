/*
 * Exercises the video grid from recording to playing, uploading and deleting, with a scripted
 * recorder in place of a real one. The fixture installs a recorder factory that keeps the newest
 * recorder in a member, then puts the grid on an open page with an owner that logs what it is
 * told. A test taps the add tile and finishes the recorder itself, so both the files and the
 * moment of completion are under its control. Steps that present or dismiss a page are followed by
 * settle and advance, because the checks after them read the resulting state.
 */
#include "shared/pages/media/AddVideoGridView.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/pages/media/AddVideoGridCell.h"

#include "MediaTestSupport.h"

#include "kit/app/AppControllers.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/FileUtil.h"
#include "platform/os/Paths.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "shared/pages/chat/ChatVideoViewController.h"
#include "shared/view/LittleVideoView.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"

#include <cstdio>

namespace {

using testing_support::shownTip;

// The cloud recorder as the tests drive it: its page is a plain page, and
// the test finishes the recording.
class ScriptedRecorder : public media::ShortVideoRecorder {
public:
    // Nothing is recorded here: the settings and the page are kept so that a test can inspect them
    // and later call finish on the recorder.
    std::shared_ptr<ui::ViewController> createRecordViewController(const Settings& given) override
    {
        settings = given;
        page = std::make_shared<ui::ViewController>();
        return page;
    }
    Settings settings;
    // Null until the grid asks for the record page, which is how record() tells that the tap
    // really reached the recorder.
    std::shared_ptr<ui::ViewController> page;
};

class VideoOwner : public AddMediaDelegate {
public:
    // Logs an empty text like any other, so a failed upload shows up as an entry holding "" and
    // can be told from no call at all.
    void onMediaUrls(const std::string& text) override { urls.push_back(text); }
    void onResizeAddMediaGridView(AddMediaGridView&) override { }
    std::vector<std::string> urls;
};

class VideoHostPage : public BaseViewController { };

class AddVideoGridViewTest : public testing_support::PageTest {
protected:
    // Address, album folder and recorder factory are set before the page and the grid exist, so
    // the grid cannot pick up other values while it is built.
    AddVideoGridViewTest()
    {
        AppSettings::current().apiBase = "http://127.0.0.1:8123";
        services::PhotoAlbum::shared()->setFolder(root() + "/album");
        os::file::makeDirectories(root() + "/album");
        // The lambda captures this, so it is only usable while the fixture lives; each new fixture
        // installs its own. A further call replaces the member, leaving the earlier recorder to
        // whoever still holds it.
        media::ShortVideoRecorder::setFactory([this] {
            recorder = std::make_shared<ScriptedRecorder>();
            return recorder;
        });
        page = open<VideoHostPage>();
        grid = AddVideoGridView::create();
        // The owner already exists, since its member initializer runs before the constructor body.
        grid->setMyDelegate(owner);
        page->view()->addSubview(grid);
    }
    // Lays the grid out before asking for the cell. The qualified call goes straight to the
    // collection view's lookup, past any override in the grid. The cast gives null if there is no
    // cell or it is of another type.
    std::shared_ptr<AddVideoGridCell> tile(int index)
    {
        grid->layoutIfNeeded();
        return std::dynamic_pointer_cast<AddVideoGridCell>(
            grid->ui::CollectionView::cellForItemAtIndexPath({ 0, index }));
    }
    // Opens the recorder from the add tile and records a clip of `bytes`.
    void record(const std::string& bytes)
    {
        // Operation 0 is the plain tap. With nothing held the list has one entry, the add tile, so
        // the index is 1 - 1 = 0. The count becomes a signed long before the subtraction.
        grid->mediaCellOperate(0, long(grid->showItemsList()->getItemsCount()) - 1);
        settle();
        advance(kAnimationSeconds);
        // A fatal assertion leaves record() only; the calling test carries on, so it has to check
        // the outcome for itself.
        ASSERT_TRUE(recorder && recorder->page);
        // The counter moves here and is only read on the next line, so both files of a recording
        // share a number: the first gives clip1.mp4 and clip1.png.
        const std::string video = root() + "/clip" + std::to_string(++clips) + ".mp4";
        const std::string thumbnail = root() + "/clip" + std::to_string(clips) + ".png";
        ASSERT_TRUE(os::file::writeAtomically(video, bytes));
        ASSERT_TRUE(os::file::writeAtomically(thumbnail, *media_testing::photo(64, 48)->pngData()));
        // Called only once both files are on disk, so the paths handed over can be opened at once.
        recorder->finish(video, thumbnail);
        settle();
        advance(kAnimationSeconds);
    }

    std::shared_ptr<ScriptedRecorder> recorder;
    std::shared_ptr<VideoHostPage> page;
    std::shared_ptr<AddVideoGridView> grid;
    std::shared_ptr<VideoOwner> owner = std::make_shared<VideoOwner>();
    int clips = 0;
};

TEST_F(AddVideoGridViewTest, TheAddTileOpensTheRecorderAndAGivenUpRecordingAddsNothing)
{
    EXPECT_EQ(grid->maxCount(), 1);
    ASSERT_EQ(grid->showItemsList()->getItemsCount(), 1u);
    EXPECT_TRUE(tile(0)->playIcon()->isHidden());
    grid->mediaCellOperate(0, 0);
    settle();
    advance(kAnimationSeconds);
    ASSERT_TRUE(recorder);
    EXPECT_EQ(recorder->settings.minDuration, 3);
    EXPECT_EQ(recorder->settings.maxDuration, 60);
    EXPECT_EQ(recorder->settings.bitRate, 800000);
    // The record page is wrapped in a navigation controller, so what is presented is the wrapper
    // and the recorder's page is its top.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation()->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(presented->isNavigationBarHidden());
    EXPECT_EQ(presented->topViewController(), recorder->page);

    // Empty paths mean that the recording was given up: the presented page has to go and no record
    // may be added.
    recorder->finish("", "");
    settle();
    advance(kAnimationSeconds);
    EXPECT_FALSE(navigation()->presentedViewController());
    EXPECT_EQ(grid->mediaItems()->getItemsCount(), 0u);
}

TEST_F(AddVideoGridViewTest, ARecordingIsUploadedOnceMovedIntoTheCacheAndDeliveredAgainWithoutUpload)
{
    record("clip bytes");
    ASSERT_EQ(grid->mediaItems()->getItemsCount(), 1u);
    EXPECT_EQ(grid->showItemsList()->getItemsCount(), 1u) << "no add tile with the one video held";
    // Kept across the upload on purpose: the same record first names the recorded file and
    // afterwards the cached one.
    auto item = grid->mediaItems()->getItem(0);
    EXPECT_EQ(item->getString("originVideoPath"), root() + "/clip1.mp4");
    EXPECT_TRUE(MediaItem::picture(item, MediaItem::kImgObj)) << "the thumbnail";
    EXPECT_FALSE(tile(0)->playIcon()->isHidden());
    EXPECT_DOUBLE_EQ(tile(0)->playIcon()->frame().width(), tile(0)->bounds().width() / 3);

    // A tap on the video plays it on the video page.
    grid->mediaCellOperate(0, 0);
    settle();
    advance(kAnimationSeconds);
    auto player = std::dynamic_pointer_cast<ChatVideoViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->url(), root() + "/clip1.mp4");
    player->onTouch();
    settle();
    advance(kAnimationSeconds);

    // The upload runs on after this call returns. The progress tip is there at once, while the
    // address has to be waited for.
    grid->requestUrls();
    EXPECT_EQ(shownTip(), "上传视频中...");
    ASSERT_TRUE(waitFor([&] { return !owner->urls.empty(); }, 5));
    const std::string url = owner->urls[0];
    // rfind with position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(url.rfind("http://127.0.0.1:8123/media/", 0), 0u) << url;
    EXPECT_EQ(grid->videoUrl(), url);
    const std::string cached = LittleVideoView::cacheFileFor(url);
    // A missing file reads as "" and fails the comparison instead of dereferencing an empty
    // optional. Together with the next check this shows a move, not a copy.
    EXPECT_EQ(os::file::read(cached).value_or(""), "clip bytes");
    EXPECT_FALSE(os::file::exists(root() + "/clip1.mp4"));
    EXPECT_EQ(item->getString("originVideoPath"), cached) << "the record follows its file";

    grid->requestUrls();
    // Checked without waiting: an address already known is delivered inside the call itself.
    ASSERT_EQ(owner->urls.size(), 2u);
    EXPECT_EQ(owner->urls[1], url);
}

TEST_F(AddVideoGridViewTest, AFailedUploadTellsTheOwnerNothingAndDeletingDropsTheAddress)
{
    record("clip bytes");
    // The record still names the file after it is gone, which makes the upload fail.
    std::remove((root() + "/clip1.mp4").c_str());
    grid->requestUrls();
    // Waits for an entry in the log, not for a non-empty address, since failure is reported as "".
    ASSERT_TRUE(waitFor([&] { return !owner->urls.empty(); }, 5));
    EXPECT_EQ(owner->urls[0], "");
    EXPECT_EQ(shownTip(), "上传视频失败");
    EXPECT_TRUE(grid->videoUrl().empty());

    record("second clip");
    grid->requestUrls();
    // The failed attempt's entry stays in the log, so the new answer is the second one.
    ASSERT_TRUE(waitFor([&] { return owner->urls.size() == 2; }, 5));
    EXPECT_FALSE(owner->urls[1].empty());

    // Deleting the video: the add tile comes back and its address goes with it.
    grid->mediaCellOperate(1, 0);
    EXPECT_EQ(grid->mediaItems()->getItemsCount(), 0u);
    EXPECT_TRUE(grid->videoUrl().empty());
    EXPECT_TRUE(tile(0)->playIcon()->isHidden());
    // With no video the upload of nothing fails as any failed upload does.
    grid->requestUrls();
    ASSERT_TRUE(waitFor([&] { return owner->urls.size() == 3; }, 5));
    EXPECT_EQ(owner->urls[2], "");
    EXPECT_EQ(shownTip(), "上传视频失败");
}

} // namespace
