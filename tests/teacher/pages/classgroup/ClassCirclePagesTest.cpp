// The post detail page, the new-interactions page and one member's posts:
// what each asks the service, how they show it, paging and how a deletion
// anywhere reaches them; then the class circle through the stand-in.

#include "teacher/pages/classgroup/CircleMessageCell.h"
#include "teacher/pages/classgroup/Message/ClassMsgInlayerListCell.h"
#include "teacher/pages/classgroup/Message/ClassMsgListCell.h"
#include "teacher/pages/classgroup/Message/ClassMsgListView.h"
#include "teacher/pages/classgroup/Message/ClassMsgViewController.h"
#include "teacher/pages/classgroup/NewMessage/CircleMessageDetailViewController.h"
#include "teacher/pages/classgroup/NewMessage/NewMessageListCell.h"
#include "teacher/pages/classgroup/NewMessage/NewMessageViewController.h"

#include "shared/pages/contacts/ContactDetailViewController.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/net/DataCenter.h"
#include "kit/net/DataCenterDelegate.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/api/ApiClassGroup.h"
#include "shared/api/ApiComment.h"
#include "shared/api/ApiPraise.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

namespace uit = ui::testing;
using testing_support::ScriptedService;
using namespace testing_support::demo;

// Paths of the three requests. Each is used both to script a reply and to look up what was sent,
// so the two always refer to the same call.
constexpr const char* kInfo = "classgroup/getClassMsgInfo";
constexpr const char* kNew = "classgroup/getNewClassMsgList";
constexpr const char* kMine = "classgroup/getMyClassMsgList";

// Builds one post by joining strings without escaping, so ids must not contain quotes or
// backslashes. For example, "8012" gives a type 0 post by user 10003 with the content 帖子8012 and
// no praises or comments.
std::string postJson(const std::string& id, const std::string& userId = "10003")
{
    return R"({"id":")" + id + R"(","userId":")" + userId
        + R"(","nickName":"陈老师","headImgUrl":"","userType":6,"type":0,"content":"帖子)" + id
        + R"(","postTime":"2026-12-14 09:30","praises":[],"comments":[]})";
}

// Tells the pages of a deletion as if it had happened elsewhere: no request goes out, and the
// record carries nothing but the post's id.
void announceDeleted(const std::string& id)
{
    os::Environment::current().notificationCenter().post(
        CircleMessageCell::kDeleteNotify, nullptr, DataItem::fromDictionary({ { "id", id } }));
}

class ClassCirclePagesTest : public testing_support::PageTest {
protected:
    // Signs in before each test body. The tests then script their own replies and inspect the
    // requests sent.
    ClassCirclePagesTest() { signIn(kTeacherWangPhone); }
};

TEST_F(ClassCirclePagesTest, TheDetailFetchesByMsgIdOrIdAndShowsThePostWithoutALine)
{
    struct Case {
        const char* record;
        const char* sentId;
    };
    // A filled msgId wins over id, so "n1" must not be sent. An empty msgId falls back to id,
    // which gives 8011.
    const Case cases[]
        = { { R"({"id":"n1","msgId":"8012","type":1})", "8012" }, { R"({"id":"8011","msgId":""})", "8011" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentId);
        // The log of requests and the scripted reply are both reset for each case. Otherwise the
        // count of one request below would include the previous case's, and its reply could be
        // served again.
        service().clear();
        service().unscript(kInfo);
        service().reply(kInfo, std::string(R"({"result":true,"detailinfo":)") + postJson(c.sentId) + "}");
        auto record = DataItem::fromJSONString(c.record);
        auto page = openWith(
            [&] { return CircleMessageDetailViewController::openCircleMessageDetailView(shownPage(), record); });
        record.reset(); // the caller's list may let its record go at once
        settle();
        EXPECT_EQ(page->title(), "班级圈详情");
        ASSERT_EQ(service().sent(kInfo).size(), 1u);
        EXPECT_EQ(ScriptedService::field(service().sent(kInfo)[0], "id"), c.sentId);
        auto shown = page->listView()->dataOfSection(0)->listData();
        ASSERT_EQ(shown->getItemsCount(), 1u);
        // The page marks the record itself, as the reply has no such field; the cell then hides
        // its line because of it.
        EXPECT_TRUE(shown->getItem(0)->getBool("hiddenLine"));
        page->listView()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<CircleMessageCell>(page->listView()->cellForRowAtIndexPath({ 0, 0 }));
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->line()->isHidden());
        // Closes this case's page, so that the next one again opens from the page beneath.
        page->closeViewController(false);
        advance(1);
    }

    // A failed fetch says why and leaves the page open and empty.
    service().unscript(kInfo);
    // The refusal carries its own message, and that exact text must appear as the tip.
    service().reply(kInfo, R"({"result":false,"message":"该动态不存在或已删除"})");
    auto page = openWith([] {
        return CircleMessageDetailViewController::openCircleMessageDetailView(
            shownPage(), DataItem::fromDictionary({ { "id", "9" } }));
    });
    settle();
    EXPECT_EQ(testing_support::shownTip(), "该动态不存在或已删除");
    EXPECT_EQ(page->listView()->dataOfSection(0)->listData()->getItemsCount(), 0u);
    EXPECT_EQ(AppControllers::mostRecentController(), page);
    advance(2);
}

// The detail page closes for the deletion of its own post only: another
// post deleted on a page over it (one member's posts) must not pop that page.
TEST_F(ClassCirclePagesTest, TheDetailClosesForItsOwnPostOnly)
{
    service().reply(kInfo, std::string(R"({"result":true,"detailinfo":)") + postJson("8012") + "}");
    auto detail = openWith([] {
        return CircleMessageDetailViewController::openCircleMessageDetailView(
            shownPage(), DataItem::fromDictionary({ { "id", "8012" } }));
    });
    settle();
    // A plain page is enough here; it only has to lie on top of the detail page.
    auto above = openWith([] { return BaseViewController::showBaseViewController<BaseViewController>(shownPage()); });
    settle();
    advance(1);
    auto& centre = os::Environment::current().notificationCenter();
    // Post 8011 is not the one shown, so the detail page must ignore this and the page above must
    // stay on top.
    centre.post(CircleMessageCell::kDeleteNotify, nullptr, DataItem::fromDictionary({ { "id", "8011" } }));
    settle();
    advance(1);
    EXPECT_EQ(AppControllers::mostRecentController(), above);
    // The detail page has to be on top again before its own deletion is announced. With the other
    // page still over it, the last check would pass even if nothing had closed.
    navigation()->popViewController(false);
    settle();
    centre.post(CircleMessageCell::kDeleteNotify, nullptr, DataItem::fromDictionary({ { "id", "8012" } }));
    settle();
    advance(1);
    EXPECT_NE(AppControllers::mostRecentController(), detail);
}

TEST_F(ClassCirclePagesTest, TheInteractionsListOpensPostsAndDropsTheRowsOfADeletedOne)
{
    // The total of 30 is deliberately larger than the three rows sent, to show that it does not
    // lead to a next page. Rows a and b belong to post 8012 and row c to 8011, and c has no pic
    // field at all.
    service().reply(kNew, R"({"result":true,"totalcount":30,"items":[
        {"id":"a","type":1,"nickName":"李小雨妈妈","headImgUrl":"","content":"","createDateStr":"10:31","msgId":"8012","pic":[{"imgUrl":""}]},
        {"id":"b","type":2,"nickName":"林校长","headImgUrl":"","content":"拍得真好","createDateStr":"10:40","msgId":"8012","pic":[]},
        {"id":"c","type":2,"nickName":"张子涵爸爸","headImgUrl":"","content":"收到","createDateStr":"09:02","msgId":"8011"}]})");
    auto page = open<NewMessageViewController>(true);
    settle();
    EXPECT_EQ(page->title(), "消息");
    ASSERT_EQ(service().sent(kNew).size(), 1u);
    // The request must carry no page number, as this list is fetched in one go.
    EXPECT_EQ(ScriptedService::field(service().sent(kNew)[0], "pageno"), "<none>");
    auto& list = *page->listView();
    ASSERT_EQ(list.dataOfSection(0)->listData()->getItemsCount(), 3u);
    // Every row came at once: no next-page row asks for the same rows again.
    EXPECT_FALSE(list.dataOfSection(0)->hasNextPage());
    // A row for loading the next page would make this 4.
    EXPECT_EQ(list.dataOfSection(0)->numberOfRows(), 3);

    list.layoutIfNeeded();
    auto praise = std::dynamic_pointer_cast<NewMessageListCell>(list.cellForRowAtIndexPath({ 0, 0 }));
    auto comment = std::dynamic_pointer_cast<NewMessageListCell>(list.cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(praise && comment);
    // Type 1 is a praise and shows the icon without a text; type 2 is a comment and shows its
    // content instead.
    EXPECT_FALSE(praise->praiseIcon()->isHidden());
    EXPECT_TRUE(praise->commentLabel()->isHidden());
    EXPECT_TRUE(comment->praiseIcon()->isHidden());
    EXPECT_EQ(comment->commentLabel()->text(), "拍得真好");
    EXPECT_GE(praise->bounds().height(), 90);
    // The picture ends 12 points from the right edge of a 375 point wide row, at 363.
    EXPECT_DOUBLE_EQ(praise->postImage()->frame().maxX(), 375 - 12);

    // Scripted before the tap, because the detail page sends its request as soon as it opens.
    service().reply(kInfo, std::string(R"({"result":true,"detailinfo":)") + postJson("8012", "10002") + "}");
    ASSERT_TRUE(uit::tap(*comment));
    settle();
    advance(kAnimationSeconds);
    auto detail = std::dynamic_pointer_cast<CircleMessageDetailViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(detail);
    // The post's msgId is sent, not "b", the id of the interaction itself.
    EXPECT_EQ(ScriptedService::field(service().sent(kInfo).back(), "id"), "8012");

    // Another post's deletion leaves the detail open; its own closes it, and
    // the list beneath loses every row of that post.
    announceDeleted("8011");
    advance(1);
    EXPECT_EQ(AppControllers::mostRecentController(), detail);
    // Row c alone belonged to 8011, so two of the three rows remain. The next deletion takes both
    // rows of 8012 at once and leaves none.
    EXPECT_EQ(list.dataOfSection(0)->listData()->getItemsCount(), 2u);
    announceDeleted("8012");
    advance(1);
    EXPECT_EQ(AppControllers::mostRecentController(), page);
    EXPECT_EQ(list.dataOfSection(0)->listData()->getItemsCount(), 0u);
    // A notification without a record changes nothing.
    os::Environment::current().notificationCenter().post(CircleMessageCell::kDeleteNotify);
}

TEST_F(ClassCirclePagesTest, AMembersPostsComeByDayAndPageOnAtTheBottom)
{
    // Builds one day's group. Each post's id is the date followed by its index, so the second post
    // of 2026-03-05 is "2026-03-051"; the deletions at the end use these ids. With pictures the
    // type is 1, without them 2.
    auto day = [](const std::string& date, int posts, int pictures) {
        std::string clist;
        for (int i = 0; i < posts; ++i) {
            std::string pic;
            for (int k = 0; k < pictures; ++k)
                pic += std::string(k ? "," : "") + R"({"imgUrl":""})";
            clist += std::string(i ? "," : "") + R"({"id":")" + date + std::to_string(i) + R"(","type":)"
                + (pictures ? "1" : "2") + R"(,"content":"第)" + std::to_string(i) + R"(条","pic":[)" + pic + "]}";
        }
        return R"({"createDateStr":")" + date + R"(","clist":[)" + clist + "]}";
    };
    // Ten groups fill the first page: three posts with seven pictures each, then 今天, then eight
    // single posts in February. For i from 2 to 9, i % 9 + 1 runs 3 to 9 and then 1, so the days
    // are distinct and stay at one digit.
    std::string first;
    for (int i = 0; i < 10; ++i)
        first += std::string(i ? "," : "")
            + day(i == 0     ? "2026-03-05"
                    : i == 1 ? "今天"
                             : "2026-02-0" + std::to_string(i % 9 + 1),
                i == 0 ? 3 : 1, i == 0 ? 7 : 0);
    // The total counts days, not posts: 12 against the 10 sent here leaves two for a second page.
    service().reply(kMine, R"({"result":true,"totalcount":12,"items":[)" + first + "]}");
    // The record looks like a post, with its own id beside the author's userId. The request must
    // use the latter, 10003, as uId.
    auto member = DataItem::fromDictionary(
        { { "id", "8012" }, { "userId", "10003" }, { "nickName", "陈老师" }, { "headImgUrl", "" } });
    auto page = openWith([&] { return ClassMsgViewController::openClassMsgViewController(shownPage(), member); });
    settle();
    EXPECT_EQ(page->title(), "圈内发言");
    EXPECT_EQ(page->nameLabel()->text(), "陈老师");
    auto sent = service().sent(kMine);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "uId"), "10003");
    EXPECT_EQ(ScriptedService::field(sent[0], "pageno"), "1");
    EXPECT_EQ(ScriptedService::field(sent[0], "pagesize"), "10");

    auto& list = *page->listView();
    list.layoutIfNeeded();
    auto threePosts = std::dynamic_pointer_cast<ClassMsgListCell>(list.cellForRowAtIndexPath({ 0, 0 }));
    auto onePost = std::dynamic_pointer_cast<ClassMsgListCell>(list.cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(threePosts && onePost);
    // Two more posts make the row 220 taller, which is 110 for each post.
    EXPECT_DOUBLE_EQ(threePosts->bounds().height(), 380);
    EXPECT_DOUBLE_EQ(onePost->bounds().height(), 160);
    // The date is shown as day and month with the leading zero dropped, so 2026-03-05 becomes 5三月,
    // while 今天 is passed through as it is.
    EXPECT_EQ(threePosts->dateLabel()->text(), "5三月");
    EXPECT_EQ(onePost->dateLabel()->text(), "今天");
    // Each day's row holds a list of its own, which needs its own layout before its cells can be
    // asked for.
    threePosts->msgList()->layoutIfNeeded();
    auto pictures
        = std::dynamic_pointer_cast<ClassMsgInlayerListCell>(threePosts->msgList()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->countLabel()->text(), "共7张");
    auto video
        = std::dynamic_pointer_cast<ClassMsgInlayerListCell>(onePost->msgList()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(video);
    // The post without pictures is of type 2 and must leave the count empty.
    EXPECT_EQ(video->countLabel()->text(), "");

    // The bottom of the list asks for the next ten days.
    service().unscript(kMine);
    service().reply(kMine,
        R"({"result":true,"totalcount":12,"items":[)" + day("2026-01-02", 1, 1) + "," + day("2026-01-01", 2, 1) + "]}");
    // Content height minus visible height is the lowest scroll position. No real scrolling takes
    // place, so the end of the movement is reported to the list by hand.
    list.setContentOffset({ 0, list.contentSize().height - list.bounds().height() });
    list.scrollViewDidEndDecelerating(list);
    // The second page's reply, not a stretch of time, ends the wait.
    ASSERT_TRUE(waitFor([&] { return list.dataOfSection(0)->listData()->getItemsCount() == 12u; }));
    ASSERT_EQ(service().sent(kMine).size(), 2u);
    EXPECT_EQ(ScriptedService::field(service().sent(kMine)[1], "pageno"), "2");

    // A deletion drops one post of a day, or the whole day of its only post.
    announceDeleted("2026-03-051");
    EXPECT_EQ(list.dataOfSection(0)->getItem(0)->getDataItemArray("clist")->size(), 2u);
    // This was the day's only post, so the group itself goes and 12 days become 11. An unknown id
    // afterwards must leave that count alone.
    announceDeleted("今天0");
    EXPECT_EQ(list.dataOfSection(0)->listData()->getItemsCount(), 11u);
    announceDeleted("no such post");
    EXPECT_EQ(list.dataOfSection(0)->listData()->getItemsCount(), 11u);
}

TEST_F(ClassCirclePagesTest, TheAuthorsPictureOpensTheMembersPosts)
{
    // Both replies are scripted up front, since tapping the picture sends the second request at
    // once. An empty list is enough, as only the request and the name are checked.
    service().reply(kInfo, std::string(R"({"result":true,"detailinfo":)") + postJson("8103") + "}");
    service().reply(kMine, R"({"result":true,"totalcount":0,"items":[]})");
    auto detail = openWith([] {
        return CircleMessageDetailViewController::openCircleMessageDetailView(
            shownPage(), DataItem::fromDictionary({ { "id", "8103" } }));
    });
    settle();
    detail->listView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<CircleMessageCell>(detail->listView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(uit::tap(*cell->faceIcon()));
    settle();
    advance(kAnimationSeconds);
    auto member = std::dynamic_pointer_cast<ClassMsgViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(member);
    ASSERT_EQ(service().sent(kMine).size(), 1u);
    // The author's user id is sent, not the post's id 8103.
    EXPECT_EQ(ScriptedService::field(service().sent(kMine)[0], "uId"), "10003");
    EXPECT_EQ(member->nameLabel()->text(), "陈老师");

    // The member's own picture opens their contact details.
    ASSERT_TRUE(uit::tap(*member->headImage()));
    settle();
    advance(kAnimationSeconds);
    auto contact = std::dynamic_pointer_cast<ContactDetailViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(contact);
    // The same user id is carried on from the post through the member's page to the contact page.
    EXPECT_EQ(contact->friendId(), "10003");
}

} // namespace
