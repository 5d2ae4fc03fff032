// The courseware detail with its attachments, the audio bar, the download
// for points and the comments, against the recording service.

#include "shared/pages/courseware/detail/CoursewareCommentViewController.h"
#include "shared/pages/courseware/detail/CoursewareDetailTopView.h"
#include "shared/pages/courseware/detail/CoursewareDetailViewController.h"
#include "shared/pages/courseware/detail/CoursewareDownloadView.h"
#include "shared/pages/courseware/detail/CoursewareFileList.h"
#include "shared/pages/courseware/detail/CustomProgressView.h"
#include "shared/pages/courseware/detail/FileGridView.h"
#include "shared/pages/courseware/searchResult/CoursewareListViewController.h"
#include "shared/pages/courseware/view/CommonStarView.h"
#include "shared/pages/web/WebpageViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "shared/api/ApiPaths.h"
#include "shared/view/tag/ORVTagView.h"

#include "platform/media/ScriptedStreamPlayer.h"
#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

#include "shared/image/imageNewCourseware.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedService;

// Two documents, two videos, one audio file and one of another kind, mixed on purpose so that
// sorting shows. The extra text lands right behind the last attachment, so it has to begin with a
// comma. The related courseware stands outside the detail, in items.
std::string detailJson(const std::string& extra = "")
{
    return R"({"result":true,"detailinfo":{"id":"9601","title":"好饿的毛毛虫","star":5,"point":"10",
        "schoolName":"青禾实验幼儿园","userName":"王思雨","rangeStr":"中班","praiseStatus":false,
        "praiseCount":36,"downloadCount":99,"commentCount":2,"description":"共读绘本。",
        "tagList":[{"id":"2201","value":"绘本阅读"}],"attachs":[
        {"fileType":1,"fileName":"教案","fileUrl":"http://127.0.0.1:1/files/a.pdf","fileTypeStr":"文档"},
        {"fileType":2,"fileName":"表演一","fileUrl":"http://127.0.0.1:1/files/a.mp4","fileTypeStr":"视频"},
        {"fileType":3,"fileName":"朗读","fileUrl":"http://127.0.0.1:1/files/a.mp3","fileTypeStr":"音频"},
        {"fileType":2,"fileName":"表演二","fileUrl":"http://127.0.0.1:1/files/b.mp4","fileTypeStr":"视频"},
        {"fileType":4,"fileName":"其他","fileUrl":"http://127.0.0.1:1/files/x.zip","fileTypeStr":"其他"},
        {"fileType":1,"fileName":"本地文件","fileUrl":"file:///etc/passwd","fileTypeStr":"文档"})"
        + extra + R"(]},"items":[{"id":"9602","title":"十以内加法"}]})";
}

class CoursewareDetailTest : public testing_support::PageTest {
protected:
    CoursewareDetailTest() { signIn(); }

    // The reply is scripted before the page opens because the page asks for its detail on opening;
    // settle() then delivers it, so the returned page is already filled.
    std::shared_ptr<CoursewareDetailViewController> openDetail(const DataItemPtr& row)
    {
        service().reply(ApiPath::courseware::getCoursewareInfo, detailJson());
        auto page = openWith(
            [&] { return CoursewareDetailViewController::openCoursewareDetailViewController(shownPage(), row); });
        settle();
        return page;
    }

    // Makes a new record on each call. A test that looks at what the page writes back has to keep
    // the record it passed in.
    DataItemPtr row() { return DataItem::fromDictionary({ { "id", "9601" }, { "title", "好饿的毛毛虫" } }); }
};

TEST_F(CoursewareDetailTest, AttachmentsAreSortedByKind)
{
    auto page = openDetail(row());
    ASSERT_TRUE(page->reply());
    // The row's id is all the request needs to name the courseware; the attachments come with the
    // reply.
    EXPECT_EQ(ScriptedService::field(service().sent(ApiPath::courseware::getCoursewareInfo).back(), "id"), "9601");
    EXPECT_EQ(page->title(), "好饿的毛毛虫");
    EXPECT_EQ(page->documents()->size(), 2u);
    EXPECT_EQ(page->videos()->size(), 2u);
    EXPECT_EQ(page->audios()->size(), 1u);
    EXPECT_EQ(page->others()->size(), 1u);
    // Every file is listed; only documents and audio have tiles.
    EXPECT_DOUBLE_EQ(page->fileList()->frame().size.height, 6 * 18);
    // The grids hold two documents and one audio file, three tiles for the six files listed above.
    EXPECT_EQ(page->documentGrid()->cells().size(), 2u);
    EXPECT_EQ(page->audioGrid()->cells().size(), 1u);
    // Only the first video is named.
    EXPECT_TRUE(ui::testing::find<ui::Label>(*page->previewSection(), "视频: 表演一"));
    EXPECT_FALSE(ui::testing::find<ui::Label>(*page->previewSection(), "视频: 表演二"));
    // The teacher edition lists related courseware.
    ASSERT_TRUE(page->relatedList());
    // The one entry comes from the reply's items, not from its detail.
    EXPECT_EQ(page->relatedList()->dataOfSection(0)->listData()->getItemsCount(), 1u);
}

TEST_F(CoursewareDetailTest, BarTextsFollowTheCounts)
{
    // 99 is the last count written out and 100 the first to become "99+". Zero shows the word for
    // downloading in place of a number.
    const std::pair<std::int64_t, const char*> cases[] = { { 0, "下载" }, { 1, "1" }, { 99, "99" }, { 100, "99+" } };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(CoursewareDetailTopView::downloadText(count), text) << count;
    auto page = openDetail(row());
    EXPECT_EQ(page->topView()->likeLabel()->text(), "36");
    EXPECT_EQ(page->topView()->downloadLabel()->text(), "99");
    EXPECT_EQ(page->topView()->commentLabel()->text(), "2");
    // The reply has praiseStatus false, so the user has not liked this yet and the button is open.
    EXPECT_TRUE(page->topView()->likeButton()->isEnabled());
}

// No reply is scripted for the like, so the request stays open and the test can look at the page
// before and after the answer.
TEST_F(CoursewareDetailTest, ALikeWithoutACountInTheReplyAddsOne)
{
    auto page = openDetail(row());
    page->onClickPrise();
    // The button is disabled while the request is open, which keeps a second tap from sending a
    // second like.
    EXPECT_FALSE(page->topView()->likeButton()->isEnabled());
    auto sent = service().sent(ApiPath::praise::addPraise);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "type"), "7");
    EXPECT_EQ(page->topView()->likePicture()->image(), imageNewCourseware::courseware_icon_collect_selected())
        << "the like shows at once";
    // A praiseCount of 0 right after a like counts as no count given, so the page adds one to what
    // it shows: 36 becomes 37.
    ASSERT_TRUE(service().answerLatest(
        ApiPath::praise::addPraise, DataResult::fromJSONString(R"({"result":true,"detailinfo":{"praiseCount":0}})")));
    settle();
    EXPECT_EQ(page->topView()->likeLabel()->text(), "37");
    // After a success the button stays disabled, unlike after the refusal in the next test.
    EXPECT_FALSE(page->topView()->likeButton()->isEnabled());
}

// The like is drawn before the service answers, so a refusal has to undo it: the picture goes
// back, the count stays at 36 and the button opens again.
TEST_F(CoursewareDetailTest, AFailedLikeCanBeTriedAgain)
{
    auto page = openDetail(row());
    page->onClickPrise();
    ASSERT_TRUE(service().answerLatest(
        ApiPath::praise::addPraise, DataResult::fromJSONString(R"({"result":false,"message":"稍后再试"})")));
    settle();
    EXPECT_TRUE(page->topView()->likeButton()->isEnabled());
    EXPECT_EQ(page->topView()->likeLabel()->text(), "36");
    EXPECT_EQ(page->topView()->likePicture()->image(), imageNewCourseware::courseware_icon_collect_normal())
        << "a refused like is not drawn as a like";
}

TEST_F(CoursewareDetailTest, LeavingWritesTheReceivedCountsBackOnly)
{
    // The same record is passed to the page and kept here, because closing the page writes the
    // counts into it for the list the user came from. It had no counts before.
    auto shown = row();
    auto page = openDetail(shown);
    page->closeViewController(false);
    settle();
    EXPECT_EQ(shown->getInt("downloadCount"), 99);
    EXPECT_EQ(shown->getInt("praiseCount"), 36);

    // A detail that never arrived writes nothing back.
    auto unseen = DataItem::fromDictionary({ { "id", "9609" }, { "praiseCount", "5" } });
    // With the scripted reply taken away the detail request goes unanswered, and the page is
    // closed in that state.
    service().unscript(ApiPath::courseware::getCoursewareInfo);
    auto second = openWith(
        [&] { return CoursewareDetailViewController::openCoursewareDetailViewController(shownPage(), unseen); });
    second->closeViewController(false);
    settle();
    // The old value is still the string "5" and no praiseStatus key has appeared. Writing back
    // counts that never came would have replaced good values in the list.
    EXPECT_EQ(unseen->getString("praiseCount"), "5");
    EXPECT_FALSE(unseen->hasKey("praiseStatus"));
}

TEST_F(CoursewareDetailTest, DocumentTilesOpenOnlyWebAddresses)
{
    auto page = openDetail(row());
    // The index counts documents only. The local file is the last attachment in the reply but the
    // second document, hence index 1.
    page->documentGrid()->didSelectItemAtIndex(1); // file:///etc/passwd
    settle();
    EXPECT_EQ(testing_support::shownTip(), "该文件地址无法打开");
    EXPECT_EQ(navigation()->topViewController(), page);
    EXPECT_TRUE(page->keepVideo());

    page->documentGrid()->didSelectItemAtIndex(0);
    advance(kAnimationSeconds);
    auto web = std::dynamic_pointer_cast<WebpageViewController>(navigation()->topViewController());
    ASSERT_TRUE(web);
    web->closeViewController(false);
    // The condition never comes true, so this simply lets two seconds pass; the result is not
    // used. Other tests below do the same.
    waitFor([] { return false; }, 2.0);
}

// The play picture starts the inline player only for a web address; any other
// address shows the video area empty and says so.
TEST_F(CoursewareDetailTest, TheInlineVideoPlaysOnlyAWebAddress)
{
    struct Case {
        const char* address;
        bool plays;
    };
    const Case cases[] = {
        { "http://127.0.0.1:1/files/a.mp4", true },
        { "file:///tmp/a.mp4", false },
        { "rtmp://127.0.0.1/live/a", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        std::string json = detailJson();
        // Has to match the first video's address in detailJson() letter for letter. If it were not
        // found, replace() would throw for a position beyond the end.
        const std::string first = "http://127.0.0.1:1/files/a.mp4";
        json.replace(json.find(first), first.size(), c.address);
        // The reply of the turn before is removed, so that this page gets the address under test.
        service().unscript(ApiPath::courseware::getCoursewareInfo);
        service().reply(ApiPath::courseware::getCoursewareInfo, json);
        auto page = openWith(
            [&] { return CoursewareDetailViewController::openCoursewareDetailViewController(shownPage(), row()); });
        settle();
        page->onPlayVideo();
        settle();
        // The video area opens in all three cases; what differs is whether a player is created in
        // it.
        EXPECT_FALSE(page->videoArea()->isHidden());
        EXPECT_EQ(page->player() != nullptr, c.plays);
        if (!c.plays)
            EXPECT_EQ(testing_support::shownTip(), "该视频地址无法播放");
        page->closeViewController(false);
        settle();
    }
    advance(2);
}

// Follows one bar through its life: shown but idle, playing, dragged, paused, played again, closed
// and shown once more. The scripted player lets the test set the playing position itself.
TEST_F(CoursewareDetailTest, TheAudioBarRefreshesUntilItClosesAndLeavesADraggedThumbAlone)
{
    auto page = openDetail(row());
    page->audioGrid()->didSelectItemAtIndex(0);
    auto bar = page->audioGrid()->progressView();
    ASSERT_TRUE(bar && bar->superview());
    EXPECT_EQ(bar->url(), "http://127.0.0.1:1/files/a.mp3");
    // Showing the bar does not start the refresh; that begins with onPlay().
    EXPECT_FALSE(bar->isRefreshing());

    bar->onPlay();
    auto player = std::dynamic_pointer_cast<media::ScriptedStreamPlayer>(bar->player());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->contentURL(), "http://127.0.0.1:1/files/a.mp3");
    EXPECT_TRUE(bar->playButton()->isSelected());
    // The player reports a length of 10, and 2.5 of 10 puts the slider at 0.25. The time that
    // passes next gives the refresh a chance to run.
    player->finishPreparing(10);
    player->advanceTo(2.5, 10);
    advance(0.2);
    EXPECT_NEAR(bar->slider()->value(), 0.25, 1e-9);

    // While the thumb is held the refresh leaves it where the user put it.
    auto& slider = *bar->slider();
    // The touch dispatcher works on the window, so points of the slider are converted with nullptr
    // as the target to get window coordinates.
    const ui::Point thumb = slider.convertPointTo(slider.thumbRect().center(), nullptr);
    const ui::Point target
        = slider.convertPointTo({ slider.bounds().size.width * 0.8, slider.bounds().center().y }, nullptr);
    ui::TouchDispatcher finger(window());
    const int id = finger.touchDown(thumb);
    // A negative id would mean that no touch was begun, and the moves below would test nothing.
    ASSERT_GE(id, 0);
    finger.touchMove(id, target);
    // The value is taken as it is and only checked to lie past the middle, since the exact place
    // depends on where in the thumb the finger took hold.
    const double held = slider.value();
    EXPECT_GT(held, 0.5);
    // Without the hold the refresh would now pull the slider to 3 of 10. That very value, 0.3,
    // appears after the finger lifts.
    player->advanceTo(3, 10);
    advance(0.3);
    EXPECT_DOUBLE_EQ(slider.value(), held);
    finger.touchUp(id, target);
    // Let go, the slider follows the player again.
    advance(0.2);
    EXPECT_NEAR(slider.value(), 0.3, 1e-9);

    // Paused, the bar stops refreshing (an idle page does not wake); played again, it refreshes.
    bar->onPlay();
    // onPlay() works as a switch: this second call pauses, and the next one plays again.
    EXPECT_FALSE(bar->playButton()->isSelected());
    EXPECT_FALSE(bar->isRefreshing());
    bar->onPlay();
    EXPECT_TRUE(bar->isRefreshing());

    // A tap on the strip keeps the bar; the dim closes it and its refresh.
    ASSERT_TRUE(ui::testing::tap(*bar->barStrip(), ui::Point { 370, 5 }));
    EXPECT_TRUE(bar->superview());
    ASSERT_TRUE(ui::testing::tap(*bar->background(), ui::Point { 20, 20 }));
    EXPECT_FALSE(bar->superview());
    EXPECT_FALSE(bar->isRefreshing());
    // Closing also lets go of the player, so a closed bar cannot go on sounding.
    EXPECT_FALSE(bar->player());

    // A second audio tap shows the bar again, stopped at 0.
    page->audioGrid()->didSelectItemAtIndex(0);
    // The grid keeps one bar and reuses it, so the old position and the selected button have to be
    // reset each time it is shown.
    EXPECT_EQ(page->audioGrid()->progressView(), bar);
    EXPECT_DOUBLE_EQ(bar->slider()->value(), 0);
    EXPECT_FALSE(bar->playButton()->isSelected());
    bar->close();
}

class CoursewareDownloadTest : public CoursewareDetailTest { };

TEST_F(CoursewareDownloadTest, TheCostNeverGoesBelowZero)
{
    // A negative price and a record without any point key both read as 0.
    const std::pair<DataItemPtr, const char*> cases[] = {
        { DataItem::fromDictionary({ { "point", "10" } }), "下载本课件需10个积分" },
        { DataItem::fromDictionary({ { "point", "0" } }), "下载本课件需0个积分" },
        { DataItem::fromDictionary({ { "point", "-5" } }), "下载本课件需0个积分" },
        { DataItem::create(), "下载本课件需0个积分" },
    };
    for (const auto& [record, text] : cases)
        EXPECT_EQ(CoursewareDownloadView::costText(*record), text);
}

// Runs one dialog per kind of reply and checks the record, the callback, the text and what the
// action button does next. The record's count changes only when the reply brings one; the callback
// runs on success alone.
TEST_F(CoursewareDownloadTest, OutcomesOfTheDownload)
{
    struct Case {
        const char* name;
        DataResultPtr reply;
        int downloadCount;
        bool blockCalled;
        const char* message;
        int actionId;
        bool actionShown;
    };
    // Both flags mark a failure that arose on the phone, not an answer of the service. The case
    // with a message keeps the download action so the user can try again; the one without falls
    // back to the points text and the rules.
    auto localFailure = DataResult::create();
    localFailure->setHasError(true);
    localFailure->setLocalError(true);
    localFailure->setMessage("网络连接失败");
    auto silentLocalFailure = DataResult::create();
    silentLocalFailure->setHasError(true);
    silentLocalFailure->setLocalError(true);
    const Case cases[] = {
        { "success", DataResult::fromJSONString(R"({"result":true,"detailinfo":{"downloadCount":100}})"), 100, true,
            "课件下载成功，请至PC端获取使用", CoursewareDownloadView::kActionDownload, false },
        { "success without a count",
            DataResult::fromJSONString(R"({"result":true,"message":"已扣除10积分","detailinfo":{}})"), 99, true,
            "已扣除10积分", CoursewareDownloadView::kActionDownload, false },
        { "too few points", DataResult::fromJSONString(R"({"result":false,"message":""})"), 99, false,
            "抱歉，您的积分不够", CoursewareDownloadView::kActionPointRules, true },
        // The service never answered: nothing was charged, the question stays.
        { "no connection", localFailure, 99, false, "网络连接失败", CoursewareDownloadView::kActionDownload, true },
        // Without a text of its own a failure reads as any refused download.
        { "a local failure without a text", silentLocalFailure, 99, false, "抱歉，您的积分不够",
            CoursewareDownloadView::kActionPointRules, true },
    };
    for (const auto& c : cases) {
        // A fresh record for each case, starting at 99, so that 99 afterwards means untouched and
        // 100 means taken from the reply.
        auto record = DataItem::fromDictionary({ { "id", "9601" }, { "point", "10" }, { "downloadCount", 99 } });
        auto dialog = CoursewareDownloadView::showCoursewareDownloadView(shownPage(), record);
        bool blockCalled = false;
        // The block captures a local by reference, so it must not be called after this turn of the
        // loop; the reply is delivered and the dialog closed before the turn ends.
        dialog->setMyBlock([&](const DataItemPtr&) { blockCalled = true; });
        advance(0.3);
        // The dim behind the dialog has faded in to its final opacity after the 0.3 seconds above.
        EXPECT_DOUBLE_EQ(dialog->maskView()->alpha(), 0.3) << c.name;
        dialog->onAction();
        // A second tap before the reply would count a second download on the service.
        dialog->onAction();
        ASSERT_EQ(service().sent(ApiPath::courseware::downloadCourseware).size(), 1u) << c.name;
        EXPECT_EQ(ScriptedService::field(service().sent(ApiPath::courseware::downloadCourseware)[0], "id"), "9601");
        // The reply is held back until here, which leaves the request open during both taps.
        ASSERT_TRUE(service().answerLatest(ApiPath::courseware::downloadCourseware, c.reply));
        settle();
        EXPECT_EQ(record->getInt("downloadCount"), c.downloadCount) << c.name;
        EXPECT_EQ(blockCalled, c.blockCalled) << c.name;
        EXPECT_EQ(dialog->messageLabel()->text(), c.message) << c.name;
        EXPECT_EQ(dialog->actionId(), c.actionId) << c.name;
        // After a success there is nothing more to do, so the action is hidden. After a failure it
        // stays, either to try again or to open the rules.
        EXPECT_EQ(!dialog->actionLabel()->isHidden(), c.actionShown) << c.name;
        dialog->onClose();
        EXPECT_FALSE(dialog->superview()) << c.name;
        // Empties the recorded requests, since the check above expects exactly one for each case.
        service().clear();
    }
}

TEST_F(CoursewareDownloadTest, ThePointsStateLeadsToTheRules)
{
    // The result is dropped; the call is made for the navigation controller, which the rules page
    // is pushed onto later.
    navigation();
    auto record = DataItem::fromDictionary({ { "id", "9601" }, { "point", "10" } });
    auto dialog = CoursewareDownloadView::showCoursewareDownloadView(shownPage(), record);
    dialog->onAction();
    // Unlike the case in the test above, this refusal brings its own text, and it still leads to
    // the rules.
    ASSERT_TRUE(service().answerLatest(ApiPath::courseware::downloadCourseware,
        DataResult::fromJSONString(R"({"result":false,"message":"抱歉，您的积分不够，下载本课件需10个积分"})")));
    settle();
    EXPECT_EQ(dialog->actionLabel()->text(), "查看积分规则");
    // The same method as the first tap, but the refusal has changed the action, so it now closes
    // the dialog and opens the rules page instead of sending another download.
    dialog->onAction();
    advance(kAnimationSeconds);
    EXPECT_FALSE(dialog->superview());
    auto web = std::dynamic_pointer_cast<WebpageViewController>(navigation()->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->title(), "积分规则");
    web->closeViewController(false);
    settle();
}

TEST_F(CoursewareDownloadTest, TheDetailHeaderShowsTheNewCount)
{
    auto page = openDetail(row());
    page->onClickDownload();
    // The dialog is looked up in the window, not in the page, because it is laid over the page.
    auto dialog = ui::testing::find<CoursewareDownloadView>(*window());
    ASSERT_TRUE(dialog);
    dialog->onAction();
    ASSERT_TRUE(service().answerLatest(ApiPath::courseware::downloadCourseware,
        DataResult::fromJSONString(R"({"result":true,"detailinfo":{"downloadCount":100}})")));
    settle();
    // The new count of 100 travels from the reply through the dialog to the page's header, where
    // it passes the limit of 99.
    EXPECT_EQ(page->topView()->downloadLabel()->text(), "99+");
    dialog->onClose();
}

// The frame is 10 by 9, and the picture must fit inside it with its own proportions, so it may
// fill one side and leave room on the other.
TEST_F(CoursewareDownloadTest, ThePointMarkKeepsItsShape)
{
    auto page = openDetail(row());
    auto diamond = page->topView()->diamond();
    ASSERT_TRUE(diamond->image());
    const ui::Size picture = diamond->image()->size();
    const ui::Rect drawn = diamond->imageRect();
    EXPECT_NEAR(diamond->frame().size.width, 10, 0.01);
    EXPECT_NEAR(diamond->frame().size.height, 9, 0.01);
    EXPECT_NEAR(drawn.size.width / drawn.size.height, picture.width / picture.height, 0.01) << "not stretched";
    EXPECT_LE(drawn.size.width, 10.01);
    EXPECT_LE(drawn.size.height, 9.01);
}

class CoursewareCommentTest : public CoursewareDetailTest {
protected:
    // Only the tag dictionary is scripted. The request for the comment list stays open, and a test
    // that needs it answered does so itself.
    std::shared_ptr<CoursewareCommentViewController> openComments()
    {
        service().reply(ApiPath::dict::getDict,
            R"({"result":true,"items":[{"id":"2301","value":"内容丰富"},{"id":"2302","value":"实用性强"}]})");
        auto page = openWith([] {
            return CoursewareCommentViewController::openCoursewareCommentViewController(
                shownPage(), DataItem::fromDictionary({ { "id", "9601" } }));
        });
        settle();
        return page;
    }
};

TEST_F(CoursewareCommentTest, QuickTagsAppendToTheText)
{
    auto page = openComments();
    ASSERT_TRUE(page->inputView());
    // Calls the method the tag view would call on a tap. A blank goes before each tag, the first
    // one too, so the text starts with a blank even in an empty box.
    page->tagValue(*page->tagView(), "内容丰富");
    EXPECT_EQ(page->inputView()->text(), " 内容丰富");
    page->tagValue(*page->tagView(), "实用性强");
    EXPECT_EQ(page->inputView()->text(), " 内容丰富 实用性强");
}

TEST_F(CoursewareCommentTest, AnEmptyCommentIsSentWithItsRatings)
{
    auto page = openComments();
    page->inputView()->setText("");
    page->onSubmit();
    auto sent = service().sent(ApiPath::comment::addComment);
    ASSERT_EQ(sent.size(), 1u) << "the page checks nothing itself";
    EXPECT_EQ(ScriptedService::field(sent[0], "content"), "");
    // Nobody touched the stars, so 5 is what each rating starts with.
    EXPECT_EQ(ScriptedService::field(sent[0], "star1"), "5");
    EXPECT_EQ(ScriptedService::field(sent[0], "star2"), "5");
    EXPECT_EQ(ScriptedService::field(sent[0], "star3"), "5");
    waitFor([] { return false; }, 2.0);
}

TEST_F(CoursewareCommentTest, ASentCommentCarriesTheRatingsAndIsAnnounced)
{
    auto page = openComments();
    // Without a path this answers the latest request, which is the comment list the page asked for
    // on opening.
    ASSERT_TRUE(service().answerLatest(DataResult::fromJSONString(R"({"result":true,"items":[]})")));
    int announced = 0;
    // The token has to be kept in a variable, because the observer lives only as long as it does.
    auto token = os::Environment::current().notificationCenter().addObserver(
        CoursewareCommentViewController::kCommentSuccessNotify, nullptr, [&](const os::Notification&) { ++announced; });
    // The first and third ratings change while the second keeps its 5, so a mixed-up order would
    // show in star1 to star3 below.
    page->starViews()[0]->setStarCount(3);
    page->starViews()[2]->setStarCount(4);
    page->inputView()->setText("很实用");
    page->onSubmit();
    EXPECT_FALSE(page->sendButton()->isEnabled());
    // Called directly, so the disabled button does not stand in the way: the page itself has to
    // refuse a second send while the first is open.
    page->onSubmit();
    auto sent = service().sent(ApiPath::comment::addComment);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "relatedId"), "9601");
    EXPECT_EQ(ScriptedService::field(sent[0], "type"), "7");
    EXPECT_EQ(ScriptedService::field(sent[0], "content"), "很实用");
    EXPECT_EQ(ScriptedService::field(sent[0], "star1"), "3");
    EXPECT_EQ(ScriptedService::field(sent[0], "star2"), "5");
    EXPECT_EQ(ScriptedService::field(sent[0], "star3"), "4");
    ASSERT_TRUE(service().answerLatest(ApiPath::comment::addComment, DataResult::fromJSONString(R"({"result":true})")));
    settle();
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(page->sendButton()->isEnabled());
    // The text is cleared only after the service accepted the comment. A failed send keeps it, as
    // a later test checks.
    EXPECT_EQ(page->inputView()->text(), "");
    // The list reloads from page 1.
    EXPECT_EQ(ScriptedService::field(service().sent(ApiPath::comment::getCommentList).back(), "pageno"), "1");
    // Answers the reload that the sent comment started, so that no request is left open at the
    // end.
    ASSERT_TRUE(service().answerLatest(DataResult::fromJSONString(R"({"result":true,"items":[]})")));
    settle();
}

// The input box stands under the quick-comment tags, and never over the
// "速评" label beside them, also when the tags failed to load and the empty
// cloud is shorter than the label.
TEST_F(CoursewareCommentTest, TheInputNeverCoversTheQuickCommentLabel)
{
    // One reply fills the tag cloud and the other leaves it empty, which makes it shorter than the
    // label beside it.
    const char* replies[] = {
        R"({"result":true,"items":[{"id":"2301","value":"内容丰富"},{"id":"2302","value":"实用性强"}]})",
        R"({"result":false,"hasError":true,"message":"字典读取失败"})",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        service().unscript(ApiPath::dict::getDict);
        service().reply(ApiPath::dict::getDict, reply);
        auto page = openWith([] {
            return CoursewareCommentViewController::openCoursewareCommentViewController(
                shownPage(), DataItem::fromDictionary({ { "id", "9601" } }));
        });
        settle();
        ASSERT_TRUE(page->inputView());
        // The label is found by its exact text, including the blanks between the two characters.
        auto label = ui::testing::find<ui::Label>(*page->view(), "速       评");
        ASSERT_TRUE(label);
        const auto input = page->inputView()->frame();
        // The input has to clear both neighbours, so whichever reaches further down decides. With
        // tags that may be the cloud, without them it is the label.
        EXPECT_GE(input.minY(), label->frame().maxY());
        EXPECT_GE(input.minY(), page->tagView()->frame().maxY());
        page->closeViewController(false);
        settle();
    }
    advance(2);
}

TEST_F(CoursewareCommentTest, AFailedSendKeepsTheTextForAnotherTry)
{
    auto page = openComments();
    page->inputView()->setText("很实用");
    page->onSubmit();
    // The refusal has no message, so the page shows its own text for a failed send.
    ASSERT_TRUE(
        service().answerLatest(ApiPath::comment::addComment, DataResult::fromJSONString(R"({"result":false})")));
    settle();
    EXPECT_EQ(testing_support::shownTip(), "发布失败");
    EXPECT_EQ(page->inputView()->text(), "很实用");
    EXPECT_TRUE(page->sendButton()->isEnabled());
    waitFor([] { return false; }, 2.0);
}

TEST_F(CoursewareDetailTest, TheTagListSwitchesBetweenTagsInOnePage)
{
    // No reply is scripted and nothing settles, so the first load is still open when the next tag
    // is chosen. The list must not wait for it or drop the new choice.
    auto list = openWith([] {
        return CoursewareListViewController::openCoursewareListViewController(
            shownPage(), DataItem::fromDictionary({ { "id", "2201" }, { "value", "绘本阅读" } }));
    });
    EXPECT_EQ(list->title(), "\"绘本阅读\" -- 相关课件");
    auto first = service().sent(ApiPath::courseware::getCoursewareList).back();
    EXPECT_EQ(ScriptedService::field(first, "type"), "2");
    EXPECT_EQ(ScriptedService::field(first, "id"), "2201");
    EXPECT_EQ(ScriptedService::field(first, "rangeId"), "");
    // A tag tapped while the first load runs still reloads.
    list->searchCourseware(DataItem::fromDictionary({ { "id", "2205" }, { "value", "美术手工" } }));
    EXPECT_EQ(list->title(), "\"美术手工\" -- 相关课件");
    EXPECT_EQ(ScriptedService::field(service().sent(ApiPath::courseware::getCoursewareList).back(), "id"), "2205");

    // This record has a name and KeyForFamousType where the tags have a value. The title is then
    // the bare name, and the request goes out with type 3 instead of 2.
    auto famous = DataItem::fromDictionary({ { "id", "9711" }, { "name", "李晓薇 老师" }, { "KeyForFamousType", 2 } });
    list->searchCourseware(famous);
    EXPECT_EQ(list->title(), "李晓薇 老师");
    EXPECT_EQ(ScriptedService::field(service().sent(ApiPath::courseware::getCoursewareList).back(), "type"), "3");
}

} // namespace
