// The detail of a campus news item or activity: one request without
// comments and two with them, the error view and its retry, the header of
// each kind, enrolment from the header, writing a comment, and the counts
// written back into the opener's record.

#include "shared/pages/feeds/DynamicDetailViewController.h"
#include "shared/pages/feeds/DynamicDetailCommentCell.h"
#include "shared/pages/feeds/DynamicDetailView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/view/EventLoadingView.h"
#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/util/UserInfo.h"
#include "shared/view/BottomCommentView.h"
#include "shared/view/ShareNiceCommentButtonView.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

using testing_support::ScriptedService;
using testing_support::shownTip;
constexpr auto detailField = &ScriptedService::field;

constexpr const char* kInfoPath = "activity/getActivcityInfo";
constexpr const char* kJoinPath = "activity/joinActivity";
constexpr const char* kCommentPath = "comment/addComment";

std::string commentRows(int count)
{
    std::string rows;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            rows += ",";
        rows += R"({"nickName":"王老师","createDate":"2026-12-09 17:40","headImgUrl":"","content":"第)"
            + std::to_string(i + 1) + R"(条评论：孩子们真棒！"})";
    }
    return rows;
}

DataResultPtr detailReply(int type, const std::string& status, int comments, int praiseCount = 28)
{
    return DataResult::fromJSONString(R"({"result":true,"detailinfo":{"id":"6004","type":)" + std::to_string(type)
        + R"(,"title":"亲子阅读周报名","messageContent":"12月16日至20日为亲子阅读周，欢迎家长报名进班为孩子们讲故事。","postTime":"2026-12-10 10:00","status":")"
        + status + R"(","startDateStr":"2026-12-16","enrollEndDateStr":"2026-12-15","praiseCount":)"
        + std::to_string(praiseCount) + R"(,"praiseStatus":true,"commentCount":)" + std::to_string(comments)
        + R"(,"commentStatus":true,"pic":[]},"items":[)" + commentRows(comments) + "]}");
}

class DynamicDetailTest : public testing_support::PageTest {
protected:
    DynamicDetailTest()
    {
        signIn(testing_support::demo::kTeacherWangPhone);
        record = DataItem::fromDictionary({ { "id", "6004" }, { "type", 2 }, { "title", "亲子阅读周报名" },
            { "praiseCount", 12 }, { "commentCount", 3 }, { "praiseStatus", false }, { "commentStatus", true } });
    }
    ~DynamicDetailTest() override
    {
        waitFor([] { return false; }, 2.0);
    }

    std::shared_ptr<DynamicDetailViewController> openDetail(int type)
    {
        auto item = record;
        return openWith([type, item] {
            return DynamicDetailViewController::openDynamicDetailViewControllerWithType(shownPage(), type, item);
        });
    }
    std::vector<ApiRequest> infos() { return service().sent(kInfoPath); }

    DataItemPtr record;
};

TEST_F(DynamicDetailTest, APostIsFetchedOnceWithoutCommentsAndTwiceWithThem)
{
    struct Case {
        int comments;
        std::size_t requests;
    };
    for (const Case& c : std::vector<Case> { { 0, 1 }, { 2, 2 } }) {
        service().clear();
        auto page = openDetail(2);
        ASSERT_EQ(infos().size(), 1u);
        EXPECT_EQ(detailField(infos()[0], "id"), "6004");
        ASSERT_TRUE(service().answerLatest(kInfoPath, detailReply(2, "1", c.comments)));
        settle();
        EXPECT_EQ(infos().size(), c.requests) << c.comments << " comments";
        EXPECT_TRUE(page->eventLoadingView()->isHidden());
        ASSERT_TRUE(page->commentView());
        const bool listShown = page->commentList()->superview() != nullptr;
        EXPECT_EQ(listShown, c.comments > 0);
        if (c.comments > 0) {
            ASSERT_TRUE(service().answerLatest(kInfoPath, detailReply(2, "1", c.comments)));
            settle();
            page->commentList()->layoutIfNeeded();
            auto rows = ui::testing::findAll<DynamicDetailCommentCell>(*page->commentList());
            EXPECT_EQ(rows.size(), std::size_t(c.comments));
            EXPECT_EQ(page->commentList()->frame().y(), page->detailView()->frame().maxY());
        }
        const double bottom = page->commentList()->superview() ? page->commentList()->frame().maxY()
                                                               : page->detailView()->frame().maxY();
        EXPECT_DOUBLE_EQ(page->globalView()->contentSize().height, bottom + 10);
        page->closeViewController(false);
        settle();
    }
}

TEST_F(DynamicDetailTest, AFailedFirstLoadShowsTheMessageAndATapLoadsAgain)
{
    auto page = openDetail(1);
    EXPECT_EQ(page->title(), "校园动态");
    ASSERT_TRUE(service().answerLatest(
        kInfoPath, DataResult::fromJSONString(R"({"result":false,"message":"内容不存在或已删除"})")));
    settle();
    EXPECT_FALSE(page->eventLoadingView()->isHidden());
    EXPECT_EQ(page->eventLoadingView()->errorLabel()->text(), "内容不存在或已删除");
    EXPECT_FALSE(page->commentView());

    page->reloadByEventLoadingView(*page->eventLoadingView());
    ASSERT_EQ(infos().size(), 2u);
    ASSERT_TRUE(service().answerLatest(kInfoPath, detailReply(1, "0", 0)));
    settle();
    EXPECT_TRUE(page->eventLoadingView()->isHidden());
    EXPECT_EQ(page->detailView()->title()->text(), "亲子阅读周报名");
}

TEST_F(DynamicDetailTest, TheHeaderShowsWhatEachKindHas)
{
    struct Case {
        int type;
        std::string status;
        bool times, button;
    };
    const std::vector<Case> cases = {
        { 1, "1", false, false }, // news never has dates or enrolment
        { 2, "0", true, false },
        { 2, "1", true, true },
        { 2, "3", true, true },
    };
    for (const auto& c : cases) {
        auto page = openDetail(c.type);
        ASSERT_TRUE(service().answerLatest(kInfoPath, detailReply(c.type, c.status, 0)));
        settle();
        auto header = page->detailView();
        ASSERT_TRUE(header);
        EXPECT_EQ(!header->startTime()->isHidden(), c.times) << c.type << "/" << c.status;
        EXPECT_EQ(!header->endTime()->isHidden(), c.times);
        EXPECT_EQ(!header->addjoin()->isHidden(), c.button);
        if (c.times) {
            EXPECT_EQ(header->startTime()->text(), "活动开始时间: 2026-12-16");
            EXPECT_EQ(header->endTime()->text(), "报名截止时间: 2026-12-15");
        }
        EXPECT_DOUBLE_EQ(header->frame().height(), header->buttonView()->frame().y() + 30);
        page->closeViewController(false);
        settle();
    }
}

TEST_F(DynamicDetailTest, EnrolmentFromTheHeaderFollowsTheServersAnswer)
{
    struct Case {
        std::string reply;
        bool local;
        std::string status, tip;
    };
    const std::vector<Case> cases = {
        { R"({"result":true,"message":"报名成功","detailinfo":{"groupId":"9901"}})", false, "2", "报名成功" },
        { R"({"result":false,"status":-268,"message":"报名已满"})", false, "3", "报名已满" },
        { R"({"result":false,"message":"报名已结束"})", false, "4", "报名已结束" },
        // No answer from the server: the activity stays open for another try.
        { R"({"result":false,"message":"网络不给力"})", true, "1", "网络不给力" },
    };
    for (const auto& c : cases) {
        service().clear();
        auto page = openDetail(2);
        ASSERT_TRUE(service().answerLatest(kInfoPath, detailReply(2, "1", 0)));
        settle();
        auto header = page->detailView();
        ASSERT_TRUE(ui::testing::tap(*header->addjoin()));
        settle();
        ASSERT_EQ(service().sent(kJoinPath).size(), 1u) << "no confirmation in the detail";
        EXPECT_EQ(detailField(service().sent(kJoinPath)[0], "id"), "6004");
        auto reply = DataResult::fromJSONString(c.reply);
        reply->setLocalError(c.local);
        ASSERT_TRUE(service().answerLatest(kJoinPath, reply));
        settle();
        EXPECT_EQ(header->dynamicData()->getString("status"), c.status) << c.reply;
        EXPECT_EQ(shownTip(), c.tip);
        EXPECT_EQ(record->getString("status"), "") << "the opener's record waits for its list to load again";
        page->closeViewController(false);
        settle();
        advance(3);
    }
}

TEST_F(DynamicDetailTest, OnceEnrolledTheHeaderLeadsToTheActivitysFamilyChat)
{
    auto page = openDetail(2);
    ASSERT_TRUE(service().answerLatest(kInfoPath, detailReply(2, "1", 0)));
    settle();
    auto header = page->detailView();
    ASSERT_TRUE(ui::testing::tap(*header->addjoin()));
    settle();
    ASSERT_TRUE(service().answerLatest(kJoinPath,
        DataResult::fromJSONString(R"({"result":true,"message":"报名成功","detailinfo":{"groupId":"9901"}})")));
    settle();
    ASSERT_EQ(header->dynamicData()->getString("status"), "2");

    ASSERT_TRUE(ui::testing::tap(*header->addjoin()));
    settle();
    advance(kAnimationSeconds);
    auto chat = std::dynamic_pointer_cast<MessageChatViewController>(navigation()->topViewController());
    ASSERT_TRUE(chat) << "the conversation page answers the header";
    EXPECT_EQ(chat->chatId(), "9901");
    EXPECT_EQ(service().sent(kJoinPath).size(), 1u) << "no second enrolment";
    navigation()->popToRootViewController(false);
    settle();
}

TEST_F(DynamicDetailTest, ACommentCountsRefreshesAndEmptiesTheInput)
{
    int announced = 0;
    auto token = os::Environment::current().notificationCenter().addObserver(
        "DynamicDetailViewControllerNotify", nullptr, [&announced](const auto&) { ++announced; });
    auto page = openDetail(2);
    ASSERT_TRUE(service().answerLatest(kInfoPath, detailReply(2, "1", 0)));
    settle();

    service().reply(kCommentPath, R"({"result":false,"hasError":true})");
    page->onSubmit("  我报名参加！  ");
    settle();
    EXPECT_EQ(shownTip(), "发布失败") << "a failure without a message is never shown as a success";
    EXPECT_EQ(record->getInt("commentCount"), 3);
    EXPECT_EQ(announced, 0);
    advance(3);

    service().unscript(kCommentPath);
    service().reply(kCommentPath, R"({"result":true})");
    page->onSubmit("  我报名参加！  ");
    settle();
    auto sent = service().sent(kCommentPath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(detailField(sent[1], "relatedId"), "6004");
    EXPECT_EQ(detailField(sent[1], "type"), "3");
    EXPECT_EQ(detailField(sent[1], "content"), "我报名参加！");
    EXPECT_EQ(shownTip(), "发布成功");
    EXPECT_EQ(record->getInt("commentCount"), 4);
    EXPECT_FALSE(record->getBool("commentStatus"));
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(page->refrashCommentListView());
    ASSERT_EQ(infos().size(), 2u) << "the page asks again";
    ASSERT_TRUE(service().answerLatest(kInfoPath, detailReply(2, "1", 12)));
    settle();
    EXPECT_FALSE(page->refrashCommentListView());
    const double listTop = page->commentList()->frame().y();
    EXPECT_DOUBLE_EQ(page->globalView()->contentOffset().y, listTop - 50) << "the comments start 50 below the top";
}

TEST_F(DynamicDetailTest, LeavingWritesTheLastRepliesCountsIntoTheOpenersRecord)
{
    auto unanswered = openDetail(2);
    unanswered->closeViewController(false);
    settle();
    EXPECT_EQ(record->getInt("praiseCount"), 12) << "no reply, nothing written";
    EXPECT_FALSE(record->getBool("praiseStatus"));

    auto page = openDetail(2);
    ASSERT_TRUE(service().answerLatest(kInfoPath, detailReply(2, "1", 0, 29)));
    settle();
    page->closeViewController(false);
    settle();
    EXPECT_EQ(record->getInt("praiseCount"), 29);
    EXPECT_EQ(record->getInt("commentCount"), 0);
    EXPECT_TRUE(record->getBool("praiseStatus"));
    EXPECT_FALSE(record->getBool("commentStatus"));
}

TEST_F(DynamicDetailTest, TheCommentButtonOfTheBarOpensTheInput)
{
    auto page = openDetail(2);
    page->setOpenCommentInputBox(true);
    ASSERT_TRUE(service().answerLatest(kInfoPath, detailReply(2, "1", 0)));
    settle();
    EXPECT_TRUE(page->commentView()->commentInputBox()->isFirstResponder()) << "asked for before the reply";
    page->hideKeyboard();
    EXPECT_FALSE(page->commentView()->commentInputBox()->isFirstResponder());
    page->detailView()->finishAddComment();
    EXPECT_TRUE(page->commentView()->commentInputBox()->isFirstResponder());
}

} // namespace
