// The class circle post cell: its height kept in the record and agreeing
// with what it lays out, the fold, the praise bar and its writes, comments,
// replies and deletions.

#include "teacher/pages/classgroup/CircleMessageCell.h"
#include "teacher/pages/classgroup/AttachActivityView.h"
#include "teacher/pages/classgroup/AttachNewsView.h"
#include "teacher/pages/classgroup/CircleCommentCell.h"
#include "teacher/pages/classgroup/CircleCommentList.h"
#include "teacher/pages/classgroup/CircleCommentView.h"
#include "teacher/pages/classgroup/InteractiveView.h"
#include "teacher/pages/classgroup/MessageImageView.h"
#include "teacher/pages/classgroup/PraiseGridView.h"

#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/util/UserInfo.h"
#include "shared/view/BottomCommentView.h"
#include "shared/view/FullScreenCommentView.h"
#include "shared/view/LittleVideoView.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <cmath>

namespace {

namespace uit = ui::testing;
using testing_support::ScriptedService;
using testing_support::shownTip;

constexpr const char* kAddPraise = "praise/addPraise";
constexpr const char* kCancelPraise = "praise/cancelPraise";
constexpr const char* kAddComment = "comment/addComment";
constexpr const char* kDeleteComment = "comment/deleteComment";
constexpr const char* kDeletePost = "classgroup/deleteClassMsg";
constexpr const char* kOk = R"({"result":true,"message":"操作成功"})";
constexpr const char* kRefused = R"({"result":false,"message":"操作太频繁"})";

// A page holding one list of posts, as the feed and the detail page do.
class PostsPage : public BaseViewController {
public:
    std::shared_ptr<ListView> list;

protected:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        list = ListView::create(view()->bounds());
        list->addSectionWithDataCellClass(DataTableCell::cls<CircleMessageCell>());
        view()->addSubview(list);
    }
};

DataItemArrayPtr pictures(int count)
{
    auto list = DataItemArray::create();
    for (int i = 0; i < count; ++i)
        list->addObject(
            DataItem::fromDictionary({ { "imgUrl", "http://127.0.0.1:1/p" + std::to_string(i) + ".png" } }));
    return list;
}

DataItemArrayPtr praisers(int count)
{
    auto list = DataItemArray::create();
    for (int i = 0; i < count; ++i)
        list->addObject(DataItem::fromDictionary({ { "userId", "2" + std::to_string(i) }, { "headImgUrl", "" } }));
    return list;
}

DataItemPtr commentEntry(const std::string& id, const std::string& userId, const std::string& name,
    const std::string& text, const std::string& replyName = "")
{
    return DataItem::fromDictionary({ { "id", id }, { "userId", userId }, { "nickName", name }, { "headImgUrl", "" },
        { "content", text }, { "replyName", replyName } });
}

std::string longText(int sentences)
{
    std::string text;
    for (int i = 0; i < sentences; ++i)
        text += "今天下午孩子们在操场上放风筝，玩得非常开心。";
    return text;
}

DataItemPtr post(const std::string& id, int type, const std::string& content)
{
    return DataItem::fromDictionary(
        { { "id", id }, { "userId", "10003" }, { "nickName", "陈老师" }, { "headImgUrl", "" }, { "userType", 6 },
            { "readOnly", false }, { "type", type }, { "content", content }, { "postTime", "12-14 09:30" },
            { "praises", DataItemArray::create() }, { "comments", DataItemArray::create() } });
}

class CircleMessageCellTest : public testing_support::PageTest {
protected:
    CircleMessageCellTest() { signIn(testing_support::demo::kTeacherWangPhone); }

    std::shared_ptr<PostsPage> show(const std::vector<DataItemPtr>& posts)
    {
        auto page = open<PostsPage>(true);
        auto rows = page->list->dataOfSection(0)->listData();
        for (auto& p : posts)
            rows->addItem(p);
        page->list->reloadData();
        page->list->layoutIfNeeded();
        return page;
    }
    std::shared_ptr<CircleMessageCell> cellAt(PostsPage& page, int row)
    {
        page.list->scrollToRowAtIndexPath({ 0, row }, ui::TableViewScrollPosition::Top, false);
        page.list->layoutIfNeeded();
        return std::dynamic_pointer_cast<CircleMessageCell>(page.list->cellForRowAtIndexPath({ 0, row }));
    }
    void confirm(bool ok)
    {
        auto shown = UIConfirmView::currentConfirm();
        ASSERT_TRUE(shown);
        auto title = ok ? LibStrings::get_common_text_ok() : LibStrings::get_common_text_cancel();
        ASSERT_TRUE(uit::tap(*uit::find<ui::Button>(*shown->alertWindow(), title)));
        settle();
    }
    // The lowest bottom among the shown parts of the row's content.
    static double contentBottom(CircleMessageCell& cell)
    {
        double bottom = 0;
        const std::vector<std::shared_ptr<ui::View>> parts
            = { cell.nickName(), cell.content(), cell.showFullContent(), cell.imageView(), cell.video(),
                  cell.newsAttach(), cell.activityAttach(), cell.createTime(), cell.commentView() };
        for (const auto& part : parts) {
            if (!part->isHidden())
                bottom = std::max(bottom, part->frame().maxY());
        }
        return bottom;
    }
};

TEST_F(CircleMessageCellTest, HeightsAgreeWithTheLayoutForEachKindOfPost)
{
    auto many = post("9", 1, "");
    many->setDataItemArray(praisers(13), "praises");
    auto talk = post("10", 0, "");
    auto comments = DataItemArray::create();
    comments->addObject(commentEntry("c1", "10001", "林校长", "孩子们真棒！"));
    comments->addObject(commentEntry("c2", "10002", "王老师", longText(3), "林校长"));
    talk->setDataItemArray(comments, "comments");
    auto unfolded = post("3", 1, longText(8));
    unfolded->setBool(true, "showFullText");
    auto video = post("7", 2, "运动会的精彩瞬间");
    video->setString("http://127.0.0.1:1/v.mp4", "videoUrl");
    auto news = post("8", 3, "一年级(1)班绘本漂流活动");
    news->setString("6003", "relatedId");
    auto withPictures = [](const std::string& id, int count) {
        auto p = post(id, 1, count == 9 ? "" : "秋游");
        p->setDataItemArray(pictures(count), "pic");
        return p;
    };
    struct Case {
        const char* what;
        DataItemPtr record;
    };
    const std::vector<Case> cases
        = { { "no text", post("1", 0, "") }, { "long text folded", post("2", 1, longText(8)) },
              { "long text unfolded", unfolded }, { "one picture", withPictures("4", 1) },
              { "four pictures", withPictures("5", 4) }, { "nine pictures", withPictures("6", 9) }, { "video", video },
              { "news", news }, { "many praise names", many }, { "comments", talk } };
    std::vector<DataItemPtr> records;
    for (auto& c : cases)
        records.push_back(c.record);
    auto page = show(records);

    const double width = CircleMessageCell::contentWidth(375);
    EXPECT_DOUBLE_EQ(width, 375 - 80.5);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        auto cell = cellAt(*page, int(i));
        ASSERT_TRUE(cell);
        const double height = cases[i].record->getDouble("cellHeight");
        EXPECT_GE(height, CircleMessageCell::kMinHeight);
        EXPECT_DOUBLE_EQ(cell->bounds().height(), height);
        // Everything fits and the margin under it stays small.
        const double bottom = contentBottom(*cell);
        EXPECT_LE(bottom, height);
        EXPECT_LE(height - bottom, 25);
    }

    // The fold: four lines and "全文"; unfolded the whole text and no button.
    auto folded = cellAt(*page, 1);
    EXPECT_FALSE(folded->showFullContent()->isHidden());
    EXPECT_EQ(folded->content()->numberOfLines(), 4);
    EXPECT_DOUBLE_EQ(folded->content()->frame().height(), 4 * CircleMessageCell::heightOfStr("1", width));
    EXPECT_TRUE(cellAt(*page, 2)->showFullContent()->isHidden());
    EXPECT_GT(unfolded->getDouble("cellHeight"), cases[1].record->getDouble("cellHeight"));

    // Pictures: directly under the name when there is no text, grids of 1, 4 and 9.
    auto nine = cellAt(*page, 5);
    EXPECT_DOUBLE_EQ(nine->imageView()->frame().y(), nine->nickName()->frame().maxY() + 10);
    EXPECT_GT(records[5]->getDouble("cellHeight"), records[4]->getDouble("cellHeight"));
    EXPECT_DOUBLE_EQ(nine->imageView()->frame().height(), MessageImageView::calcHeight(pictures(9)));
    EXPECT_FALSE(cellAt(*page, 3)->imageView()->isHidden());
    EXPECT_DOUBLE_EQ(cellAt(*page, 3)->imageView()->frame().height(), 150);

    // Video and the news box; the news text is in the box, not above it.
    auto clip = cellAt(*page, 6);
    EXPECT_FALSE(clip->video()->isHidden());
    EXPECT_EQ(clip->video()->videoUrl(), "http://127.0.0.1:1/v.mp4");
    EXPECT_TRUE(clip->imageView()->isHidden());
    auto box = cellAt(*page, 7);
    EXPECT_TRUE(box->content()->isHidden());
    EXPECT_FALSE(box->newsAttach()->isHidden());
    EXPECT_EQ(box->newsAttach()->content()->text(), "一年级(1)班绘本漂流活动");
    EXPECT_DOUBLE_EQ(box->newsAttach()->frame().x(), box->faceIcon()->frame().maxX() + 10);

    // Thirteen praisers in rows of six: three rows of 41 and the 5 below.
    auto praised = cellAt(*page, 8);
    EXPECT_FALSE(praised->commentView()->isHidden());
    EXPECT_DOUBLE_EQ(praised->commentView()->frame().height(), 41 * 3 + 5);
    EXPECT_TRUE(praised->commentView()->line()->isHidden());
    EXPECT_FALSE(praised->commentBG()->isHidden());

    // Comments only: the grid hides, the rows start at the area's top; the reply row.
    auto talked = cellAt(*page, 9);
    EXPECT_TRUE(talked->commentView()->praiseView()->isHidden());
    EXPECT_DOUBLE_EQ(talked->commentView()->commentList()->frame().y(), 0);
    auto reply = std::dynamic_pointer_cast<CircleCommentCell>(
        talked->commentView()->commentList()->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->content()->text(), "回复 林校长: " + longText(3));
    EXPECT_EQ(comments->getItem(0)->getString("relatedId"), "10");

    // No praise, no comment: no area and no room for it; the shortest post is 80 high.
    auto bare = cellAt(*page, 0);
    EXPECT_TRUE(bare->commentView()->isHidden());
    EXPECT_TRUE(bare->commentBG()->isHidden());
    EXPECT_DOUBLE_EQ(records[0]->getDouble("cellHeight"),
        std::max(80.0,
            double(StringLinesUtil::heightForLineNum(1, 15)) + 30 + StringLinesUtil::heightForLineNum(1, 12) + 10
                + 15));
}

TEST_F(CircleMessageCellTest, AKeptHeightIsUsedAndAChangeMeasuresAgain)
{
    auto record = post("1", 0, "你好");
    record->setDouble(200, "cellHeight");
    EXPECT_DOUBLE_EQ(CircleMessageCell::heightForRecord(*record, 375), 200);
    record->setDouble(79, "cellHeight");
    const double measured = CircleMessageCell::heightForRecord(*record, 375);
    EXPECT_LT(measured, 200);
    EXPECT_DOUBLE_EQ(record->getDouble("cellHeight"), measured);
}

TEST_F(CircleMessageCellTest, UnfoldingShowsTheWholeTextAndGrowsTheRow)
{
    auto record = post("1", 1, longText(8));
    auto page = show({ record });
    const double before = record->getDouble("cellHeight");
    auto cell = cellAt(*page, 0);
    ASSERT_TRUE(uit::tap(*cell->showFullContent()));
    EXPECT_TRUE(record->getBool("showFullText"));
    page->list->layoutIfNeeded();
    EXPECT_GT(record->getDouble("cellHeight"), before);
    cell = cellAt(*page, 0);
    EXPECT_TRUE(cell->showFullContent()->isHidden());
    EXPECT_EQ(cell->content()->numberOfLines(), 0);
}

TEST_F(CircleMessageCellTest, DeleteShowsOnlyOnOwnPostsAndReadOnlyHidesTheButton)
{
    ASSERT_EQ(UserInfo::userId(), "10002");
    auto mine = post("1", 0, "我的");
    mine->setString("10002", "userId");
    auto otherCase = post("2", 0, "大小写");
    otherCase->setString("A10002", "userId");
    auto readOnly = post("3", 0, "只读");
    readOnly->setBool(true, "readOnly");
    auto page = show({ mine, otherCase, readOnly });
    EXPECT_FALSE(cellAt(*page, 0)->deleteMessageButton()->isHidden());
    EXPECT_TRUE(cellAt(*page, 1)->deleteMessageButton()->isHidden());
    EXPECT_FALSE(cellAt(*page, 1)->markArea()->isHidden());
    EXPECT_TRUE(cellAt(*page, 2)->markIcon()->isHidden());
    EXPECT_TRUE(cellAt(*page, 2)->markArea()->isHidden());
}

TEST_F(CircleMessageCellTest, OnlyOnePraiseBarIsOpen)
{
    auto page = show({ post("1", 0, "一"), post("2", 0, "二") });
    auto first = cellAt(*page, 0);
    auto second = cellAt(*page, 1);
    ASSERT_TRUE(uit::tap(*first->markArea()));
    EXPECT_FALSE(first->interactiveBar()->isHidden());
    EXPECT_EQ(first->interactiveBar()->praiseLabel()->text(), "赞");
    EXPECT_DOUBLE_EQ(first->interactiveBar()->frame().maxX(), first->markIcon()->frame().x() - 10);
    ASSERT_TRUE(uit::tap(*second->markArea()));
    EXPECT_TRUE(first->interactiveBar()->isHidden());
    EXPECT_FALSE(second->interactiveBar()->isHidden());
    // A scroll of the list (the feed posts the notification with no sender) closes it.
    os::Environment::current().notificationCenter().post(CircleMessageCell::kMutexNotify);
    EXPECT_TRUE(second->interactiveBar()->isHidden());
}

TEST_F(CircleMessageCellTest, PraiseAndCancelChangeThePostOnlyWhenTheWriteSucceeds)
{
    auto record = post("41", 0, "点赞");
    auto page = show({ record });
    auto cell = cellAt(*page, 0);
    const double before = record->getDouble("cellHeight");

    // A refused praise leaves the post as it was and says why.
    service().reply(kAddPraise, kRefused);
    ASSERT_TRUE(uit::tap(*cell->markArea()));
    ASSERT_TRUE(uit::tap(*cell->interactiveBar()->praiseArea()));
    EXPECT_TRUE(cell->interactiveBar()->isHidden());
    settle();
    ASSERT_EQ(service().sent(kAddPraise).size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent(kAddPraise)[0], "relatedId"), "41");
    EXPECT_EQ(ScriptedService::field(service().sent(kAddPraise)[0], "type"), "8");
    EXPECT_EQ(shownTip(), "操作太频繁");
    EXPECT_TRUE(record->getDataItemArray("praises")->isEmpty());
    EXPECT_DOUBLE_EQ(record->getDouble("cellHeight"), before);

    service().unscript(kAddPraise);
    service().reply(kAddPraise, kOk);
    ASSERT_TRUE(uit::tap(*cell->markArea()));
    ASSERT_TRUE(uit::tap(*cell->interactiveBar()->praiseArea()));
    settle();
    page->list->layoutIfNeeded();
    auto praises = record->getDataItemArray("praises");
    ASSERT_EQ(praises->size(), 1u);
    EXPECT_EQ(praises->getItem(0)->getString("userId"), "10002");
    EXPECT_DOUBLE_EQ(record->getDouble("cellHeight"), before + 5 + 46);
    cell = cellAt(*page, 0);
    EXPECT_FALSE(cell->commentView()->praiseView()->isHidden());

    // Cancelling: the bar offers "取消"; a refusal keeps the praise; success
    // removes the first entry of the user only (letter case ignored).
    praises->addObject(DataItem::fromDictionary({ { "userId", "10002" }, { "headImgUrl", "" } }));
    praises->getItem(0)->setString("10002", "userId");
    service().reply(kCancelPraise, kRefused);
    ASSERT_TRUE(uit::tap(*cell->markArea()));
    EXPECT_EQ(cell->interactiveBar()->praiseLabel()->text(), "取消");
    ASSERT_TRUE(uit::tap(*cell->interactiveBar()->praiseArea()));
    settle();
    EXPECT_EQ(praises->size(), 2u);
    service().unscript(kCancelPraise);
    service().reply(kCancelPraise, kOk);
    ASSERT_TRUE(uit::tap(*cell->markArea()));
    ASSERT_TRUE(uit::tap(*cell->interactiveBar()->praiseArea()));
    settle();
    ASSERT_EQ(praises->size(), 1u);
    EXPECT_EQ(service().sent(kAddPraise).size(), 2u);
    EXPECT_EQ(service().sent(kCancelPraise).size(), 2u);
    advance(2);
}

TEST_F(CircleMessageCellTest, CommentAndReplyAppendToThePost)
{
    auto record = post("51", 0, "评论我");
    auto comments = record->getDataItemArray("comments");
    comments->addObject(commentEntry("c1", "10001", "林校长", "写得好"));
    auto page = show({ record });
    auto cell = cellAt(*page, 0);
    const double before = record->getDouble("cellHeight");

    service().reply(kAddComment, R"({"result":true,"message":"评论成功","detailinfo":{"id":"c2"}})");
    ASSERT_TRUE(uit::tap(*cell->markArea()));
    ASSERT_TRUE(uit::tap(*cell->interactiveBar()->commentArea()));
    auto input = uit::find<FullScreenCommentView>(*window());
    ASSERT_TRUE(input);
    ASSERT_TRUE(uit::typeText(*input->commentView()->commentInputBox(), "谢谢大家"));
    ASSERT_TRUE(uit::tap(*input->commentView()->sendButton()));
    settle();
    ASSERT_EQ(service().sent(kAddComment).size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent(kAddComment)[0], "type"), "8");
    EXPECT_EQ(ScriptedService::field(service().sent(kAddComment)[0], "relatedId"), "51");
    ASSERT_EQ(comments->size(), 2u);
    EXPECT_EQ(comments->getItem(1)->getString("content"), "谢谢大家");
    EXPECT_EQ(comments->getItem(1)->getString("userId"), "10002");
    page->list->layoutIfNeeded();
    EXPECT_GT(record->getDouble("cellHeight"), before);
    advance(2);

    // A tap on someone else's comment opens a reply to them.
    cell = cellAt(*page, 0);
    auto list = cell->commentView()->commentList();
    auto row = list->cellForRowAtIndexPath({ 0, 0 });
    ASSERT_TRUE(row);
    ASSERT_TRUE(uit::tap(*row));
    input = uit::find<FullScreenCommentView>(*window());
    ASSERT_TRUE(input);
    EXPECT_EQ(input->item()->getString("placeholder"), "回复林校长:");
    service().reply(kAddComment, R"({"result":true,"detailinfo":{"id":"c3"}})");
    ASSERT_TRUE(uit::typeText(*input->commentView()->commentInputBox(), "好的"));
    ASSERT_TRUE(uit::tap(*input->commentView()->sendButton()));
    settle();
    auto sent = service().sent(kAddComment);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ScriptedService::field(sent[1], "replyUserId"), "10001");
    EXPECT_EQ(ScriptedService::field(sent[1], "relatedId"), "51");
    ASSERT_EQ(comments->size(), 3u);
    EXPECT_EQ(CircleCommentCell::shownText(*comments->getItem(2)), "回复 林校长: 好的");
    advance(2);
}

TEST_F(CircleMessageCellTest, OwnCommentIsDeletedAfterConfirmationAndALongPressOnlyCopies)
{
    auto record = post("61", 0, "删除评论");
    auto comments = record->getDataItemArray("comments");
    comments->addObject(commentEntry("c1", "10002", "王老师", "我写错了"));
    comments->addObject(commentEntry("c2", "10001", "林校长", "没关系", "王老师"));
    auto page = show({ record });
    auto list = cellAt(*page, 0)->commentView()->commentList();

    // A long press offers "复制" and copies the text without the reply prefix;
    // the tap that ends it opens nothing.
    auto replyRow = list->cellForRowAtIndexPath({ 0, 1 });
    uit::longPress(*replyRow);
    auto sheet = uit::find<ui::ActionSheet>(*window());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(uit::tap(*uit::find<ui::Button>(*sheet, "复制")));
    EXPECT_EQ(ui::Pasteboard::generalPasteboard()->string(), "没关系");
    if (comments->getItem(1)->getBool("LongPress"))
        ASSERT_TRUE(uit::tap(*replyRow));
    EXPECT_FALSE(uit::find<FullScreenCommentView>(*window()));
    EXPECT_FALSE(comments->getItem(1)->getBool("LongPress"));

    // A refused delete keeps the comment.
    service().reply(kDeleteComment, kRefused);
    ASSERT_TRUE(uit::tap(*list->cellForRowAtIndexPath({ 0, 0 })));
    sheet = uit::find<ui::ActionSheet>(*window());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(uit::tap(*uit::find<ui::Button>(*sheet, "删除")));
    confirm(true);
    EXPECT_EQ(shownTip(), "操作太频繁");
    EXPECT_EQ(comments->size(), 2u);

    service().unscript(kDeleteComment);
    service().reply(kDeleteComment, kOk);
    list = cellAt(*page, 0)->commentView()->commentList();
    ASSERT_TRUE(uit::tap(*list->cellForRowAtIndexPath({ 0, 0 })));
    ASSERT_TRUE(uit::tap(*uit::find<ui::Button>(*uit::find<ui::ActionSheet>(*window()), "删除")));
    confirm(true);
    auto sent = service().sent(kDeleteComment);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ScriptedService::field(sent[1], "type"), "8");
    EXPECT_EQ(ScriptedService::field(sent[1], "relatedId"), "61");
    EXPECT_EQ(ScriptedService::field(sent[1], "id"), "c1");
    ASSERT_EQ(comments->size(), 1u);
    EXPECT_EQ(comments->getItem(0)->getString("id"), "c2");
    advance(2);
}

TEST_F(CircleMessageCellTest, OwnPostIsDeletedAfterConfirmationAndTheDeletionAnnounced)
{
    auto mine = post("71", 0, "我的帖子");
    mine->setString("10002", "userId");
    auto page = show({ mine, post("72", 0, "别人的") });
    DataItemPtr announced;
    auto token = os::Environment::current().notificationCenter().addObserver(CircleMessageCell::kDeleteNotify, nullptr,
        [&](const os::Notification& n) { announced = std::any_cast<DataItemPtr>(n.object); });

    ASSERT_TRUE(uit::tap(*cellAt(*page, 0)->deleteMessageButton()));
    confirm(false);
    EXPECT_TRUE(service().sent(kDeletePost).empty());

    service().reply(kDeletePost, kRefused);
    ASSERT_TRUE(uit::tap(*cellAt(*page, 0)->deleteMessageButton()));
    confirm(true);
    EXPECT_EQ(shownTip(), "操作太频繁");
    EXPECT_EQ(page->list->dataOfSection(0)->listData()->getItemsCount(), 2u);
    EXPECT_FALSE(announced);

    service().unscript(kDeletePost);
    service().reply(kDeletePost, kOk);
    ASSERT_TRUE(uit::tap(*cellAt(*page, 0)->deleteMessageButton()));
    confirm(true);
    ASSERT_EQ(service().sent(kDeletePost).size(), 2u);
    EXPECT_EQ(ScriptedService::field(service().sent(kDeletePost)[1], "id"), "71");
    ASSERT_EQ(page->list->dataOfSection(0)->listData()->getItemsCount(), 1u);
    EXPECT_EQ(page->list->dataOfSection(0)->getItem(0)->getString("id"), "72");
    EXPECT_EQ(announced, mine);
    advance(2);
}

} // namespace
