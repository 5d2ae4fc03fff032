// Feedback: the feed and its new-reply tip, the user's own posts, the reply
// list and a post's page, praise and deletion with type 9, and writing a
// post with pictures or a short video; the entries of the personal pages and
// of a chat group's settings.
#include "teacher/pages/mine/feedback/FeedbackListCell.h"
#include "teacher/pages/mine/feedback/FeedbackMessageViewController.h"
#include "teacher/pages/mine/feedback/FeedbackPhotosViewController.h"
#include "teacher/pages/mine/feedback/FeedbackVideoViewController.h"
#include "teacher/pages/mine/feedback/FeedbackViewController.h"
#include "teacher/pages/mine/feedback/MineFeedbackViewController.h"
#include "teacher/pages/mine/feedback/MinePostsDetailViewController.h"

#include "shared/pages/media/MediaTestSupport.h"

#include "kit/constant/AppSettings.h"
#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "platform/media/ShortVideoRecorder.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiPaths.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/pages/media/AddMediaGridView.h"
#include "shared/util/EditionPages.h"
#include "shared/util/Setting.h"
#include "shared/util/SysUtil.h"
#include "shared/util/UserInfo.h"
#include "standin/StandinServer.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <algorithm>

namespace {

namespace uit = ui::testing;
using testing_support::ScriptedService;
using testing_support::shownTip;
using namespace testing_support::demo;

// Gives 0 both when section 0 does not exist yet and when it is empty, so a test can poll it
// before the first load has built the section. For the same reason a 0 alone does not show that a
// load has finished.
std::size_t rowsOf(ListView& list)
{
    auto section = list.dataOfSection(0);
    return section ? section->listData()->getItemsCount() : 0;
}

// Replaces the real recorder in the video test. It films nothing: it only hands out a bare page,
// and the test itself calls finish() with files it has prepared.
class FeedbackRecorder : public media::ShortVideoRecorder {
public:
    std::shared_ptr<ui::ViewController> createRecordViewController(const Settings&) override
    {
        page = std::make_shared<ui::ViewController>();
        return page;
    }
    // Null until createRecordViewController() runs, so a set pointer is the proof that the
    // recording page was really asked for.
    std::shared_ptr<ui::ViewController> page;
};

class FeedbackPagesTest : public testing_support::PageTest {
protected:
    // Opens the feed from the page shown at that moment and lets the opening animation run out, so
    // later taps and front-page checks meet a page at rest. No request is answered here: with
    // scripted replies the first load is still pending on return.
    std::shared_ptr<FeedbackViewController> openFeed()
    {
        auto feed
            = openWith([] { return BaseViewController::showBaseViewController<FeedbackViewController>(shownPage()); });
        advance(kAnimationSeconds);
        return feed;
    }
    // The send button is a custom view inside the right bar item, so the tap goes to that view and
    // not to the item. The ASSERT macros return only from this helper; the calling test goes on
    // after a failure here.
    void tapSend(ui::ViewController& page)
    {
        auto item = page.navigationItem().rightBarButtonItem();
        ASSERT_TRUE(item && item->customView());
        ASSERT_TRUE(uit::tap(*item->customView()));
    }
    // Writes the new-reply marker under kFeedbackType, the slot the tests read back with
    // getClassGroupNewMessage(9). The record needs its own "type" of 9 as well, because the feed
    // ignores records of another type.
    static void storeMarker(const std::string& content)
    {
        SysUtil::setClassGroupNewMessage(
            DataItem::fromDictionary({ { "type", 9 }, { "headImgUrl", "" }, { "content", content } }),
            FeedbackViewController::kFeedbackType);
    }
    // Lays the list out first so that cells exist for the current rows. The result is null when
    // the row has no cell or the cell is of another class, so callers check it before use.
    std::shared_ptr<FeedbackListCell> cellOf(ListView& list, int row)
    {
        list.layoutIfNeeded();
        return std::dynamic_pointer_cast<FeedbackListCell>(list.cellForRowAtIndexPath({ 0, row }));
    }
};

// The scripted service: the tip header follows the stored marker, a push and
// the feed's own summary; every load without error clears the marker.
TEST_F(FeedbackPagesTest, TheTipFollowsTheMarkerThePushAndTheFeedsSummary)
{
    signIn(kTeacherWangPhone);
    // Stored before the page opens. The tip is checked while the first request is still
    // unanswered, so its text can only come from this record.
    storeMarker("3条新消息");
    auto feed = openFeed();
    EXPECT_EQ(feed->title(), "意见反馈");
    EXPECT_TRUE(feed->isShowingTips()) << "a stored record of type 9 fills the tip at once";
    EXPECT_EQ(feed->tipsLabel()->text(), "3条新消息");
    auto sent = service().sent(ApiPath::user::getFeedbackList);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "pageno"), "1");
    EXPECT_EQ(ScriptedService::field(sent[0], "pagesize"), "10");

    // One reply serves three checks: "detailinfo" is empty, so the tip closes; there is no error,
    // so the marker goes; and the single item becomes the single row.
    service().answerLatest(ApiPath::user::getFeedbackList,
        DataResult::fromJSONString(
            R"({"result":true,"totalcount":1,"items":[{"id":"1","userId":"10003","nickName":"陈老师",)"
            R"("content":"好用","praises":[],"comments":[]}],"detailinfo":{}})"));
    settle();
    EXPECT_FALSE(feed->isShowingTips()) << "an empty summary closes the tip";
    EXPECT_FALSE(SysUtil::getClassGroupNewMessage(9)) << "a load without error clears the marker";
    EXPECT_EQ(rowsOf(*feed->listView()), 1u);

    // A push puts the tip back; a record of another type changes nothing.
    os::Environment::current().notificationCenter().post(SysUtil::kFeedbackNewMessage, nullptr,
        DataItem::fromDictionary({ { "type", 9 }, { "headImgUrl", "" }, { "content", "1条新消息" } }));
    // There is no settle() between the post and this check, so the tip has to change within the
    // post() call itself.
    EXPECT_TRUE(feed->isShowingTips());
    EXPECT_EQ(feed->tipsLabel()->text(), "1条新消息");
    // The text differs from the one on show on purpose: if the type were not looked at, the label
    // would now read "别的" and the next check would fail.
    feed->showTips(DataItem::fromDictionary({ { "type", 8 }, { "content", "别的" } }));
    EXPECT_EQ(feed->tipsLabel()->text(), "1条新消息");

    // A refresh whose summary names a replier shows the tip without a push.
    feed->onRefreshFeedback();
    // The reply has no posts and an empty picture address, so the text in "detailinfo" is enough
    // to bring the tip up.
    service().answerLatest(ApiPath::user::getFeedbackList,
        DataResult::fromJSONString(
            R"({"result":true,"totalcount":0,"items":[],"detailinfo":{"headImgUrl":"","content":"2条新消息"}})"));
    settle();
    EXPECT_TRUE(feed->isShowingTips());
    EXPECT_EQ(feed->tipsLabel()->text(), "2条新消息");

    // A failed load leaves the tip and the marker as they are.
    storeMarker("2条新消息");
    // The good loads above cleared the marker, which is why it has just been stored again. Without
    // that, the last check could not tell a marker left alone from one already gone.
    feed->onRefreshFeedback();
    service().answerLatest(ApiPath::user::getFeedbackList,
        DataResult::fromJSONString(R"({"result":false,"hasError":true,"message":"网络繁忙"})"));
    settle();
    EXPECT_TRUE(feed->isShowingTips());
    EXPECT_TRUE(SysUtil::getClassGroupNewMessage(9));
}

TEST_F(FeedbackPagesTest, TheWriteButtonOffersVideoOrPicturesAndComesBack)
{
    signIn(kTeacherWangPhone);
    auto feed = openFeed();
    // Each pair is a button of the sheet and the class that must be on top after it is tapped. For
    // "取消" that is the feed itself, so the same check covers the choice that opens nothing.
    const std::pair<const char*, const char*> choices[] = { { "小视频", "FeedbackVideoViewController" },
        { "照片", "FeedbackPhotosViewController" }, { "取消", "FeedbackViewController" } };
    for (const auto& [choice, opened] : choices) {
        const std::string title = choice;
        const std::string expected = opened;
        ASSERT_TRUE(uit::tap(*feed->hoverBtn()));
        // The write button hides while the sheet is up and has to return after each choice,
        // cancelling included; the next pass of the loop begins by tapping it.
        EXPECT_TRUE(feed->hoverBtn()->isHidden());
        auto sheet = uit::find<ui::ActionSheet>(*window(), [](ui::ActionSheet&) { return true; });
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(uit::tap(*uit::find<ui::Button>(*sheet, title)));
        settle();
        advance(kAnimationSeconds);
        EXPECT_FALSE(feed->hoverBtn()->isHidden()) << title;
        auto top = shownPage();
        ASSERT_TRUE(top);
        EXPECT_EQ(std::dynamic_pointer_cast<BaseViewController>(top)->className(), expected) << title;
        // After "取消" the feed is already on top and there is nothing to pop. The two writing pages
        // are popped without animation, so that the next pass starts from the feed again.
        if (top != feed) {
            EXPECT_EQ(top->title(), "我要反馈");
            navigation()->popToViewController(feed.get(), false);
            settle();
        }
    }
}

TEST_F(FeedbackPagesTest, TheWriteButtonIsDrawnOverTheWhiteList)
{
    signIn(kTeacherWangPhone);
    auto feed = openFeed();
    auto button = feed->hoverBtn();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame().size, (ui::Size { 70, 70 }));
    // The page as the user sees it: most of the button's square is ink on the white list.
    auto shot = uit::snapshot(*window());
    ASSERT_TRUE(shot);
    // The snapshot covers the whole window, so the button's bounds are converted with a null
    // target, which gives window coordinates, before that area is examined.
    const ui::Rect area = button->convertRectTo(button->bounds(), nullptr);
    // The limit is 70 * 70 / 2 = 2450, half of the button's 4900. A button whose picture is
    // missing and lets the white list show through stays below it.
    EXPECT_GT(uit::inkIn(*shot, area, ui::Color::white()), int(70 * 70 / 2));
    uit::renderPng(*window(), "feedback-write-button");
}

TEST_F(FeedbackPagesTest, WritingNeedsAPictureAndSendsTheUploadedAddresses)
{
    signIn(kTeacherWangPhone);
    // Counts the success notices over both sends. It must end at 1 after one failed and one good
    // send, which shows that the failure announced nothing.
    int announced = 0;
    auto token = os::Environment::current().notificationCenter().addObserver(
        FeedbackPhotosViewController::kSuccessNotify, nullptr, [&](const os::Notification&) { ++announced; });
    auto page = open<FeedbackPhotosViewController>(true);
    // Text alone is not enough to post: with the text filled in and no picture, the tap must end
    // in the tip and send no request.
    uit::typeText(*page->textView(), "希望能批量下载照片");
    tapSend(*page);
    settle();
    EXPECT_EQ(shownTip(), "请添加图片");
    EXPECT_TRUE(service().sent(ApiPath::user::addFeedback).empty());

    // Both answers are scripted before the tap, since the upload and the post follow from the same
    // tap. The upload succeeds and the post fails, which leaves the page with an uploaded address
    // but no accepted post.
    service().reply("upload/getImageUrl", R"({"result":true,"detailinfo":{"imgUrl":"http://img/f1.jpg"}})");
    service().reply(ApiPath::user::addFeedback, R"({"result":false,"hasError":true,"message":"网络繁忙"})");
    // The picture goes straight into the grid's item list without a picker, and show() then brings
    // the grid in line with the changed list.
    page->mediaView()->mediaItems()->addItem(MediaItem::withPicture(media_testing::photo(300, 200)));
    page->mediaView()->show();
    tapSend(*page);
    // The post carries the address returned by the upload, so it cannot go out at the moment of
    // the tap; the test waits for it to appear among the sent requests.
    ASSERT_TRUE(waitFor([&] { return !service().sent(ApiPath::user::addFeedback).empty(); }, 10));
    settle();
    EXPECT_EQ(ScriptedService::field(service().sent("upload/getImageUrl")[0], "type"), "5");
    auto first = service().sent(ApiPath::user::addFeedback)[0];
    EXPECT_EQ(ScriptedService::field(first, "type"), "1");
    EXPECT_EQ(ScriptedService::field(first, "urls"), "http://img/f1.jpg");
    EXPECT_EQ(ScriptedService::field(first, "content"), "希望能批量下载照片");
    EXPECT_EQ(shownTip(), "网络繁忙");
    EXPECT_EQ(front<FeedbackPhotosViewController>(), page) << "a failed send keeps the page";

    // The failing script is removed before the good one is added, so the second tap cannot be
    // given the old answer.
    service().unscript(ApiPath::user::addFeedback);
    service().reply(ApiPath::user::addFeedback, R"({"result":true,"message":"反馈成功"})");
    tapSend(*page);
    ASSERT_TRUE(waitFor([&] { return service().sent(ApiPath::user::addFeedback).size() == 2; }, 10));
    settle();
    EXPECT_EQ(service().sent("upload/getImageUrl").size(), 1u) << "the stored addresses are sent again";
    EXPECT_EQ(announced, 1);
    // The success closes the page with an animation, so time has to pass before the front page is
    // compared.
    advance(kAnimationSeconds);
    EXPECT_NE(front<FeedbackPhotosViewController>(), page);
}

TEST_F(FeedbackPagesTest, AVideoPostNeedsTheVideoAndGoesOutAsTypeTwo)
{
    signIn(kTeacherWangPhone);
    // The prefix of "videoUrl" checked at the end is built on this base, so the two have to be
    // changed together.
    AppSettings::current().apiBase = "http://127.0.0.1:8123";
    // The album is pointed at a folder under the test's own root, created on the next line, so
    // saved clips stay within the test's files.
    services::PhotoAlbum::shared()->setFolder(root() + "/album");
    os::file::makeDirectories(root() + "/album");
    std::shared_ptr<FeedbackRecorder> recorder;
    // The factory also leaves each recorder it makes in the local variable. That is how the test
    // gets hold of the object the page uses and can end the recording from outside.
    media::ShortVideoRecorder::setFactory([&recorder] {
        recorder = std::make_shared<FeedbackRecorder>();
        return recorder;
    });
    service().reply(ApiPath::user::addFeedback, R"({"result":true,"message":"反馈成功"})");
    auto page = open<FeedbackVideoViewController>(true);
    page->view()->layoutIfNeeded();
    EXPECT_EQ(page->title(), "我要反馈");
    tapSend(*page);
    settle();
    EXPECT_EQ(shownTip(), "请添加视频");

    // Operating the first cell must lead to the recording page. The factory alone sets `recorder`,
    // and only the request for a view controller sets its `page`, so the assertion below covers
    // both calls.
    page->mediaView()->mediaCellOperate(0, 0);
    settle();
    advance(kAnimationSeconds);
    ASSERT_TRUE(recorder && recorder->page);
    // finish() takes paths and not data, so both files have to exist before it is called. The clip
    // is a few bytes of text, while the cover is a real PNG of 64 by 48.
    ASSERT_TRUE(os::file::writeAtomically(root() + "/clip.mp4", "clip bytes"));
    ASSERT_TRUE(os::file::writeAtomically(root() + "/clip.png", *media_testing::photo(64, 48)->pngData()));
    recorder->finish(root() + "/clip.mp4", root() + "/clip.png");
    settle();
    advance(kAnimationSeconds);
    tapSend(*page);
    ASSERT_TRUE(waitFor([&] { return !service().sent(ApiPath::user::addFeedback).empty(); }, 10));
    auto sent = service().sent(ApiPath::user::addFeedback)[0];
    EXPECT_EQ(ScriptedService::field(sent, "type"), "2");
    // rfind() with position 0 can match only at the start, so this is a prefix test: the address
    // must begin with the base and "/media/", and the file name after it is left open.
    EXPECT_EQ(ScriptedService::field(sent, "videoUrl").rfind("http://127.0.0.1:8123/media/", 0), 0u);
    EXPECT_EQ(ScriptedService::field(sent, "content"), "") << "the text is optional";
    settle();
    advance(kAnimationSeconds);
}

// Through the stand-in: the teacher's post has unread praise and a comment.
TEST_F(FeedbackPagesTest, RepliesPraiseAndDeletionAgainstTheService)
{
    useStandin();
    signIn(kTeacherWangPhone);
    auto feed = openFeed();
    // After useStandin() the answers arrive on their own, so this test waits for row counts where
    // the scripted ones call answerLatest().
    ASSERT_TRUE(waitFor([&] { return rowsOf(*feed->listView()) == 3; }, 5));
    EXPECT_TRUE(feed->isShowingTips());
    EXPECT_EQ(feed->tipsLabel()->text(), "2条新消息");

    // Praise of someone else's post goes out with type 9; the second tap cancels.
    auto cell = cellOf(*feed->listView(), 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->praiseType(), 9);
    // The record is fetched once and its "praises" are read again at each poll, so the checks rely
    // on the cell changing this very record and not putting a new one in its place.
    auto post = feed->listView()->dataOfIndexPath({ 0, 1 });
    // The teacher's own praise is already in this count. From n praises the first tap leads to n -
    // 1 and the second back to n.
    const auto praisesBefore = post->getDataItemArray("praises")->size();
    cell->selectedPraise();
    ASSERT_TRUE(waitFor([&] { return post->getDataItemArray("praises")->size() == praisesBefore - 1; }, 5))
        << "the teacher had praised it: the tap cancels";
    // The cell is looked up again after the change, since the list may have given the row another
    // cell in the meantime.
    cell = cellOf(*feed->listView(), 1);
    cell->selectedPraise();
    ASSERT_TRUE(waitFor([&] { return post->getDataItemArray("praises")->size() == praisesBefore; }, 5));

    // The capsule opens the replies and closes the tip.
    feed->showNewMessage();
    settle();
    advance(kAnimationSeconds);
    EXPECT_FALSE(feed->isShowingTips());
    auto replies = front<FeedbackMessageViewController>();
    ASSERT_NE(replies, nullptr);
    ASSERT_TRUE(waitFor([&] { return rowsOf(*replies->listView()) == 2; }, 5));
    auto reply = replies->listView()->dataOfIndexPath({ 0, 0 });
    EXPECT_EQ(reply->getString("feedBackId"), "9012");

    // A reply opens its post by "feedBackId".
    replies->selectedIndexPath(*replies->listView(), { 0, 0 });
    settle();
    advance(kAnimationSeconds);
    auto detail = front<MinePostsDetailViewController>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->title(), "帖子详情");
    EXPECT_EQ(detail->feedbackId(), "9012");
    ASSERT_TRUE(waitFor([&] { return rowsOf(*detail->listView()) == 1; }, 5));

    // Another post deleted elsewhere leaves this page where it is.
    os::Environment::current().notificationCenter().post(CircleMessageCell::kDeleteNotify, nullptr,
        std::make_any<DataItemPtr>(DataItem::fromDictionary({ { "id", "9013" } })));
    // The page shows post 9012 and the notice names 9013. Time is allowed to pass first, because a
    // page that wrongly closed with an animation could still be in front right after the post.
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(front<MinePostsDetailViewController>(), detail);

    // Deleting it there closes the page, refreshes the feed and drops its replies.
    auto own = cellOf(*detail->listView(), 0);
    ASSERT_TRUE(own);
    // The next step calls the handler directly, which would work on a hidden button too, so the
    // button's visibility is checked on its own.
    ASSERT_FALSE(own->deleteMessageButton()->isHidden());
    own->deleteMessage(*own->deleteMessageButton());
    auto confirm = UIConfirmView::currentConfirm();
    ASSERT_TRUE(confirm);
    // The confirmation has a window of its own, so its OK button is searched for in alertWindow()
    // and not in the page's window.
    ASSERT_TRUE(uit::tap(*uit::find<ui::Button>(*confirm->alertWindow(), LibStrings::get_common_text_ok())));
    settle();
    // front<>() gives null once the front page is of another class, so this waits until the post's
    // page has gone.
    ASSERT_TRUE(waitFor([&] { return front<MinePostsDetailViewController>() == nullptr; }, 5));
    // Both lists beneath the closed page follow the deletion: the replies fall from 2 to 0 and the
    // feed from 3 to 2.
    EXPECT_EQ(rowsOf(*replies->listView()), 0u);
    ASSERT_TRUE(waitFor([&] { return rowsOf(*feed->listView()) == 2; }, 5));
    // Reads the records held by the service, so the deletion is shown to have reached it and not
    // just the lists on screen.
    auto left = standin().recordsForTesting("feedbacks");
    EXPECT_TRUE(
        std::none_of(left.begin(), left.end(), [](const DataItemPtr& p) { return p->getString("id") == "9012"; }));
    advance(2);
}

TEST_F(FeedbackPagesTest, TheReplyListAsksForNoSecondPageOfTheSameReplies)
{
    signIn(kTeacherWangPhone);
    // The operation takes no page number; a count larger than the rows sent
    // must not make the list ask again for the same replies.
    service().reply(ApiPath::user::getNewFeedbackPushList, R"({"result":true,"totalcount":12,"items":[
        {"feedBackId":"9012","nickName":"李妈妈","content":"谢谢老师"},
        {"feedBackId":"9012","nickName":"张爸爸","content":"赞"}]})");
    auto replies = openWith([] {
        return BaseViewController::showBaseViewControllerWithNavBar<FeedbackMessageViewController>(shownPage());
    });
    ASSERT_TRUE(waitFor([&] { return rowsOf(*replies->listView()) == 2; }, 5));
    auto section = replies->listView()->dataOfSection(0);
    // By the count alone, 12 announced against 2 received, a further page would be due. The
    // section must still report none.
    EXPECT_FALSE(section->hasNextPage());
    // Asks for the next page outright, as scrolling to the end might; the request count must stay
    // at 1 and the rows at 2.
    section->loadDataforNextPage();
    settle();
    EXPECT_EQ(service().sent(ApiPath::user::getNewFeedbackPushList).size(), 1u);
    EXPECT_EQ(rowsOf(*replies->listView()), 2u);
}

TEST_F(FeedbackPagesTest, MyFeedbackListsOnlyMyPostsAndLeavesTheMarker)
{
    useStandin();
    signIn(kTeacherWangPhone);
    // Gives the page something to lose: a good load of the feed clears this marker, while a good
    // load of this list must keep it.
    storeMarker("1条新消息");
    auto mine = openWith(
        [] { return BaseViewController::showBaseViewControllerWithNavBar<MineFeedbackViewController>(shownPage()); });
    EXPECT_EQ(mine->title(), "我的反馈");
    EXPECT_TRUE(mine->hoverBtn()->isHidden());
    EXPECT_EQ(mine->navigationItem().rightBarButtonItem(), nullptr);
    ASSERT_TRUE(waitFor([&] { return rowsOf(*mine->listView()) == 1; }, 5));
    EXPECT_EQ(mine->listView()->dataOfIndexPath({ 0, 0 })->getString("id"), "9012");
    EXPECT_TRUE(SysUtil::getClassGroupNewMessage(9)) << "my feedback leaves the marker";
    EXPECT_EQ(service().sent(ApiPath::user::getFeedbackList).size(), 0u);
}

TEST_F(FeedbackPagesTest, ThePersonalPagesAndAChatGroupOpenTheFeed)
{
    signIn(kTeacherWangPhone);
    // The link below knows no page class of its own, so the feed has to register its opener before
    // openFeedback() is called.
    FeedbackViewController::installOpener();
    openWith([] {
        EditionPages::links().openFeedback(shownPage());
        // openWith() passes on the lambda's result. The link's page is not handed back here, so
        // the lambda returns a dummy value and the page is found through front<>().
        return 0;
    });
    EXPECT_NE(front<FeedbackViewController>(), nullptr);
}

TEST_F(FeedbackPagesTest, Pictures)
{
    uit::useQtText();
    useStandin();
    signIn(kTeacherWangPhone);
    auto draw = [&](const std::string& name) {
        // The condition is never true, so this is a plain wait of fixed length that gives pending
        // replies and pictures time to arrive before the page is drawn.
        waitFor([] { return false; }, 1);
        window()->layoutIfNeeded();
        EXPECT_FALSE(uit::renderPng(*window(), "mine/" + name).empty()) << name;
    };
    auto feed = openFeed();
    ASSERT_TRUE(waitFor([&] { return rowsOf(*feed->listView()) == 3; }, 5));
    draw("feedback");
    auto mine = openWith(
        [] { return BaseViewController::showBaseViewControllerWithNavBar<MineFeedbackViewController>(shownPage()); });
    ASSERT_TRUE(waitFor([&] { return rowsOf(*mine->listView()) == 1; }, 5));
    draw("feedback_mine");
    // Returns to the feed first, so that the reply list is opened from there and not on top of the
    // user's own posts.
    navigation()->popToViewController(feed.get(), false);
    settle();
    feed->showNewMessage();
    settle();
    auto replies = front<FeedbackMessageViewController>();
    ASSERT_NE(replies, nullptr);
    ASSERT_TRUE(waitFor([&] { return rowsOf(*replies->listView()) == 2; }, 5));
    draw("feedback_replies");
    replies->selectedIndexPath(*replies->listView(), { 0, 0 });
    settle();
    auto detail = front<MinePostsDetailViewController>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(waitFor([&] { return rowsOf(*detail->listView()) == 1; }, 5));
    draw("feedback_post");
    auto write = openWith(
        [] { return BaseViewController::showBaseViewControllerWithNavBar<FeedbackPhotosViewController>(shownPage()); });
    uit::typeText(*write->textView(), "希望成长记录可以导出成相册。");
    // The index selects a different scene for each picture; show() is called once, after both are
    // in the list.
    for (int i = 0; i < 2; ++i)
        write->mediaView()->mediaItems()->addItem(MediaItem::withPicture(media_testing::scene(600, 450, i)));
    write->mediaView()->show();
    draw("feedback_write");
}

} // namespace
