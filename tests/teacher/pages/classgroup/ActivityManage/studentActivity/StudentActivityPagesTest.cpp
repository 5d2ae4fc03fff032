// The class activity list and an activity's page: the enrolment button for
// each state, enrolling from a row and from the page, and the stand-in's
// enrolment rules (open, full, closed, already enrolled).

#include "shared/pages/chat/MessageChatViewController.h"
#include "teacher/pages/classgroup/ActivityManage/ActivityManageListViewController.h"
#include "teacher/pages/classgroup/ActivityManage/studentActivity/StudentActivityDetailHeadView.h"
#include "teacher/pages/classgroup/ActivityManage/studentActivity/StudentActivityDetailViewController.h"
#include "teacher/pages/classgroup/ActivityManage/studentActivity/StudentActivityListCell.h"
#include "teacher/pages/classgroup/ActivityManage/studentActivity/StudentActivityListViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "shared/api/ApiDynamic.h"
#include "shared/util/UserInfo.h"
#include "shared/view/LaceView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

using namespace testing_support::demo;
using testing_support::ScriptedService;
using testing_support::shownTip;

constexpr const char* kParentsList = "classgroup/getActivityListForParents";
constexpr const char* kJoin = "activity/joinActivity";

class StudentActivityPagesTest : public testing_support::PageTest {
protected:
    void teacher()
    {
        signIn(kTeacherWangPhone);
        UserInfo::setClassId("301");
    }
    std::shared_ptr<StudentActivityListViewController> openList()
    {
        auto page = open<StudentActivityListViewController>(true);
        EXPECT_TRUE(waitFor([&] { return page->listView()->dataOfSection(0)->loadFinished(); }));
        page->view()->layoutIfNeeded();
        return page;
    }
    // The row on screen, or as the list would draw it when it is below the screen.
    std::shared_ptr<StudentActivityListCell> row(StudentActivityListViewController& page, int index)
    {
        auto& list = *page.listView();
        list.layoutIfNeeded();
        if (auto shown = std::dynamic_pointer_cast<StudentActivityListCell>(list.cellForRowAtIndexPath({ 0, index })))
            return shown;
        return std::dynamic_pointer_cast<StudentActivityListCell>(list.cellForRowAtIndexPath(list, { 0, index }));
    }
    std::shared_ptr<StudentActivityDetailViewController> openDetail(const std::string& id)
    {
        auto page = openWith([id] {
            return StudentActivityDetailViewController::openStudentActivityDetailViewControllerWithId(shownPage(), id);
        });
        EXPECT_TRUE(
            waitFor([&] { return page->listView()->dataOfSection(0)->sectionStatus() == SectionDataStatusLoaded; }));
        page->view()->layoutIfNeeded();
        return page;
    }
    void confirm(const char* wanted)
    {
        auto dialog = UIConfirmView::currentConfirm();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->message(), wanted);
        dialog->clickedButtonAtIndex(0);
        settle();
    }
    DataResultPtr join(const std::string& id)
    {
        DataResultPtr reply;
        ApiDynamic::joinActivity(id, [&](const DataSilentLoaderPtr&, const DataResultPtr& r) { reply = r; });
        EXPECT_TRUE(waitFor([&] { return reply != nullptr; }));
        return reply ? reply : DataResult::create();
    }
};

TEST_F(StudentActivityPagesTest, EachEnrolmentStateHasItsButton)
{
    service().reply(
        kParentsList, R"({"result":true,"totalcount":6,"detailinfo":{"activityFlag":1,"newsFlag":0},"items":[
        {"id":"1","title":"a","status":0},{"id":"2","title":"b","status":1},{"id":"3","title":"c","status":7},
        {"id":"4","title":"d","status":2},{"id":"5","title":"e","status":3},{"id":"6","title":"f","status":4}]})");
    teacher();
    auto page = openList();
    EXPECT_EQ(page->title(), "班级活动");
    EXPECT_EQ(ScriptedService::field(service().sent(kParentsList)[0], "type"), "2");
    EXPECT_TRUE(page->navigationItem().rightBarButtonItem()) << "activityFlag decides on the activity list";
    struct Case {
        bool shown;
        const char* title;
        bool tappable;
    };
    const Case wanted[] = { { false, "", false }, { true, "报名", true }, { true, "报名", true },
        { true, "已报名", false }, { true, "名额已满", false }, { true, "已过期", false } };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto cell = row(*page, i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(!cell->join()->isHidden(), wanted[i].shown);
        if (!wanted[i].shown)
            continue;
        EXPECT_EQ(cell->join()->currentTitle(), wanted[i].title);
        EXPECT_EQ(cell->join()->isUserInteractionEnabled(), wanted[i].tappable);
    }
    page->checkManage();
    settle();
    advance(kAnimationSeconds);
    EXPECT_TRUE(std::dynamic_pointer_cast<ActivityManageListViewController>(navigation()->topViewController()));
}

TEST_F(StudentActivityPagesTest, EnrollingFromARowChangesOnlyThatRow)
{
    service().reply(kParentsList, R"({"result":true,"totalcount":2,"detailinfo":{},"items":[
        {"id":"2","title":"b","status":1,"enrollCount":"3"},{"id":"3","title":"c","status":1}]})");
    service().reply(kJoin, R"({"result":true,"message":"报名成功"})");
    teacher();
    auto page = openList();
    auto cell = row(*page, 0);
    ASSERT_TRUE(ui::testing::tap(*cell->join()));
    confirm("确认参加该项活动？");
    ASSERT_TRUE(waitFor([&] { return shownTip() == "报名成功"; }));
    ASSERT_EQ(service().sent(kJoin).size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent(kJoin)[0], "id"), "2");
    EXPECT_EQ(row(*page, 0)->join()->currentTitle(), "已报名");
    EXPECT_EQ(row(*page, 1)->join()->currentTitle(), "报名");
    EXPECT_EQ(page->listView()->dataOfIndexPath({ 0, 0 })->getString("enrollCount"), "3");
    EXPECT_EQ(service().sent(kParentsList).size(), 1u) << "no new list request";
}

TEST_F(StudentActivityPagesTest, AFailedOrCancelledEnrolmentChangesNothing)
{
    service().reply(
        kParentsList, R"({"result":true,"totalcount":1,"detailinfo":{},"items":[{"id":"2","title":"b","status":1}]})");
    service().reply(kJoin, R"({"result":false,"message":"报名已满"})");
    teacher();
    auto page = openList();
    ASSERT_TRUE(ui::testing::tap(*row(*page, 0)->join()));
    UIConfirmView::currentConfirm()->clickedButtonAtIndex(1);
    settle();
    EXPECT_TRUE(service().sent(kJoin).empty());
    ASSERT_TRUE(ui::testing::tap(*row(*page, 0)->join()));
    confirm("确认参加该项活动？");
    ASSERT_TRUE(waitFor([&] { return shownTip() == "报名已满"; }));
    EXPECT_EQ(row(*page, 0)->join()->currentTitle(), "报名");
}

TEST_F(StudentActivityPagesTest, EnrollingOnThePageOpenedFromTheListMarksTheRow)
{
    useStandin();
    teacher();
    auto list = openList();
    ASSERT_EQ(list->listView()->dataOfIndexPath({ 0, 0 })->getString("id"), "9201");
    EXPECT_EQ(row(*list, 0)->join()->currentTitle(), "报名");
    const auto asked = list->listView()->dataOfSection(0)->pageAt();
    list->selectedIndexPath(*list->listView(), { 0, 0 });
    settle();
    advance(kAnimationSeconds);
    auto page = std::dynamic_pointer_cast<StudentActivityDetailViewController>(navigation()->topViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(
        waitFor([&] { return page->listView()->dataOfSection(0)->sectionStatus() == SectionDataStatusLoaded; }));
    EXPECT_EQ(page->title(), "班级活动");
    auto head = page->activityHeadView();
    EXPECT_EQ(head->joinNumber()->text(), "5人");
    EXPECT_EQ(head->subTitle()->text(), "已报名人数");
    EXPECT_EQ(head->joinButton()->currentTitle(), "报名");
    ASSERT_TRUE(ui::testing::tap(*head->joinButton()));
    confirm("确认参加该项活动？");
    ASSERT_TRUE(waitFor([&] { return head->joinNumber()->text() == "6人"; }));
    EXPECT_EQ(head->joinButton()->currentTitle(), "已报名");
    EXPECT_FALSE(head->joinButton()->isUserInteractionEnabled());
    EXPECT_EQ(page->detailFromList()->getInt("status"), 2);

    navigation()->popViewController(false);
    settle();
    list->viewWillAppear(false);
    EXPECT_EQ(row(*list, 0)->join()->currentTitle(), "已报名");
    EXPECT_EQ(list->listView()->dataOfSection(0)->pageAt(), asked);
}

TEST_F(StudentActivityPagesTest, TheStandinEnrolsWithinTheHeadCountAndBeforeTheDeadline)
{
    useStandin();
    teacher();
    struct Case {
        const char* id;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        { "9201", true, "报名成功" },
        { "9201", false, "您已报名" },
        { "9202", false, "报名已满" },
        { "9203", false, "报名已截止" },
        { "9101", false, "内容不存在或已删除" },
    };
    for (const auto& wanted : cases) {
        SCOPED_TRACE(std::string(wanted.id) + wanted.message);
        auto reply = join(wanted.id);
        EXPECT_EQ(!reply->hasError(), wanted.ok);
        EXPECT_EQ(reply->message(), wanted.message);
    }
}

TEST_F(StudentActivityPagesTest, TheHeadViewShowsPlaceTimesAndHidesWhatARecordLacks)
{
    useStandin();
    teacher();
    auto fresh = StudentActivityDetailHeadView::initWithFrame({ 0, 0, 351, 850 });
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>> {
             fresh->lace3(), fresh->lace4(), fresh->address(), fresh->number() })
        EXPECT_TRUE(view->isHidden()) << "hidden before the first record";

    auto page = openDetail("9203");
    auto head = page->activityHeadView();
    EXPECT_FALSE(head->address()->isHidden());
    auto value = [](ui::View& rowView) {
        auto* label = dynamic_cast<ui::Label*>(rowView.viewWithTag(StudentActivityDetailHeadView::kValueTag));
        return label ? label->text() : std::string("?");
    };
    EXPECT_EQ(value(*head->address()), "学校操场");
    EXPECT_EQ(value(*head->startTime()), "2026-12-08 08:30");
    EXPECT_EQ(value(*head->deadlineTime()), "2026-12-01 18:00");
    EXPECT_EQ(value(*head->number()), "30");
    EXPECT_EQ(head->joinButton()->currentTitle(), "已过期");
    EXPECT_TRUE(page->laceView()->isHidden()) << "the activity page shows no footer strip";
    // No praisers: the head ends with the fourth strip.
    EXPECT_DOUBLE_EQ(head->frame().size.height, head->lace4()->frame().origin.y + 15);
    EXPECT_DOUBLE_EQ(head->frame().size.height,
        StudentActivityDetailHeadView::heightOfHeadViewWithNiceNumber(0, head->content()->text()));
    // This activity has no group chat: its button still opens the class-group
    // chat, with the empty id the record holds.
    const auto before = navigation()->viewControllers().size();
    ASSERT_TRUE(ui::testing::tap(*head->joinGroup()));
    settle();
    advance(1);
    EXPECT_EQ(navigation()->viewControllers().size(), before + 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<MessageChatViewController>(navigation()->topViewController()));
}

TEST_F(StudentActivityPagesTest, StatusZeroHidesTheButtonOnThePage)
{
    service().reply("classgroup/getClassActivityInfo",
        R"({"result":true,"detailinfo":{"id":"8","title":"活动","status":0,"enrollCount":"2","groupId":"77"}})");
    teacher();
    auto page = openDetail("8");
    EXPECT_TRUE(page->activityHeadView()->joinButton()->isHidden());
    EXPECT_FALSE(page->activityHeadView()->joinGroup()->isHidden());
}

} // namespace
