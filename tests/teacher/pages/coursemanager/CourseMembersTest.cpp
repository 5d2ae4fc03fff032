// The course members page and its lists: lazy loading per tab, rows and
// heights, staleness after the member forms' notifications, the add button
// by tab; the member detail pages built from their replies.

#include "teacher/pages/coursemanager/coursemembers/CourseMembersViewController.h"
#include "teacher/pages/coursemanager/coursemembers/cells/MemberDetailCellSelector.h"
#include "teacher/pages/coursemanager/coursemembers/cells/ParentsListCell.h"
#include "teacher/pages/coursemanager/coursemembers/cells/StudentDetailHeaderCell.h"
#include "teacher/pages/coursemanager/coursemembers/cells/StudentsListCell.h"
#include "teacher/pages/coursemanager/coursemembers/cells/TeacherDetailHeaderCell.h"
#include "teacher/pages/coursemanager/coursemembers/cells/TeachersListCell.h"
#include "teacher/pages/coursemanager/coursemembers/parents/ParentAddViewController.h"
#include "teacher/pages/coursemanager/coursemembers/parents/ParentDetailViewController.h"
#include "teacher/pages/coursemanager/coursemembers/parents/ParentsListView.h"
#include "teacher/pages/coursemanager/coursemembers/students/StudentDetailViewController.h"
#include "teacher/pages/coursemanager/coursemembers/students/StudentFormViewController.h"
#include "teacher/pages/coursemanager/coursemembers/students/StudentsListView.h"
#include "teacher/pages/coursemanager/coursemembers/teachers/TeacherAddViewController.h"
#include "teacher/pages/coursemanager/coursemembers/teachers/TeacherDetailViewController.h"
#include "teacher/pages/coursemanager/coursemembers/teachers/TeachersListView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "kit/tips/UIConfirmView.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/util/UserInfo.h"
#include "shared/view/TabSliderView.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <cmath>

namespace {

using testing_support::ScriptedService;
// Works because field is a static member: a pointer to it is an ordinary function pointer and can
// be called without an object.
constexpr auto memberField = &ScriptedService::field;

// Each path is used both to script a reply and to look up the requests sent, so it must equal the
// path the list asks for.
constexpr const char* kStudentsPath = "provider/getChildrenList";
constexpr const char* kParentsPath = "provider/getRelativeList";
constexpr const char* kTeachersPath = "provider/getTeacherList";

// One student with two parents and one with none, so a single reply covers both forms of the row.
// The tests rely on the ids, the names and the count of two.
constexpr const char* kStudentsReply = R"({"result":true,"items":[
    {"id":"6701","realName":"李小雨","type":true,"count":2},
    {"id":"6704","realName":"陈乐乐","type":false,"count":0}]})";
// The first parent has joined and has a nickname; the second has neither, which gives the short
// row without a second line and the visible invite button.
constexpr const char* kParentsReply = R"({"result":true,"items":[
    {"id":"28001","realName":"李娟","nickName":"李妈妈","phone":"13900000011","type":true},
    {"id":"28003","realName":"张敏","nickName":"","phone":"13900000013","type":false}]})";
constexpr const char* kTeachersReply = R"({"result":true,"items":[
    {"id":"29001","realName":"孙雅琴","phone":"13900000021","type":true},
    {"id":"29003","realName":"郑晓彤","phone":"13900000023","type":false}]})";

// Pages run against scripted replies, and the service keeps the requests it was sent. Most checks
// about loading therefore compare the number of requests on a path before and after a step. The
// detail page tests further down derive from this fixture and use the same helpers.
class CourseMembersTest : public testing_support::PageTest {
protected:
    // The user is a shared object, so it is set anew for each test. The replies are scripted
    // before any page exists, since a page may ask as soon as it is shown.
    CourseMembersTest()
    {
        UserInfo::sharedUserInfo()->setUserId("10005");
        UserInfo::sharedUserInfo()->setUserToken("token-5");
        service().reply(kStudentsPath, kStudentsReply);
        service().reply(kParentsPath, kParentsReply);
        service().reply(kTeachersPath, kTeachersReply);
    }

    // Confirm views and tips are closed here, while the PageTest part of the object still exists
    // to advance the time.
    ~CourseMembersTest() override
    {
        UIConfirmView::hideConfirm();
        Tips::hiddenAllTips();
        advance(2);
    }

    // The type picks the tab to start on. The settle lets the first reply arrive, so callers can
    // count requests and rows at once.
    std::shared_ptr<CourseMembersViewController> openMembers(std::int32_t type)
    {
        auto page = openWith(
            [type] { return CourseMembersViewController::openCourse(shownPage(), "6501", "少儿创意美术", type); });
        settle();
        return page;
    }

    // Gives 0 both for a list without a section and for an empty one, so a test that has to tell
    // an error from an empty reply must ask the list data as well.
    static std::size_t rowCount(ListView& list)
    {
        auto section = list.dataOfSectionCount() > 0 ? list.dataOfSection(0) : nullptr;
        return section ? section->listData()->getItemsCount() : 0;
    }

    // Lays the list out and searches its cells, not its data. Returns the first cell with exactly
    // this name, or null.
    template <class Cell> std::shared_ptr<Cell> rowWith(ListView& list, const std::string& name)
    {
        list.layoutIfNeeded();
        for (auto& cell : ui::testing::findAll<Cell>(list)) {
            if (cell->nameLabel()->text() == name)
                return cell;
        }
        return nullptr;
    }

    // Sends by hand the notification that a form posts after saving, so a list can be made stale
    // without filling in a form. The names must match the strings the pages listen for.
    void post(const char* name) { os::Environment::current().notificationCenter().post(name); }

    // Covers the page with a plain one and pops that again, so the page is shown anew. Stale lists
    // reload on being shown, which makes this the way to trigger a reload.
    void showAgain(const std::shared_ptr<ui::ViewController>& page)
    {
        auto cover = open<BaseViewController>();
        navigation()->popViewController(false);
        settle();
        EXPECT_EQ(top(), page);
    }
};

TEST_F(CourseMembersTest, OnlyTheVisibleTabLoadsAndEachTabLoadsOnce)
{
    // Starts on the parents tab and not the first one, so a page that always loaded the students
    // would be caught.
    auto page = openMembers(CourseMembersViewController::kParents);
    EXPECT_EQ(page->title(), "少儿创意美术");
    EXPECT_EQ(page->tabSliderView()->tabIndex(), 1);
    EXPECT_EQ(service().sent(kParentsPath).size(), 1u);
    EXPECT_EQ(memberField(service().sent(kParentsPath)[0], "id"), "6501");
    EXPECT_TRUE(service().sent(kStudentsPath).empty());
    EXPECT_TRUE(service().sent(kTeachersPath).empty());
    EXPECT_FALSE(page->parentsListView()->isHidden());
    EXPECT_TRUE(page->studentsListView()->isHidden());
    EXPECT_TRUE(page->teachersListView()->isHidden());

    // The overload with an index is the callback the slider makes on the page, so calling it
    // stands for a tap on the third tab.
    page->tabSliderView(*page->tabSliderView(), 2);
    settle();
    EXPECT_EQ(service().sent(kTeachersPath).size(), 1u);
    EXPECT_EQ(rowCount(*page->teachersListView()), 2u);
    EXPECT_TRUE(page->parentsListView()->isHidden());

    // Back to a tab already loaded: it shows what it had, no new request.
    page->tabSliderView(*page->tabSliderView(), 1);
    settle();
    // Still the one request from opening the page; a second would mean that the tab loads on each
    // visit.
    EXPECT_EQ(service().sent(kParentsPath).size(), 1u);
    EXPECT_EQ(rowCount(*page->parentsListView()), 2u);
    EXPECT_TRUE(service().sent(kStudentsPath).empty());
}

TEST_F(CourseMembersTest, RowsShowStateButtonAndHeight)
{
    auto page = openMembers(CourseMembersViewController::kStudents);
    auto& students = *page->studentsListView();
    auto withParents = rowWith<StudentsListCell>(students, "李小雨");
    auto orphan = rowWith<StudentsListCell>(students, "陈乐乐");
    ASSERT_TRUE(withParents && orphan);
    // The text comes from the count in the reply: 2 gives "2位家长", 0 gives "无家长". The button to add
    // a parent shows only in the second case.
    EXPECT_EQ(withParents->statusLabel()->text(), "2位家长");
    EXPECT_TRUE(withParents->inviteButton()->isHidden());
    EXPECT_EQ(orphan->statusLabel()->text(), "无家长");
    EXPECT_FALSE(orphan->inviteButton()->isHidden());
    EXPECT_EQ(ui::testing::text(orphan->inviteButton().get()), "添加");
    // Only the difference matters here, so the colours themselves can change without breaking the
    // test.
    EXPECT_NE(withParents->statusLabel()->textColor(), orphan->statusLabel()->textColor());
    // The status text must end where the button starts, or before it, so that the two do not
    // overlap.
    EXPECT_LE(orphan->statusLabel()->frame().maxX(), orphan->inviteButton()->frame().origin.x);

    page->tabSliderView(*page->tabSliderView(), 1);
    settle();
    auto& parents = *page->parentsListView();
    parents.layoutIfNeeded();
    const double h14 = StringLinesUtil::heightForLineNum(1, 14);
    const double h12 = StringLinesUtil::heightForLineNum(1, 12);
    // With a nickname the row holds two lines and the 5 points between them; without one, a single
    // line and 20 points of margin. Both are rounded up and kept to at least 44. If h14 were 17
    // and h12 were 15, the rows would be 25 + 17 + 15 = 57 and max(44, 37) = 44.
    EXPECT_DOUBLE_EQ(ParentsListCell::heightForCell(parents, { 0, 0 }), std::max(44.0, std::ceil(25 + h14 + h12)));
    EXPECT_DOUBLE_EQ(ParentsListCell::heightForCell(parents, { 0, 1 }), std::max(44.0, std::ceil(20 + h14)));
    auto joined = rowWith<ParentsListCell>(parents, "李娟");
    auto waiting = rowWith<ParentsListCell>(parents, "张敏");
    ASSERT_TRUE(joined && waiting);
    EXPECT_EQ(joined->detailLabel()->text(), "李妈妈");
    EXPECT_EQ(joined->statusLabel()->text(), "已加入");
    EXPECT_TRUE(joined->inviteButton()->isHidden());
    EXPECT_EQ(waiting->statusLabel()->text(), "未加入");
    // An empty nickname leaves the second line empty; the phone or the name is not put in its
    // place.
    EXPECT_TRUE(waiting->detailLabel()->text().empty());

    // Inviting a parent who has not joined asks the service for an invitation of type 1.
    service().reply("share/inviteUser", R"({"result":true,"detailinfo":{"shareContent":"邀请"}})");
    ASSERT_TRUE(ui::testing::tap(*waiting->inviteButton()));
    settle();
    ASSERT_EQ(service().sent("share/inviteUser").size(), 1u);
    const auto invitation = service().sent("share/inviteUser")[0];
    EXPECT_EQ(memberField(invitation, "type"), "1");
    // The phone is that of the tapped row, 张敏, and not of the first parent in the list.
    EXPECT_EQ(memberField(invitation, "phone"), "13900000013");
}

// A row's lines stand centred as a group: a name without a second line is
// centred on its own, not raised by the gap to a line that is not there.
TEST_F(CourseMembersTest, ANameWithoutASecondLineIsCentredInItsRow)
{
    auto page = openMembers(CourseMembersViewController::kStudents);
    auto student = rowWith<StudentsListCell>(*page->studentsListView(), "李小雨");
    ASSERT_TRUE(student);
    student->layoutIfNeeded();
    const double studentRow = student->contentView().bounds().size.height;
    EXPECT_TRUE(student->detailLabel()->isHidden());
    // With the second line hidden, the middle of the name must fall on half the row's height. The
    // small tolerance allows for rounding when the halves are worked out.
    EXPECT_NEAR(student->nameLabel()->frame().midY(), studentRow / 2, 1e-9);

    page->tabSliderView(*page->tabSliderView(), 1);
    settle();
    auto parent = rowWith<ParentsListCell>(*page->parentsListView(), "李娟");
    ASSERT_TRUE(parent);
    parent->layoutIfNeeded();
    const double parentRow = parent->contentView().bounds().size.height;
    EXPECT_FALSE(parent->detailLabel()->isHidden());
    EXPECT_DOUBLE_EQ(parent->detailLabel()->frame().origin.y, parent->nameLabel()->frame().maxY() + 5);
    // The space above the name must equal the space below the second line, which is the same as
    // saying that the top of the one and the bottom of the other add up to the row's height. In a
    // row of 60 with the name at 11, the second line would end at 49.
    EXPECT_NEAR(parent->nameLabel()->frame().origin.y + parent->detailLabel()->frame().maxY(), parentRow, 1e-9);
}

// Being stale and being reloaded are separate steps: a notification only marks a list, and a
// request goes out when the page is shown again with that list on the visible tab.
TEST_F(CourseMembersTest, NotificationsMarkListsStaleUntilThePageIsShownOnTheirTab)
{
    auto page = openMembers(CourseMembersViewController::kStudents);
    // Visits the parents tab and returns, so that both lists are loaded once and the later counts
    // start from 1. The teachers list is left untouched for the last part.
    page->tabSliderView(*page->tabSliderView(), 1);
    settle();
    page->tabSliderView(*page->tabSliderView(), 0);
    settle();
    ASSERT_EQ(service().sent(kStudentsPath).size(), 1u);
    ASSERT_EQ(service().sent(kParentsPath).size(), 1u);

    // A new parent changes the parents list and also the count in the student's row, so both lists
    // are marked. Teachers are not affected.
    post("ParentAddViewControllerNotify");
    EXPECT_TRUE(page->studentsListView()->needRefreshData());
    EXPECT_TRUE(page->parentsListView()->needRefreshData());
    EXPECT_FALSE(page->teachersListView()->needRefreshData());
    showAgain(page);
    EXPECT_EQ(service().sent(kStudentsPath).size(), 2u) << "the visible list reloads";
    EXPECT_EQ(service().sent(kParentsPath).size(), 1u) << "a hidden list keeps its mark";
    // The mark has to survive the page being shown on another tab, or the parents list would stay
    // out of date for good.
    EXPECT_TRUE(page->parentsListView()->needRefreshData());

    // Switching to the stale tab shows it as last loaded; it reloads on the next showing.
    page->tabSliderView(*page->tabSliderView(), 1);
    settle();
    EXPECT_EQ(service().sent(kParentsPath).size(), 1u);
    showAgain(page);
    EXPECT_EQ(service().sent(kParentsPath).size(), 2u);

    // A teachers list never shown loads the first time its tab is chosen, whatever its mark.
    post("TeacherAddViewControllerNotify");
    // The teachers tab is not visible here, so showing the page again must send nothing for it,
    // marked or not.
    showAgain(page);
    EXPECT_TRUE(service().sent(kTeachersPath).empty());
    page->tabSliderView(*page->tabSliderView(), 2);
    settle();
    // Exactly one request: the first load and the mark must not each cause their own.
    EXPECT_EQ(service().sent(kTeachersPath).size(), 1u);
}

// One handler serves all three tabs. Each form is popped before the tab changes, so that the next
// call starts from the members page.
TEST_F(CourseMembersTest, TheAddButtonOpensTheFormOfTheVisibleTab)
{
    auto page = openMembers(CourseMembersViewController::kStudents);
    page->onAddButtonClick();
    advance(kAnimationSeconds);
    auto studentForm = std::dynamic_pointer_cast<StudentFormViewController>(top());
    ASSERT_TRUE(studentForm);
    EXPECT_TRUE(studentForm->isAddChild());
    EXPECT_EQ(studentForm->courseId(), "6501");
    navigation()->popViewController(false);
    settle();

    page->tabSliderView(*page->tabSliderView(), 1);
    // Called straight after the tab change with no settle between them, so the handler must
    // already see the new tab.
    page->onAddButtonClick();
    advance(kAnimationSeconds);
    auto parentForm = std::dynamic_pointer_cast<ParentAddViewController>(top());
    ASSERT_TRUE(parentForm);
    // From the page's own button no student is chosen yet, so the form starts with no child and an
    // empty pick list. The button in a student's row fills the child in.
    EXPECT_TRUE(parentForm->childId().empty());
    EXPECT_EQ(parentForm->pickedUsers()->size(), 0u);
    navigation()->popViewController(false);
    settle();

    page->tabSliderView(*page->tabSliderView(), 2);
    page->onAddButtonClick();
    advance(kAnimationSeconds);
    auto teacherForm = std::dynamic_pointer_cast<TeacherAddViewController>(top());
    ASSERT_TRUE(teacherForm);
    EXPECT_EQ(teacherForm->courseId(), "6501");
}

TEST_F(CourseMembersTest, AStudentRowsAddButtonFixesTheStudentInTheParentForm)
{
    auto page = openMembers(CourseMembersViewController::kStudents);
    auto orphan = rowWith<StudentsListCell>(*page->studentsListView(), "陈乐乐");
    ASSERT_TRUE(orphan);
    // Taps the button inside the row and not the row itself, which would lead to the student's
    // detail page.
    ASSERT_TRUE(ui::testing::tap(*orphan->inviteButton()));
    advance(kAnimationSeconds);
    auto form = std::dynamic_pointer_cast<ParentAddViewController>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->childId(), "6704");
    // The id must be in the form data as well as on the page, so that the student counts as chosen
    // without the user touching that row.
    EXPECT_EQ(form->formView()->formData()->getFormValue("childrenIds"), "6704");
}

// --- Member detail pages ---------------------------------------------------------

class MemberDetailTest : public CourseMembersTest {
protected:
    // Writes each row as its type and title, so one comparison covers the kind, the order and the
    // text of the rows. Parent rows are plain records without a form title, so their name is used:
    // "104:李娟". A header has no title and gives "102:".
    static std::vector<std::string> rowTitles(FormView& form)
    {
        std::vector<std::string> titles;
        auto rows = form.formSection()->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i) {
            auto row = rows->getItem(i);
            const auto type = DataItemFormData::cellType(*row);
            titles.push_back(std::to_string(type) + ":"
                + (type == MemberDetailCellSelector::kParentRow ? row->getString("realName")
                                                                : DataItemFormData::cellTitle(*row)));
        }
        return titles;
    }

    // The marker for an absent row differs from the empty string, so a test can tell a row with no
    // value from no row at all.
    static std::string valueOf(FormView& form, const std::string& title)
    {
        auto rows = form.formSection()->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i) {
            if (DataItemFormData::cellTitle(*rows->getItem(i)) == title)
                return DataItemFormData::cellValue(*rows->getItem(i));
        }
        return "<no row>";
    }
};

TEST_F(MemberDetailTest, StudentRowsFollowTheReply)
{
    struct Case {
        const char* name;
        const char* detail;
        const char* items;
        std::vector<std::string> rows;
    };
    // The first case shows that absent fields make no rows, leaving just the header. In the second
    // the address is empty and gets no row either, while the parent is preceded by a title row of
    // its own.
    const Case cases[] = {
        { "bare", R"({"realName":"陈乐乐","sex":0})", "[]", { "102:" } },
        { "full",
            R"({"realName":"李小雨","sex":2,"ageStr":"6岁","community":"青桐花园","address":"","remark":"喜欢画画",
                "courses":[{"id":"6501","title":"少儿创意美术"},{"id":"6509","title":""},{"id":"6502","title":"水彩"}]})",
            R"([{"id":"28001","realName":"李娟","nickName":"李妈妈","phone":"13900000011","type":true}])",
            { "102:", "101:所学课程", "101:所在小区", "101:备注", "1:学生家长", "104:李娟" } },
    };
    for (const auto& wanted : cases) {
        // Drops the reply scripted by the previous turn, so that the page gets the one for this
        // case.
        service().unscript("provider/getChildrenInfo");
        service().reply("provider/getChildrenInfo",
            std::string(R"({"result":true,"detailinfo":)") + wanted.detail + R"(,"items":)" + wanted.items + "}");
        auto page = openWith([] {
            return StudentDetailViewController::openWidthCourseId(
                shownPage(), "6501", "少儿创意美术", "6701", "李小雨");
        });
        settle();
        EXPECT_EQ(page->title(), "查看学生");
        EXPECT_EQ(rowTitles(*page->formView()), wanted.rows) << wanted.name;
        // Requests pile up over the turns of the loop, so the last one is the one this page sent.
        auto sent = service().sent("provider/getChildrenInfo").back();
        EXPECT_EQ(memberField(sent, "id"), "6701");
        EXPECT_EQ(memberField(sent, "courseId"), "6501");
        if (std::string(wanted.name) == "full") {
            // Three courses come in and the middle one has an empty title. It is left out together
            // with its comma, so the result has one comma and not two.
            EXPECT_EQ(valueOf(*page->formView(), "所学课程"), "少儿创意美术,水彩");
            page->formView()->layoutIfNeeded();
            auto header = ui::testing::find<StudentDetailHeaderCell>(*page->formView());
            ASSERT_TRUE(header);
            EXPECT_FALSE(header->sexImageView()->isHidden());
            EXPECT_EQ(header->ageLabel()->text(), "6岁");
            // The parent row opens the parent's page.
            page->selectedIndexPath(*page->formView(), { 0, 5 });
            // The parent is row 5: header, three fields and the title row take 0 to 4. The page
            // that opens must carry the id from the items of the reply.
            advance(kAnimationSeconds);
            auto parent = std::dynamic_pointer_cast<ParentDetailViewController>(top());
            ASSERT_TRUE(parent);
            EXPECT_EQ(parent->parentId(), "28001");
        } else {
            page->formView()->layoutIfNeeded();
            auto header = ui::testing::find<StudentDetailHeaderCell>(*page->formView());
            ASSERT_TRUE(header);
            EXPECT_TRUE(header->sexImageView()->isHidden()) << "a sex the page does not know shows no picture";
            // With the picture hidden its space is given up: the name starts 10 points to the
            // right of the head image.
            EXPECT_DOUBLE_EQ(header->nameLabel()->frame().origin.x, header->headImageView()->frame().maxX() + 10);
        }
        // The full case leaves two pages on the stack and the bare one leaves one. Going back to
        // the root gives each turn the same start.
        navigation()->popToRootViewController(false);
        settle();
    }
}

TEST_F(MemberDetailTest, StudentPageReloadsOnceAfterASave)
{
    service().reply("provider/getChildrenInfo", R"({"result":true,"detailinfo":{"realName":"李小雨","sex":1}})");
    auto page = openWith([] {
        return StudentDetailViewController::openWidthCourseId(shownPage(), "6501", "少儿创意美术", "6701", "李小雨");
    });
    settle();
    ASSERT_EQ(service().sent("provider/getChildrenInfo").size(), 1u);
    // The mark must cause one reload and then be cleared: the first showing raises the count to 2,
    // the second leaves it there.
    post("StudentFormViewControllerNotify");
    showAgain(page);
    EXPECT_EQ(service().sent("provider/getChildrenInfo").size(), 2u);
    showAgain(page);
    EXPECT_EQ(service().sent("provider/getChildrenInfo").size(), 2u);

    // The header's modify button opens the form in edit mode for this student.
    page->formView()->layoutIfNeeded();
    // The page has been covered and reloaded by now, so the search accepts only a header that is
    // visible and can take the tap.
    auto header = ui::testing::find<StudentDetailHeaderCell>(
        *page->formView(), [](StudentDetailHeaderCell& cell) { return ui::testing::isVisible(cell); });
    ASSERT_TRUE(header);
    ASSERT_TRUE(ui::testing::tap(*header->modifyButton()));
    advance(kAnimationSeconds);
    auto form = std::dynamic_pointer_cast<StudentFormViewController>(top());
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isAddChild());
    // The form gets the student and course the page was opened with; the scripted reply holds
    // neither id.
    EXPECT_EQ(form->childId(), "6701");
    EXPECT_EQ(form->courseId(), "6501");
}

TEST_F(MemberDetailTest, ParentAndTeacherPagesInviteFromTheHeaderAndTheirPhoneRowsDoNotCall)
{
    service().reply("provider/getRelativeInfo", R"({"result":true,"detailinfo":{"realName":"张敏","type":false,
        "phone":"13900000013"},"items":[{"id":"6703","realName":"张一诺"}]})");
    auto parent = openWith([] {
        return ParentDetailViewController::openWidthCourseId(shownPage(), "6501", "少儿创意美术", "28003", "张敏");
    });
    settle();
    EXPECT_EQ(parent->title(), "查看家长");
    // The reply names one child, which gives a title row and a row of type 15 under the phone. The
    // header has type 103 here and 100 on the teacher's page, though both are drawn by the same
    // cell class.
    EXPECT_EQ(
        rowTitles(*parent->formView()), (std::vector<std::string> { "103:", "101:手机", "1:TA的宝宝", "15:张一诺" }));
    // Row 1 is the phone. No confirm view may appear, and the page must stay on top, as the steps
    // below go on with its header.
    parent->selectedIndexPath(*parent->formView(), { 0, 1 });
    EXPECT_FALSE(UIConfirmView::currentConfirm()) << "only a child row reacts";
    advance(kAnimationSeconds);

    parent->formView()->layoutIfNeeded();
    auto header = ui::testing::find<TeacherDetailHeaderCell>(
        *parent->formView(), [](TeacherDetailHeaderCell& cell) { return ui::testing::isVisible(cell); });
    ASSERT_TRUE(header);
    EXPECT_EQ(header->statusLabel()->text(), "未加入");
    service().reply("share/inviteUser", R"({"result":true,"detailinfo":{"shareContent":"邀请"}})");
    ASSERT_TRUE(ui::testing::tap(*header->inviteButton()));
    settle();
    ASSERT_EQ(service().sent("share/inviteUser").size(), 1u);
    EXPECT_EQ(memberField(service().sent("share/inviteUser")[0], "type"), "1");
    // The detail in the reply has no id, so this one can only come from the arguments the page was
    // opened with.
    EXPECT_EQ(memberField(service().sent("share/inviteUser")[0], "id"), "28003");

    // A teacher without a phone still has the phone row, empty; no row reacts.
    service().reply(
        "provider/getTeacherInfo", R"({"result":true,"detailinfo":{"id":"29003","realName":"郑晓彤","type":true}})");
    auto teacher = openWith([] { return TeacherDetailViewController::openWithTeacherId(shownPage(), "29003"); });
    settle();
    EXPECT_EQ(teacher->title(), "查看老师");
    EXPECT_EQ(rowTitles(*teacher->formView()), (std::vector<std::string> { "100:", "101:手机" }));
    // Needs the empty string itself; valueOf() would give "<no row>" if the phone row had been
    // dropped like the empty fields of a student.
    EXPECT_EQ(valueOf(*teacher->formView(), "手机"), "");
    teacher->formView()->layoutIfNeeded();
    auto joined = ui::testing::find<TeacherDetailHeaderCell>(*teacher->formView());
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->statusLabel()->text(), "已加入");
    EXPECT_TRUE(joined->inviteButton()->isHidden());
}

// The three checks belong together: a count of 0 alone would also fit an empty reply, the error
// flag tells the two apart, and the message must then be drawn although the data holds no row for
// it.
TEST_F(MemberDetailTest, AnErrorReplyLeavesOnlyTheErrorRow)
{
    service().reply(
        "provider/getTeacherInfo", R"({"result":false,"hasError":true,"status":-1,"message":"老师不存在"})");
    auto teacher = openWith([] { return TeacherDetailViewController::openWithTeacherId(shownPage(), "1"); });
    settle();
    EXPECT_EQ(rowCount(*teacher->formView()), 0u);
    EXPECT_TRUE(teacher->formView()->formSection()->listData()->hasError());
    teacher->formView()->layoutIfNeeded();
    EXPECT_TRUE(ui::testing::find<ui::View>(*teacher->formView(), "老师不存在"));
}

} // namespace
