// Leave approvals: the two lists, ticking, bulk decisions, and the detail page.

#include "teacher/pages/leave/LeaveViewController.h"
#include "teacher/pages/leave/DealedLeaveCell.h"
#include "teacher/pages/leave/DisDealLeaveCell.h"
#include "teacher/pages/leave/LeaveDetailViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/util/UserInfo.h"
#include "shared/view/TabSliderItem.h"
#include "shared/view/TabSliderView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

using testing_support::ScriptedService;
constexpr auto leaveField = &ScriptedService::field;

constexpr const char* kLeaveList = "leave/getLeaveListForOrg";
constexpr const char* kLeaveApproval = "leave/approvalLeave";
constexpr const char* kLeaveInfo = "leave/getLeaveInfo";

DataResultPtr pendingLeaveReply()
{
    return DataResult::fromJSONString(R"({"result":true,"items":[
        {"id":"8101","childName":"李小雨","typeStr":"病假"},
        {"id":"8102","childName":"刘欣怡","typeStr":"事假"},
        {"id":"8103","childName":"陈浩然","typeStr":"病假"}]})");
}

DataResultPtr emptyLeaveReply(const std::string& message = "")
{
    return DataResult::fromJSONString(R"({"result":true,"message":")" + message + R"(","items":[]})");
}

class LeaveViewControllerTest : public testing_support::PageTest {
protected:
    LeaveViewControllerTest()
    {
        UserInfo::sharedUserInfo()->setUserId("10002");
        UserInfo::sharedUserInfo()->setUserToken("token-2");
        page = open<LeaveViewController>(true);
    }

    std::vector<ApiRequest> lists() { return service().sent(kLeaveList); }

    std::shared_ptr<DisDealLeaveCell> pendingCell(int row)
    {
        page->listView1()->layoutIfNeeded();
        return std::dynamic_pointer_cast<DisDealLeaveCell>(page->listView1()->cellForRowAtIndexPath({ 0, row }));
    }

    DataItemPtr pendingRow(int row) { return page->listView1()->dataOfIndexPath({ 0, row }); }

    void tapTab(int index)
    {
        ASSERT_TRUE(ui::testing::tap(*page->tabSliderView()->tabViewArr()[std::size_t(index)]));
        advance(1);
    }

    // Hides the page behind another and brings it back, as a pushed detail page does.
    void leaveAndComeBack()
    {
        page->beginAppearanceTransition(false, false);
        page->endAppearanceTransition();
        page->beginAppearanceTransition(true, false);
        page->endAppearanceTransition();
    }

    std::shared_ptr<LeaveViewController> page;
};

TEST_F(LeaveViewControllerTest, PendingArrivesTickedAndProcessedLoadsOnItsTab)
{
    EXPECT_EQ(page->title(), "请假条");
    ASSERT_GE(lists().size(), 1u);
    EXPECT_EQ(leaveField(lists().back(), "operType"), "0");
    EXPECT_EQ(leaveField(lists().back(), "pageno"), "<none>");
    ASSERT_TRUE(service().answerLatest(pendingLeaveReply()));
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(pendingRow(row)->getBool("checked")) << row;
    auto cell = pendingCell(0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel()->text(), "李小雨");
    EXPECT_EQ(cell->typeLabel()->text(), "病假");
    EXPECT_FALSE(page->listView2());

    const std::size_t before = lists().size();
    tapTab(1);
    ASSERT_EQ(lists().size(), before + 1);
    EXPECT_EQ(leaveField(lists().back(), "operType"), "1");
    EXPECT_TRUE(page->listView1()->isHidden());
    EXPECT_FALSE(page->listView2()->isHidden());
}

// The request takes no page number: one reply is the whole list, even when
// its total says more, so the same requests are never listed twice.
TEST_F(LeaveViewControllerTest, OneReplyIsTheWholeList)
{
    const std::size_t asked = lists().size();
    ASSERT_TRUE(service().answerLatest(DataResult::fromJSONString(
        R"({"result":true,"totalcount":30,"items":[{"id":"8101","childName":"李小雨","typeStr":"病假"}]})")));
    settle();
    auto section = page->listView1()->dataOfSection(0);
    ASSERT_EQ(section->listData()->getItemsCount(), 1u);
    EXPECT_FALSE(section->hasNextPage());
    EXPECT_EQ(lists().size(), asked);
}

TEST_F(LeaveViewControllerTest, BothRowsPlaceTheirPartsAtTheirFrames)
{
    ASSERT_TRUE(service().answerLatest(pendingLeaveReply()));
    auto pending = pendingCell(0);
    ASSERT_TRUE(pending);
    const double width = page->listView1()->frame().width();
    EXPECT_EQ(pending->checkIcon()->frame(), ui::Rect(10, 14, 16, 16));
    EXPECT_EQ(pending->typeLabel()->frame().origin.x, width - 130);
    EXPECT_EQ(pending->typeLabel()->frame().width(), 100);
    // The arrow keeps its place 7 from the top rather than the row's middle.
    EXPECT_EQ(pending->arrow()->frame(), ui::Rect(width - 20, 7, 10, 16));

    tapTab(1);
    ASSERT_TRUE(service().answerLatest(DataResult::fromJSONString(
        R"({"result":true,"items":[{"id":"8201","childName":"王小明","statusStr":"已批准"}]})")));
    page->listView2()->layoutIfNeeded();
    auto processed = std::dynamic_pointer_cast<DealedLeaveCell>(page->listView2()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(processed);
    EXPECT_EQ(processed->nameLabel()->frame(), ui::Rect(10, 0, 200, 44));
    EXPECT_EQ(processed->statusLabel()->frame(), ui::Rect(width - 130, 0, 100, 44));
    EXPECT_EQ(processed->arrow()->frame(), ui::Rect(width - 20, 7, 10, 16));
}

TEST_F(LeaveViewControllerTest, EmptyListsSayWhyUnlessTheServerDid)
{
    struct Case {
        int tab;
        std::string serverMessage;
        std::string shown;
    };
    ASSERT_TRUE(service().answerLatest(pendingLeaveReply()));
    for (const Case& c : { Case { 0, "", "您没有未处理的请假条哦!" }, Case { 1, "", "您没有已经处理过的请假条!" },
             Case { 1, "暂无记录", "暂无记录" } }) {
        if (c.tab == 1 && !page->listView2()) {
            tapTab(1);
            ASSERT_TRUE(service().answerLatest(pendingLeaveReply()));
        }
        auto list = c.tab == 0 ? page->listView1() : page->listView2();
        list->dataOfSection(0)->refreshData();
        ASSERT_TRUE(service().answerLatest(emptyLeaveReply(c.serverMessage)));
        EXPECT_EQ(list->dataOfSection(0)->listData()->message(), c.shown) << c.tab;
        list->layoutIfNeeded();
        EXPECT_TRUE(ui::testing::find<ui::Label>(*list, c.shown)) << c.shown;
    }
}

TEST_F(LeaveViewControllerTest, ApprovingSendsTheTickedIdsAndRefreshesBothLists)
{
    ASSERT_TRUE(service().answerLatest(pendingLeaveReply()));
    tapTab(1);
    ASSERT_TRUE(service().answerLatest(emptyLeaveReply()));
    tapTab(0);

    // Untick the second request by a tap on its name.
    auto cell = pendingCell(1);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(ui::testing::tap(*cell->nameLabel()));
    EXPECT_FALSE(pendingRow(1)->getBool("checked"));
    EXPECT_FALSE(page->selectAll());

    service().reply(kLeaveApproval, R"({"result":true,"message":"操作成功"})");
    const std::size_t before = lists().size();
    ASSERT_TRUE(ui::testing::tap(*ui::testing::find<ui::Button>(*page->topView(), "批准")));
    settle();
    auto sent = service().sent(kLeaveApproval);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(leaveField(sent[0], "ids"), "8101,8103");
    EXPECT_EQ(leaveField(sent[0], "status"), "2");
    EXPECT_EQ(testing_support::shownTip(), "已批准请假");
    ASSERT_EQ(lists().size(), before + 2);
    EXPECT_EQ(leaveField(lists()[before], "operType"), "0");
    EXPECT_EQ(leaveField(lists()[before + 1], "operType"), "1");
}

TEST_F(LeaveViewControllerTest, RefusingSaysDoneAndAFailedDecisionShowsNothingAndKeepsTheTicks)
{
    ASSERT_TRUE(service().answerLatest(pendingLeaveReply()));
    service().reply(kLeaveApproval, R"({"result":true})");
    ASSERT_TRUE(ui::testing::tap(*ui::testing::find<ui::Button>(*page->topView(), "不批准")));
    settle();
    ASSERT_EQ(service().sent(kLeaveApproval).size(), 1u);
    EXPECT_EQ(leaveField(service().sent(kLeaveApproval)[0], "status"), "3");
    EXPECT_EQ(leaveField(service().sent(kLeaveApproval)[0], "ids"), "8101,8102,8103");
    EXPECT_EQ(testing_support::shownTip(), "操作完成");

    ASSERT_TRUE(service().answerLatest(kLeaveList, pendingLeaveReply()));
    advance(3);
    const auto listsBefore = lists().size();
    service().unscript(kLeaveApproval);
    service().reply(kLeaveApproval, R"({"result":false,"hasError":true,"message":"请假条已处理"})");
    page->approve();
    settle();
    ASSERT_EQ(service().sent(kLeaveApproval).size(), 2u);
    EXPECT_EQ(testing_support::shownTip(), "");
    EXPECT_EQ(lists().size(), listsBefore) << "no list is read again";
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(pendingRow(row)->getBool("checked")) << row;
}

TEST_F(LeaveViewControllerTest, SelectAllFlipsEveryTickAndNothingTickedSendsNothing)
{
    ASSERT_TRUE(service().answerLatest(pendingLeaveReply()));
    EXPECT_TRUE(page->selectAll());
    // The flag starts set: the first tap unticks every row.
    page->onSelectAll();
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(pendingRow(row)->getBool("checked")) << row;
    page->approve();
    settle();
    EXPECT_TRUE(service().sent(kLeaveApproval).empty());
    EXPECT_EQ(testing_support::shownTip(), "请选择学生");

    page->onSelectAll();
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(pendingRow(row)->getBool("checked")) << row;

    // Ticking the last unticked row by hand sets the flag again.
    ASSERT_TRUE(ui::testing::tap(*pendingCell(2)->checkIcon()));
    EXPECT_FALSE(page->selectAll());
    ASSERT_TRUE(ui::testing::tap(*pendingCell(2)->checkIcon()));
    EXPECT_TRUE(page->selectAll());
}

TEST_F(LeaveViewControllerTest, AnUntickedRequestStaysUntickedAcrossARefresh)
{
    ASSERT_TRUE(service().answerLatest(pendingLeaveReply()));
    ASSERT_TRUE(ui::testing::tap(*pendingCell(0)->checkIcon()));
    leaveAndComeBack();
    EXPECT_EQ(page->uncheckIds(), std::vector<std::string> { "8101" });
    ASSERT_TRUE(service().answerLatest(kLeaveList, pendingLeaveReply()));
    EXPECT_FALSE(pendingRow(0)->getBool("checked"));
    EXPECT_TRUE(pendingRow(1)->getBool("checked"));
}

class LeaveDetailTest : public testing_support::PageTest {
protected:
    LeaveDetailTest()
    {
        UserInfo::sharedUserInfo()->setUserId("10002");
        UserInfo::sharedUserInfo()->setUserToken("token-2");
    }

    std::shared_ptr<LeaveDetailViewController> openDetail(const std::string& reply)
    {
        service().unscript(kLeaveInfo);
        service().reply(kLeaveInfo, reply);
        auto page
            = openWith([] { return LeaveDetailViewController::openLeaveDetailViewController(shownPage(), "8101"); });
        settle();
        return page;
    }

    static std::string detailJson(int status, const std::string& statusStr)
    {
        return R"({"result":true,"detailinfo":{"id":"8101","childName":"李小雨","startDateStr":"2026-12-15",
            "endDateStr":"2026-12-16","typeStr":"病假","contact":"李建国","contactPhone":"13900001001",
            "content":"发烧","status":)"
            + std::to_string(status) + R"(,"statusStr":")" + statusStr + R"("}})";
    }
};

TEST_F(LeaveDetailTest, ShowsTheRequestAndTheFooterByStatus)
{
    struct Case {
        int status;
        std::string statusStr;
        bool buttons;
        std::string colour;
    };
    for (const Case& c : { Case { 1, "未处理", true, "" }, Case { 2, "已批准", false, "#00D186" },
             Case { 3, "未批准", false, "#FF6600" } }) {
        auto page = openDetail(detailJson(c.status, c.statusStr));
        ASSERT_EQ(leaveField(service().sent(kLeaveInfo).back(), "id"), "8101");
        EXPECT_EQ(page->title(), "请假条");
        auto section = page->formView()->dataOfSection(0);
        ASSERT_TRUE(section);
        EXPECT_EQ(section->title(), "李小雨");
        ASSERT_EQ(section->listData()->getItemsCount(), 6u);
        // Read-only title-and-value rows of the form, filled from the request.
        const auto first = section->listData()->getItem(0);
        EXPECT_EQ(DataItemFormData::cellType(*first), 9);
        EXPECT_EQ(DataItemFormData::cellTitle(*first), "请假日期");
        EXPECT_EQ(DataItemFormData::formValue(*first), "2026-12-15");
        EXPECT_EQ(DataItemFormData::cellTitle(*section->listData()->getItem(5)), "请假说明");
        EXPECT_EQ(page->formData()->getFormValue("content"), "发烧");
        EXPECT_EQ(bool(page->approveBtn()), c.buttons) << c.status;
        EXPECT_EQ(bool(page->disApproveBtn()), c.buttons) << c.status;
        if (!c.buttons) {
            ASSERT_TRUE(page->statusLabel());
            EXPECT_EQ(page->statusLabel()->text(), c.statusStr);
            EXPECT_EQ(page->statusLabel()->textColor().hexString(), c.colour);
        }
        page->closeViewController(false);
        settle();
    }
}

TEST_F(LeaveDetailTest, ApprovalClosesOnSuccessAndShowsTheServiceMessageOnFailure)
{
    auto page = openDetail(detailJson(1, "未处理"));
    service().reply(kLeaveApproval, R"({"result":false,"hasError":true,"message":"您没有审批权限"})");
    ASSERT_TRUE(ui::testing::tap(*page->approveBtn()));
    settle();
    EXPECT_EQ(leaveField(service().sent(kLeaveApproval).back(), "ids"), "8101");
    EXPECT_EQ(leaveField(service().sent(kLeaveApproval).back(), "status"), "2");
    EXPECT_EQ(testing_support::shownTip(), "您没有审批权限");
    EXPECT_EQ(navigation()->topViewController(), page);

    service().unscript(kLeaveApproval);
    service().reply(kLeaveApproval, R"({"result":true})");
    ASSERT_TRUE(ui::testing::tap(*page->disApproveBtn()));
    settle();
    advance(1);
    EXPECT_EQ(leaveField(service().sent(kLeaveApproval).back(), "status"), "3");
    EXPECT_EQ(testing_support::shownTip(), "操作完成");
    EXPECT_NE(navigation()->topViewController(), page);
}

TEST_F(LeaveDetailTest, AFailedDetailShowsTheMessageAndAnEmptyOutcome)
{
    auto page = openDetail(R"({"result":false,"hasError":true,"message":"请假条不存在"})");
    EXPECT_EQ(testing_support::shownTip(), "请假条不存在");
    ASSERT_TRUE(page->statusLabel());
    EXPECT_EQ(page->statusLabel()->text(), "");
    EXPECT_EQ(page->statusLabel()->textColor().hexString(), "#FF6600");
}

} // namespace
