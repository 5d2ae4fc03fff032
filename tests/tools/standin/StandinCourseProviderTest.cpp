// The stand-in's course provider: the institution's courses in each state,
// pausing, opening, renaming and copying them, a course as families see it,
// and orders placed, confirmed and cancelled, each kept for the next read.

#include "StandinFixture.h"

#include <string>
#include <vector>

namespace {

using namespace standin_testing;

class StandinCourseProviderTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        provider = login(kProviderPhone);
    }

    // Rows stay in reply order, so the lists compared below also fix the sorting.
    static std::vector<std::string> column(const DataResultPtr& reply, const char* key)
    {
        std::vector<std::string> values;
        for (std::size_t i = 0; i < reply->getItemsCount(); ++i)
            values.push_back(reply->getItem(i)->getString(key));
        return values;
    }

    // Fetches the list anew on each call, so it shows the state after the latest change. It
    // returns null for a course missing from this institution's list, and a test that reads the
    // row must allow for that.
    DataItemPtr courseRow(const std::string& id)
    {
        auto list = call("recruit/getCourseList", withPair(provider));
        for (std::size_t i = 0; i < list->getItemsCount(); ++i) {
            if (list->getItem(i)->getString("id") == id)
                return list->getItem(i);
        }
        return nullptr;
    }

    DataItemPtr provider;
};

TEST_F(StandinCourseProviderTest, TheProviderHasNoSchoolAndCoursesInEveryState)
{
    EXPECT_EQ(provider->getString("schoolId"), "");
    EXPECT_EQ(provider->getString("providerId"), "8001");
    EXPECT_EQ(provider->getString("providerName"), "童画美术工作室");

    auto list = call("recruit/getCourseList", withPair(provider));
    ASSERT_FALSE(list->hasError()) << list->message();
    // The rows are expected in ascending status. From the pausing test, 2 is a running course and
    // 3 a paused one; 1 and 4 can be neither paused nor opened.
    EXPECT_EQ(column(list, "status"), (std::vector<std::string> { "1", "2", "2", "3", "4" }));
    for (const char* key : { "title", "statusStr", "enroll", "createDateStr" })
        EXPECT_FALSE(list->getItem(0)->getString(key).empty()) << key;
    // Another institution's course is not listed; a school account owns none.
    for (const auto& id : column(list, "id"))
        EXPECT_NE(id, "6511");
    // A school account gets an empty list here, whereas copyCourse refuses the same account with a
    // message.
    EXPECT_EQ(call("recruit/getCourseList", withPair(login(kHeadmasterPhone)))->getItemsCount(), 0u);
}

TEST_F(StandinCourseProviderTest, PausingAndOpeningFollowTheCourseState)
{
    // open and statusAfter use different numbers. open is the value sent, 1 to open and 0 to
    // pause; statusAfter is the course's own state, 2 when running and 3 when paused.
    struct Case {
        std::string id;
        std::string open;
        std::string message;
        bool failed;
        std::string statusAfter;
    };
    // The rows run in order on the same data. 6501 is paused, refuses a second pause while at 3,
    // and returns to 2 when opened; the later "2" is refused and must leave it there.
    for (const Case& c : {
             Case { "6501", "0", "课程已暂停", false, "3" },
             Case { "6501", "0", "只有投放中的课程可以暂停", true, "3" },
             Case { "6501", "1", "课程已开启", false, "2" },
             Case { "6503", "1", "只有已暂停的课程可以开启", true, "1" },
             Case { "6504", "0", "只有投放中的课程可以暂停", true, "4" },
             Case { "6501", "2", "参数格式错误：status", true, "2" },
             Case { "6511", "0", "课程不存在", true, "" },
         }) {
        auto reply = call("recruit/changeCourseStatus", withPair(provider, { { "id", c.id }, { "status", c.open } }));
        EXPECT_EQ(reply->hasError(), c.failed) << c.id << " " << c.open;
        EXPECT_EQ(reply->message(), c.message);
        auto row = courseRow(c.id);
        // 6511 is not in this institution's list, so courseRow gives null and the state is
        // compared as an empty string. The state is read after refusals too, to show they changed
        // nothing.
        EXPECT_EQ(row ? row->getString("status") : "", c.statusAfter) << c.id;
    }
    EXPECT_EQ(courseRow("6501")->getString("statusStr"), "投放中");
}

TEST_F(StandinCourseProviderTest, RenamingAndCopyingKeepTheNewName)
{
    EXPECT_EQ(call("recruit/updateCourseTitle", withPair(provider, { { "id", "6502" }, { "title", "  " } }))->message(),
        "请输入课程名称");
    // The title has 26 characters, ten twice and then six, so it is one over the limit of 25.
    EXPECT_EQ(call("recruit/updateCourseTitle",
                  withPair(provider,
                      { { "id", "6502" }, { "title", "一二三四五六七八九十一二三四五六七八九十一二三四五六" } }))
                  ->message(),
        "课程名称不能超过25个字");
    auto renamed = call("recruit/updateCourseTitle", withPair(provider, { { "id", "6502" }, { "title", "素描进阶" } }));
    EXPECT_FALSE(renamed->hasError()) << renamed->message();
    EXPECT_EQ(courseRow("6502")->getString("title"), "素描进阶");

    auto copied
        = call("recruit/copyCourse", withPair(provider, { { "id", "6501" }, { "title", "少儿创意美术（平日班）" } }));
    ASSERT_FALSE(copied->hasError()) << copied->message();
    // Found by the id the reply returned, so this is the new course and not 6501. It starts at
    // status 1 with no group, although its source is running.
    auto copy = courseRow(copied->detailinfo()->getString("id"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getString("title"), "少儿创意美术（平日班）");
    EXPECT_EQ(copy->getString("status"), "1");
    EXPECT_EQ(copy->getString("groupId"), "");
    // The copy has no orders of its own.
    EXPECT_EQ(call("order/getOrderList", withPair(provider, { { "id", copy->getString("id") } }))->getItemsCount(), 0u);
    // The id and title would do for the institution itself, so the refusal comes from the account.
    EXPECT_EQ(call("recruit/copyCourse", withPair(login(kHeadmasterPhone), { { "id", "6501" }, { "title", "x" } }))
                  ->message(),
        "只有机构账号可以管理课程");
}

TEST_F(StandinCourseProviderTest, ACourseAsFamiliesSeeIt)
{
    auto info = call("course/getCourseInfo", withPair(login(kTeacherWangPhone), { { "id", "6501" } }));
    ASSERT_FALSE(info->hasError()) << info->message();
    auto detail = info->detailinfo();
    EXPECT_EQ(detail->getString("title"), "少儿创意美术（周末班）");
    EXPECT_EQ(detail->getString("priceStr"), "¥1280");
    EXPECT_EQ(detail->getString("providerName"), "童画美术工作室");
    EXPECT_EQ(detail->getDataItemArray("pic")->size(), 3u);
    // rfind with position 0 returns 0 only when the text starts with the prefix. The comparison
    // stops before the port number, which the test does not fix.
    EXPECT_EQ(detail->getDataItemArray("pic")->getItem(0)->getString("imgUrl").rfind("http://127.0.0.1:", 0), 0u);
    // Only the institution's other running courses.
    auto others = detail->getDataItemArray("otherCourse");
    // The institution has two courses at status 2, and leaving out the one being viewed leaves
    // one.
    ASSERT_EQ(others->size(), 1u);
    EXPECT_EQ(others->getItem(0)->getString("title"), "幼儿手工黏土");
    EXPECT_EQ(column(info, "nickName"), (std::vector<std::string> { "李妈妈", "刘爸爸" }));

    // A course that is not published is shown to its own institution only.
    EXPECT_EQ(call("course/getCourseInfo", withPair(login(kTeacherWangPhone), { { "id", "6503" } }))->message(),
        "课程不存在");
    EXPECT_FALSE(call("course/getCourseInfo", withPair(provider, { { "id", "6503" } }))->hasError());
    EXPECT_EQ(call("course/getCourseInfo", withPair(provider))->message(), "缺少参数：id");
}

TEST_F(StandinCourseProviderTest, OrdersArePlacedConfirmedAndCancelledOnce)
{
    auto orders = call("order/getOrderList", withPair(provider, { { "id", "6501" } }));
    ASSERT_FALSE(orders->hasError()) << orders->message();
    // Orders still at status 1 come before the confirmed one, so the ids are not in numeric order.
    EXPECT_EQ(column(orders, "id"), (std::vector<std::string> { "6602", "6601", "6603" }));
    EXPECT_EQ(column(orders, "orderStatus"), (std::vector<std::string> { "1", "1", "2" }));
    EXPECT_EQ(orders->getItem(0)->getString("title"), "少儿创意美术（周末班）");
    EXPECT_EQ(call("order/getOrderList", withPair(provider, { { "id", "6511" } }))->message(), "课程不存在");

    // A teacher's account plays the family here; placing an order does not need an institution
    // account.
    auto parent = login(kTeacherWangPhone);
    auto placed = call("order/saveOrder",
        withPair(parent,
            { { "id", "6505" }, { "userNickName", "王老师" }, { "userPhone", "13800000002" },
                { "userRemark", "想给孩子报名" }, { "orderType", "1" }, { "quantity", "1" } }));
    ASSERT_FALSE(placed->hasError()) << placed->message();
    const std::string orderId = placed->detailinfo()->getString("id");
    // 6502 takes no orders while 6505 does, so the refusal depends on the course.
    EXPECT_EQ(call("order/saveOrder",
                  withPair(parent, { { "id", "6502" }, { "userNickName", "王老师" }, { "userPhone", "13800000002" } }))
                  ->message(),
        "课程暂不接受报名");

    auto detail = call("order/getOrderInfo", withPair(provider, { { "id", orderId } }))->detailinfo();
    EXPECT_EQ(detail->getString("orderStatus"), "1");
    EXPECT_EQ(detail->getString("title"), "幼儿手工黏土");
    // Orders show the price with two decimals, while the course page above shows ¥1280 without
    // them.
    EXPECT_EQ(detail->getString("priceStr"), "¥680.00");
    // orderTime is keyed by order status: "1" is filled when the order is placed, "2" when it is
    // confirmed and "3" when it is cancelled. The times vary from run to run, so only their
    // presence is checked.
    EXPECT_FALSE(detail->getDataItem("orderTime")->getString("1").empty());
    // Even the account that placed the order cannot read it through this request.
    EXPECT_EQ(
        call("order/getOrderInfo", withPair(parent, { { "id", orderId } }))->message(), "只有机构账号可以管理课程");

    struct Case {
        std::string id;
        httplib::Params form;
        std::string message;
    };
    // The first four rows act on the same order in turn. Confirming without a remark and the
    // unknown status 4 leave it open, the third row confirms it, and the fourth then finds it
    // already handled. Moving the third row up would change the answers of the others.
    for (const Case& c : {
             Case { orderId, { { "orderStatus", "2" } }, "请填写机构备注" },
             Case { orderId, { { "orderStatus", "4" } }, "参数格式错误：orderStatus" },
             Case { orderId, { { "orderStatus", "2" }, { "orgRemark", "周六上午班" } }, "订单已确认" },
             Case { orderId, { { "orderStatus", "3" } }, "订单已处理" },
             Case { "6604", { { "orderStatus", "3" } }, "订单已取消" },
             Case { "6611", { { "orderStatus", "3" } }, "订单不存在" },
         }) {
        // Copied because the case is const and the id still has to be added to its form.
        auto form = c.form;
        form.emplace("id", c.id);
        EXPECT_EQ(call("order/updateOrderStatus", withPair(provider, form))->message(), c.message) << c.id;
    }
    // Asks again, since the item held so far came from a reply made before the confirmation.
    detail = call("order/getOrderInfo", withPair(provider, { { "id", orderId } }))->detailinfo();
    EXPECT_EQ(detail->getString("orderStatusStr"), "已确认");
    EXPECT_EQ(detail->getString("orgRemark"), "周六上午班");
    EXPECT_FALSE(detail->getDataItem("orderTime")->getString("2").empty());
    // 6604 was cancelled in the loop above, so this is the read that shows the cancellation was
    // kept.
    auto cancelled = call("order/getOrderInfo", withPair(provider, { { "id", "6604" } }))->detailinfo();
    EXPECT_EQ(cancelled->getString("orderStatus"), "3");
    EXPECT_FALSE(cancelled->getDataItem("orderTime")->getString("3").empty());
}

} // namespace
