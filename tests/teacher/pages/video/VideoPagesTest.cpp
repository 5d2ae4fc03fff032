// The video home, the video detail, the live schedule and the form that
// creates a broadcast, against the stand-in over loopback (and the scripted
// service for the error replies).

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/media/ScriptedStreamPlayer.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/util/ContentShareUtil.h"
#include "shared/view/BottomCommentView.h"
#include "shared/view/CCSegmentedControl.h"
#include "shared/view/player/GUIPlayerView.h"
#include "standin/StandinServer.h"
#include "teacher/pages/video/AddLiveListViewController.h"
#include "teacher/pages/video/LiveListViewCell.h"
#include "teacher/pages/video/LiveListViewController.h"
#include "teacher/pages/video/LiveSourceViewController.h"
#include "teacher/pages/video/VideoButtonView.h"
#include "teacher/pages/video/VideoDetailViewController.h"
#include "teacher/pages/video/VideoPlayCommentCell.h"
#include "teacher/pages/video/VideoPlayViewCell.h"
#include "teacher/pages/video/VideoPlayViewController.h"

namespace {

using testing_support::PageTest;
using testing_support::ScriptedService;

class VideoPagesTest : public PageTest {
protected:
    VideoPagesTest() { }
    template <class T> std::shared_ptr<T> cellOf(ListView& list, int row)
    {
        list.layoutIfNeeded();
        return std::dynamic_pointer_cast<T>(list.cellForRowAtIndexPath({ 0, row }));
    }
    std::size_t rowsOf(ListView& list)
    {
        auto section = list.dataOfSection(0);
        return section && section->listData() ? section->listData()->getItemsCount() : 0;
    }
    bool loaded(ListView& list, std::size_t rows)
    {
        return waitFor([&] { return rowsOf(list) >= rows; }, 10);
    }
    DataItemPtr stored(const std::string& collection, const std::string& id)
    {
        for (const auto& record : standin().recordsForTesting(collection))
            if (record && record->getString("id") == id)
                return record;
        return nullptr;
    }
    std::shared_ptr<VideoPlayViewController> openHome()
    {
        auto page = open<VideoPlayViewController>(true);
        EXPECT_TRUE(loaded(*page->liveList(), 2));
        EXPECT_TRUE(loaded(*page->recordedList(), 2));
        return page;
    }
    void tapBarButton(ui::ViewController& page)
    {
        auto item = page.navigationItem().rightBarButtonItem();
        ASSERT_TRUE(item && item->customView());
        ASSERT_TRUE(ui::testing::tap(*item->customView()));
        settle();
        advance(kAnimationSeconds);
    }
};

TEST_F(VideoPagesTest, HomeListsLiveAndRecordedVideosAndKeepsTheSegmentInStep)
{
    useStandin();
    signIn(testing_support::demo::kTeacherWangPhone);
    auto page = openHome();
    EXPECT_EQ(page->title(), "直播/录播");
    EXPECT_EQ(page->navigationItem().titleView(), page->segmentedControl());
    EXPECT_EQ(page->segmentedControl()->titleForSegmentAtIndex(0), "  直播  ");
    EXPECT_EQ(page->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(page->scrollView()->contentSize(), (ui::Size { 375 * 2, 667 }));

    auto live = cellOf<VideoPlayViewCell>(*page->liveList(), 0);
    ASSERT_TRUE(live);
    EXPECT_FALSE(live->statusLabel()->isHidden());
    EXPECT_EQ(live->startLabel()->text(), "开始时间:" + live->detail()->getString("startTime"));
    auto recorded = cellOf<VideoPlayViewCell>(*page->recordedList(), 0);
    ASSERT_TRUE(recorded);
    EXPECT_TRUE(recorded->statusLabel()->isHidden());
    EXPECT_TRUE(recorded->startLabel()->isHidden());
    EXPECT_EQ(recorded->titleLabel()->text(), "秋季运动会开幕式");
    EXPECT_EQ(recorded->visitCountLabel()->text(), "132");
    EXPECT_EQ(recorded->praiseCountLabel()->text(), "18");
    EXPECT_DOUBLE_EQ(VideoPlayViewCell::heightForCell(*page->recordedList(), { 0, 0 }), 375.0 * 9 / 16 + 2);

    // The control moves the pages without animation; a swipe moves the control.
    page->segmentedControl()->setSelectedSegmentIndex(1);
    page->valueChanged(*page->segmentedControl());
    EXPECT_EQ(page->scrollView()->contentOffset().x, 375);
    page->scrollView()->setContentOffset({ 100, 0 });
    page->scrollViewDidEndDecelerating(*page->scrollView());
    EXPECT_EQ(page->segmentedControl()->selectedSegmentIndex(), 0);
    page->scrollView()->setContentOffset({ 375, 0 });
    page->scrollViewDidEndDecelerating(*page->scrollView());
    EXPECT_EQ(page->segmentedControl()->selectedSegmentIndex(), 1);

    // Only the round play icon opens the detail; its title names the kind.
    ASSERT_TRUE(ui::testing::tap(*recorded->playIcon()));
    settle();
    advance(kAnimationSeconds);
    auto detail = std::dynamic_pointer_cast<VideoDetailViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "录播");
    EXPECT_EQ(detail->type(), VideoDetailViewController::kTypeRecorded);
    detail->closeViewController(false);
    advance(kAnimationSeconds);
    page->scrollView()->setContentOffset({ 0, 0 });
    ASSERT_TRUE(ui::testing::tap(*live->playIcon()));
    settle();
    advance(kAnimationSeconds);
    detail = std::dynamic_pointer_cast<VideoDetailViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "直播");
    EXPECT_EQ(detail->type(), VideoDetailViewController::kTypeLive);
    detail->closeViewController(false);
    advance(kAnimationSeconds);

    // The bar button opens the live schedule.
    tapBarButton(*page);
    EXPECT_TRUE(std::dynamic_pointer_cast<LiveListViewController>(top()));
}

TEST_F(VideoPagesTest, RowStatusFollowsTheBroadcastAndAnUnknownOneShowsNothing)
{
    service().reply("video/getLssVideoList",
        R"({"result":true,"totalcount":1,"items":[{"id":"1","title":"公开课","startTime":"2026-12-15 09:00",
            "endTime":"2026-12-15 09:40","sessionStatus":2,"visitCount":"3","praiseCount":1,"praiseStatus":true}]})");
    service().reply("video/getVideoList", R"({"result":true,"totalcount":0,"items":[]})");
    signIn(testing_support::demo::kTeacherWangPhone);
    auto page = open<VideoPlayViewController>(true);
    ASSERT_TRUE(loaded(*page->liveList(), 1));
    auto cell = cellOf<VideoPlayViewCell>(*page->liveList(), 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->statusLabel()->text(), "直播中");
    EXPECT_TRUE(cell->likeIcon()->isHighlighted());

    const std::pair<int, const char*> states[]
        = { { 1, "准备好" }, { 2, "直播中" }, { 3, "直播暂停" }, { 4, "直播结束" }, { 0, "" }, { 9, "" } };
    for (const auto& [status, text] : states) {
        cell->setupStatus(2);
        cell->setupStatus(status);
        EXPECT_EQ(cell->statusLabel()->text(), text) << status;
    }
}

TEST_F(VideoPagesTest, DetailShowsCountsPraisesOnceAndTheHomeRowFollows)
{
    useStandin();
    signIn(testing_support::demo::kTeacherWangPhone);
    auto home = openHome();
    home->scrollView()->setContentOffset({ 375, 0 });
    auto row = cellOf<VideoPlayViewCell>(*home->recordedList(), 0);
    ASSERT_TRUE(row);
    ASSERT_TRUE(ui::testing::tap(*row->playIcon()));
    settle();
    advance(kAnimationSeconds);
    auto page = std::dynamic_pointer_cast<VideoDetailViewController>(top());
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([&] { return page->recordResult() != nullptr; }, 10));
    EXPECT_EQ(page->visitCount()->text(), "录播:132次播放");
    EXPECT_EQ(page->content()->text(), "秋季运动会开幕式");
    EXPECT_EQ(page->addnice()->text(), "18");
    EXPECT_TRUE(page->addnice()->enabled());
    EXPECT_FALSE(page->addnice()->highlighted());
    EXPECT_EQ(page->addshare()->text(), "分享");
    ASSERT_TRUE(loaded(*page->listView(), 2));
    auto comment = cellOf<VideoPlayCommentCell>(*page->listView(), 0);
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->nickNameLabel()->text(), "陈老师");

    // A burst of taps praises once.
    ASSERT_TRUE(ui::testing::tap(*page->addnice()));
    page->onAddNice();
    ASSERT_TRUE(waitFor([&] { return page->addnice()->highlighted(); }, 10));
    EXPECT_EQ(page->addnice()->text(), "19");
    EXPECT_FALSE(page->addnice()->enabled());
    EXPECT_EQ(stored("videos", "7501")->getInt("praiseCount"), 19);
    EXPECT_TRUE(page->item()->getBool("praiseStatus"));

    page->closeViewController(false);
    advance(kAnimationSeconds);
    row = cellOf<VideoPlayViewCell>(*home->recordedList(), 0);
    EXPECT_EQ(row->praiseCountLabel()->text(), "19");
    EXPECT_TRUE(row->likeIcon()->isHighlighted());
}

TEST_F(VideoPagesTest, CommentReloadsTheListAndEmptiesTheBar)
{
    useStandin();
    signIn(testing_support::demo::kTeacherWangPhone);
    auto item = stored("videos", "7501");
    auto page = openWith(
        [&] { return VideoDetailViewController::openVideoDetailViewControllerWithTitle(shownPage(), "录播", item); });
    ASSERT_TRUE(loaded(*page->listView(), 2));

    ASSERT_TRUE(ui::testing::typeText(*page->commentView()->commentInputBox(), "  开幕式很精彩  "));
    page->text(*page->commentView(), "  开幕式很精彩  ");
    // A tap on send while the first comment is on its way posts nothing more
    // (the tap's handler runs before the loop can hand over the reply).
    ASSERT_TRUE(ui::testing::tap(*page->commentView()->sendButton()));
    const bool reloaded = waitFor([&] { return rowsOf(*page->listView()) == 3; }, 10);
    ASSERT_TRUE(reloaded) << rowsOf(*page->listView()) << " sent " << standin().recordsForTesting("comments").size()
                          << " tip " << testing_support::shownTip();
    auto first = cellOf<VideoPlayCommentCell>(*page->listView(), 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->contentLabel()->text(), "开幕式很精彩");
    EXPECT_TRUE(page->commentView()->commentInputBox()->text().empty());
    std::size_t mine = 0;
    for (const auto& record : standin().recordsForTesting("comments"))
        mine += record->getString("content") == "开幕式很精彩";
    EXPECT_EQ(mine, 1u);
}

TEST_F(VideoPagesTest, PlayWaitsForTheDetailAndPrefersTheStreamAddress)
{
    struct Case {
        const char* title;
        const char* operation;
        const char* detail;
        const char* played;
    };
    const Case cases[] = {
        { "直播", "video/getLssVideoinfo", R"({"rtmpUrl":"rtmp://127.0.0.1/live/a","url":"http://127.0.0.1/a.mp4"})",
            "rtmp://127.0.0.1/live/a" },
        { "录播", "video/getVideoinfo", R"({"rtmpUrl":"","url":"http://127.0.0.1/b.mp4"})", "http://127.0.0.1/b.mp4" },
        { "录播", "video/getVideoinfo", R"({"rtmpUrl":"","url":""})", "" },
    };
    signIn(testing_support::demo::kTeacherWangPhone);
    service().reply("comment/getCommentList", R"({"result":true,"totalcount":0,"items":[]})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.played);
        auto item = DataItem::fromDictionary({ { "id", "1" }, { "title", "t" } });
        auto page = openWith([&] {
            return VideoDetailViewController::openVideoDetailViewControllerWithTitle(shownPage(), c.title, item);
        });
        page->onPlayer();
        EXPECT_FALSE(page->playerView());
        service().answerLatest(
            c.operation, DataResult::fromJSONString(std::string(R"({"result":true,"detailinfo":)") + c.detail + "}"));
        settle();
        ASSERT_TRUE(ui::testing::tap(*page->imageView()));
        if (!*c.played) {
            EXPECT_FALSE(page->playerView());
        } else {
            ASSERT_TRUE(page->playerView());
            EXPECT_EQ(page->playerView()->player()->contentURL(), c.played);
            auto player = page->playerView()->player();
            page->closeViewController(false);
            advance(kAnimationSeconds);
            EXPECT_EQ(player->playbackState(), media::PlaybackState::Stopped);
            continue;
        }
        page->closeViewController(false);
        advance(kAnimationSeconds);
    }
}

TEST_F(VideoPagesTest, PraiseErrorSaysWhyAndLeavesTheButtonUntouchable)
{
    signIn(testing_support::demo::kTeacherWangPhone);
    service().reply("comment/getCommentList", R"({"result":true,"totalcount":0,"items":[]})");
    service().reply(
        "video/getVideoinfo", R"({"result":true,"detailinfo":{"title":"t","praiseCount":0,"praiseStatus":false}})");
    service().reply("praise/addPraise", R"({"result":false,"hasError":true,"message":"点赞失败"})");
    auto item = DataItem::fromDictionary({ { "id", "1" } });
    auto page = openWith(
        [&] { return VideoDetailViewController::openVideoDetailViewControllerWithTitle(shownPage(), "录播", item); });
    settle();
    EXPECT_EQ(page->addnice()->text(), "赞");
    EXPECT_EQ(page->visitCount()->text(), "录播:0次播放");
    page->onAddNice();
    settle();
    EXPECT_EQ(testing_support::shownTip(), "点赞失败");
    EXPECT_FALSE(page->addnice()->enabled());
    EXPECT_FALSE(page->addnice()->highlighted());
    page->onAddNice();
    settle();
    auto sent = service().sent("praise/addPraise");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "type"), "5");
}

// A comment goes out trimmed, once while it is on its way (a second send would publish it
// twice); a blank one goes out as the empty text it trims to.
TEST_F(VideoPagesTest, ACommentIsSentTrimmedAndOnceWhileOnItsWay)
{
    signIn(testing_support::demo::kTeacherWangPhone);
    service().reply("comment/getCommentList", R"({"result":true,"totalcount":0,"items":[]})");
    service().reply(
        "video/getVideoinfo", R"({"result":true,"detailinfo":{"title":"t","praiseCount":0,"praiseStatus":false}})");
    auto item = DataItem::fromDictionary({ { "id", "1" } });
    auto page = openWith(
        [&] { return VideoDetailViewController::openVideoDetailViewControllerWithTitle(shownPage(), "录播", item); });
    settle();
    page->onSubmit("  好看 ");
    page->onSubmit("  好看 ");
    settle();
    auto sent = service().sent("comment/addComment");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "content"), "好看");
    EXPECT_EQ(ScriptedService::field(sent[0], "type"), "5");
    ASSERT_TRUE(service().answerLatest("comment/addComment", DataResult::fromJSONString(R"({"result":true})")));
    settle();

    page->onSubmit("   ");
    settle();
    sent = service().sent("comment/addComment");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ScriptedService::field(sent[1], "content"), "");
}

TEST_F(VideoPagesTest, DetailOfAnotherTitleLoadsNothingAndCommentsWithTypeZero)
{
    signIn(testing_support::demo::kTeacherWangPhone);
    auto item = DataItem::fromDictionary({ { "id", "1" } });
    auto page = openWith(
        [&] { return VideoDetailViewController::openVideoDetailViewControllerWithTitle(shownPage(), "视频", item); });
    settle();
    EXPECT_EQ(page->type(), 0);
    EXPECT_TRUE(service().sent("video/getVideoinfo").empty());
    EXPECT_TRUE(service().sent("video/getLssVideoinfo").empty());
    auto lists = service().sent("comment/getCommentList");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(ScriptedService::field(lists[0], "type"), "0");

    // No detail, so no cover yet; the share button still opens the sheet, with an empty record.
    EXPECT_FALSE(page->backImageView()->image());
    page->onAddShare();
    settle();
    EXPECT_TRUE(ContentShareUtil::sharedContentShareUtil()->isShareNow());
}

TEST_F(VideoPagesTest, KeyboardShrinksTheCommentsAndLiftsTheBar)
{
    signIn(testing_support::demo::kTeacherWangPhone);
    auto item = DataItem::fromDictionary({ { "id", "1" } });
    auto page = openWith(
        [&] { return VideoDetailViewController::openVideoDetailViewControllerWithTitle(shownPage(), "录播", item); });
    const double height = page->view()->bounds().height();
    const double video = 375.0 * 9 / 16;
    EXPECT_DOUBLE_EQ(page->listView()->frame().height(), height - video - 55);
    page->onKeyboardWillShow(216);
    EXPECT_DOUBLE_EQ(page->listView()->frame().height(), height - video - 55 - 216);
    EXPECT_DOUBLE_EQ(page->commentView()->frame().maxY(), height - 216);
    page->onKeyboardWillHidden();
    EXPECT_DOUBLE_EQ(page->listView()->frame().height(), height - video - 55);
    EXPECT_DOUBLE_EQ(page->commentView()->frame().maxY(), height);
}

TEST_F(VideoPagesTest, ScheduleLetsOnlyTheOwnerStartOrDeleteABroadcast)
{
    useStandin();
    signIn(testing_support::demo::kTeacherWangPhone);
    auto page = openWith([] { return LiveListViewController::openLiveListViewController(shownPage()); });
    ASSERT_TRUE(loaded(*page->listView(), 2));
    EXPECT_EQ(page->title(), "直播单");
    auto own = cellOf<LiveListViewCell>(*page->listView(), 0);
    auto other = cellOf<LiveListViewCell>(*page->listView(), 1);
    ASSERT_TRUE(own && other);
    EXPECT_EQ(own->detail()->getString("userId"), "10002");
    EXPECT_FALSE(own->startButton()->isHidden());
    EXPECT_TRUE(other->startButton()->isHidden());
    EXPECT_EQ(own->startLabel()->text(), "开始时间: 2026-12-15 09:00");
    EXPECT_TRUE(page->listView()->canEditRowAtIndexPath(*page->listView(), { 0, 0 }));
    EXPECT_FALSE(page->listView()->canEditRowAtIndexPath(*page->listView(), { 0, 1 }));

    // "开播" opens the live source page for the row.
    ASSERT_TRUE(ui::testing::tap(*own->startButton()));
    settle();
    advance(kAnimationSeconds);
    auto live = std::dynamic_pointer_cast<LiveSourceViewController>(top());
    ASSERT_TRUE(live);
    EXPECT_EQ(live->detail()->getString("id"), "7601");
    navigation()->popViewController(false);
    settle();

    // The owner swipes their broadcast away and the server forgets it.
    page->listView()->commitEditingStyle(*page->listView(), ui::TableViewCellEditingStyle::Delete, { 0, 0 });
    EXPECT_EQ(rowsOf(*page->listView()), 1u);
    ASSERT_TRUE(waitFor([&] { return !stored("lssVideos", "7601"); }, 10));
    EXPECT_EQ(page->liveListId(), "7601");
}

TEST_F(VideoPagesTest, FailedDeleteBringsTheRowBackAndTheCapStopsNew)
{
    signIn(testing_support::demo::kTeacherWangPhone);
    service().reply("video/getLssVideoList",
        R"({"result":true,"totalcount":1,"detailinfo":{"isMaxCount":true},
            "items":[{"id":"9","userId":"10002","title":"公开课","startTime":"2026-12-15 09:00","endTime":"2026-12-15 09:40"},
                     {"id":"8","userId":"10003","title":"手工课","startTime":"2026-12-16 09:00","endTime":"2026-12-16 09:40"}]})");
    service().reply("video/deleteLssVideo", R"({"result":false,"hasError":true,"message":"删除失败"})");
    auto page = openWith([] { return LiveListViewController::openLiveListViewController(shownPage()); });
    ASSERT_TRUE(loaded(*page->listView(), 2));
    // A total below the rows held counts the rows.
    EXPECT_EQ(page->listView()->dataOfSection(0)->listData()->totalCount(), 2u);
    EXPECT_TRUE(page->isMaxCount());
    page->addLiveListView();
    EXPECT_EQ(testing_support::shownTip(), "当前直播已达到最大直播量!");
    EXPECT_FALSE(std::dynamic_pointer_cast<AddLiveListViewController>(top()));

    // Another user's row stays.
    page->listView()->commitEditingStyle(*page->listView(), ui::TableViewCellEditingStyle::Delete, { 0, 1 });
    EXPECT_EQ(rowsOf(*page->listView()), 2u);
    EXPECT_TRUE(service().sent("video/deleteLssVideo").empty());

    const auto listsBefore = service().sent("video/getLssVideoList").size();
    page->listView()->commitEditingStyle(*page->listView(), ui::TableViewCellEditingStyle::Delete, { 0, 0 });
    EXPECT_EQ(rowsOf(*page->listView()), 1u);
    settle();
    EXPECT_EQ(testing_support::shownTip(), "删除失败");
    ASSERT_TRUE(waitFor([&] { return rowsOf(*page->listView()) == 2; }, 5));
    EXPECT_GT(service().sent("video/getLssVideoList").size(), listsBefore);
}

class AddLiveFormTest : public VideoPagesTest {
protected:
    // The message of the alert on screen, closed after reading ("" when none).
    std::string takeAlert()
    {
        auto confirm = UIConfirmView::currentConfirm();
        if (!confirm)
            return "";
        std::string text = confirm->message();
        UIConfirmView::hideConfirm();
        settle();
        return text;
    }
    std::shared_ptr<AddLiveListViewController> openForm() { return open<AddLiveListViewController>(true); }
    DataItemPtr row(AddLiveListViewController& page, const std::string& key)
    {
        auto rows = page.formView()->formSection()->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i) {
            auto r = rows->getItem(i);
            if (DataItemFormData::formKey(*r) == key)
                return r;
        }
        return nullptr;
    }
    void pickCover(AddLiveListViewController& page)
    {
        auto cover = row(page, "imgUrl");
        ASSERT_TRUE(cover);
        DataItemFormData::setCellImage(*cover, ui::Image::filled(ui::Color::rgb(200, 120, 40), { 64, 36 }));
        page.formData()->setString("64x36", "imgUrl");
        page.onCellImageChanged(cover);
    }
    void fillForm(AddLiveListViewController& page, const std::string& start, const std::string& end)
    {
        page.formData()->setString("一年级(1)班 公开课：认识图形", "title");
        page.formData()->setString(start, "startTime");
        page.formData()->setString(end, "endTime");
    }
};

TEST_F(AddLiveFormTest, FormChecksEveryFieldAndTheTimeOrderBeforeSending)
{
    signIn(testing_support::demo::kTeacherWangPhone);
    service().reply(
        "upload/getImageUrl", R"({"result":true,"detailinfo":{"imgUrl":"http://127.0.0.1/img/cover.png"}})");
    const double opening = env().runLoop().wallTime();
    auto page = openForm();
    EXPECT_EQ(page->title(), "直播单");
    EXPECT_EQ(page->submitBtn()->title(0), "发表");
    EXPECT_EQ(DataItemFormData::cellType(*row(*page, "startTime")), 22);
    EXPECT_DOUBLE_EQ(DataItemFormData::cellImageCropRate(*row(*page, "imgUrl")), 0.5625);
    // Both times start at the moment the form opened on the app's own clock (the
    // virtual one here), not the machine's.
    const auto opened = os::DateFormatter::fromMillis(opening * 1000);
    for (const char* key : { "startTime", "endTime" }) {
        EXPECT_EQ(DataItemFormData::cellMinimumDate(*row(*page, key)), opened) << key;
        EXPECT_EQ(DataItemFormData::cellDefaultDate(*row(*page, key)), opened) << key;
    }

    page->submitData();
    EXPECT_EQ(takeAlert(), "请输入直播内容");
    page->formData()->setString("公开课", "title");
    page->submitData();
    EXPECT_EQ(takeAlert(), "请选择直播首屏图片");

    pickCover(*page);
    EXPECT_TRUE(page->isUploading());
    fillForm(*page, "2026-12-20 10:00", "2026-12-20 09:00");
    page->submitData();
    EXPECT_EQ(testing_support::shownTip(), "图片上传中，请稍候");
    settle();
    EXPECT_EQ(page->imgUrl(), "http://127.0.0.1/img/cover.png");
    auto uploads = service().sent("upload/getImageUrl");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(ScriptedService::field(uploads[0], "type"), "8");

    page->submitData();
    EXPECT_EQ(testing_support::shownTip(), "结束时间不能早于开始时间");
    EXPECT_TRUE(service().sent("video/createLssVideo").empty());

    // The same minute is accepted; after an error the button stays disabled.
    service().reply(
        "video/createLssVideo", R"({"result":false,"hasError":true,"message":"当前直播已达到最大直播量!"})");
    fillForm(*page, "2026-12-20 09:00", "2026-12-20 09:00");
    page->submitData();
    EXPECT_FALSE(page->submitBtn()->isEnabled());
    settle();
    EXPECT_EQ(testing_support::shownTip(), "当前直播已达到最大直播量!");
    EXPECT_FALSE(page->submitBtn()->isEnabled());
    auto sent = service().sent("video/createLssVideo");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "imgUrl"), "http://127.0.0.1/img/cover.png");
    EXPECT_EQ(ScriptedService::field(sent[0], "startTime"), "2026-12-20 09:00");
}

TEST_F(AddLiveFormTest, AFailedCoverUploadIsToldAndTheBroadcastGoesWithoutACover)
{
    signIn(testing_support::demo::kTeacherWangPhone);
    service().reply("upload/getImageUrl", R"({"result":false,"hasError":true,"message":"上传失败"})");
    auto page = openForm();
    pickCover(*page);
    settle();
    EXPECT_EQ(testing_support::shownTip(), "上传失败");
    EXPECT_TRUE(page->imgUrl().empty());
    fillForm(*page, "2026-12-20 09:00", "2026-12-20 10:00");
    page->submitData();
    auto sent = service().sent("video/createLssVideo");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "imgUrl"), "");
}

} // namespace
