// The course provider against the stand-in: a student with a photo added to
// a course, that student's parent added from the student's row, the parent
// gifted the insurance; the member lists and the insurance list show them.
// Pictures of the members page with each tab, the member details, the
// forms, the import page and the insurance list and detail
// (build/dev/test-output/coursemembers/*.png).

#include "teacher/pages/coursemanager/CourseListCell.h"
#include "teacher/pages/coursemanager/CourseListViewController.h"
#include "teacher/pages/coursemanager/coursecontrolpanel/CourseControlPanelViewController.h"
#include "teacher/pages/coursemanager/coursemembers/CourseMembersViewController.h"
#include "teacher/pages/coursemanager/coursemembers/cells/ParentsListCell.h"
#include "teacher/pages/coursemanager/coursemembers/cells/StudentsListCell.h"
#include "teacher/pages/coursemanager/coursemembers/cells/TeachersListCell.h"
#include "teacher/pages/coursemanager/coursemembers/parents/ParentAddViewController.h"
#include "teacher/pages/coursemanager/coursemembers/parents/ParentDetailViewController.h"
#include "teacher/pages/coursemanager/coursemembers/parents/ParentsListView.h"
#include "teacher/pages/coursemanager/coursemembers/students/ImportCoursesViewController.h"
#include "teacher/pages/coursemanager/coursemembers/students/StudentDetailViewController.h"
#include "teacher/pages/coursemanager/coursemembers/students/StudentFormViewController.h"
#include "teacher/pages/coursemanager/coursemembers/students/StudentsListView.h"
#include "teacher/pages/coursemanager/coursemembers/teachers/TeacherAddViewController.h"
#include "teacher/pages/coursemanager/coursemembers/teachers/TeacherDetailViewController.h"
#include "teacher/pages/coursemanager/coursemembers/teachers/TeachersListView.h"
#include "teacher/pages/insurance/InsuranceDetailViewController.h"
#include "teacher/pages/insurance/InsuranceInviteViewController.h"
#include "teacher/pages/insurance/InsuranceListCell.h"
#include "teacher/pages/insurance/InsuranceListViewController.h"
#include "teacher/pages/root/AppHomeController.h"
#include "teacher/pages/root/AppOpenViewController.h"

#include "kit/controller/BCNavigationController.h"
#include "kit/controller/BCTabBar.h"
#include "kit/controller/BCTabItem.h"
#include "kit/controller/BCTabItemInfo.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/cell/FormTitleInputCell.h"
#include "shared/form/view/FormView.h"
#include "shared/pages/dict/DictViewController.h"
#include "shared/util/ContentShareUtil.h"
#include "shared/view/TabSliderView.h"
#include "standin/StandinServer.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "support/Gallery.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

using namespace testing_support::demo;

// Matched as exact text twice: against the labels in the course list to find the row, and against
// the title of the members page. The course data must carry the same string, full-width brackets
// included.
constexpr const char* kCourseTitle = "少儿创意美术（周末班）";

// The helpers lean on three fields: signInProvider() fills root_ and bar_, openTab() sets tab_,
// and tabTop() reads bar_ and tab_, so sign-in comes first. Helpers that return a page use EXPECT
// with a null return, because the ASSERT macros of GoogleTest work only in functions returning
// void. The void helpers use ASSERT, which ends just the helper and not the test that called it.
class CourseMembersGalleryTest : public testing_support::PageTest {
protected:
    const testing_support::Gallery gallery_ {
        .area = "coursemembers", .goldenPrefix = "coursemembers/", .maskClock = true, .seconds = 0
    };

    // Both switches are made in the constructor, so they are in place before the test body signs
    // in or creates a page.
    CourseMembersGalleryTest()
    {
        ui::testing::useQtText();
        useStandin();
    }

    // The body of a derived destructor runs before the PageTest part is destroyed, so tips can
    // still be hidden and time advanced here.
    ~CourseMembersGalleryTest() override
    {
        Tips::hiddenAllTips();
        advance(2);
    }

    // Puts the opening page into the window, runs its login check by hand and picks up the home
    // controller that the check presents over it. The lookup works only after the presentation has
    // had its time, hence the advance before it.
    void signInProvider()
    {
        ASSERT_TRUE(signIn(kProviderPhone));
        root_ = BaseViewController::create<AppOpenViewController>();
        window()->setRootViewController(root_);
        root_->onInitLoginCheck();
        advance(kAnimationSeconds);
        bar_ = std::dynamic_pointer_cast<AppHomeController>(root_->presentedViewController());
        ASSERT_TRUE(bar_) << "the provider has no school";
    }

    // The index counts from 0 and serves both the bar's buttons here and the tab items in
    // tabTop(). It is stored before the tap, so tabTop() looks into the stack of the newly chosen
    // tab from then on.
    void openTab(std::size_t index)
    {
        tab_ = index;
        ASSERT_TRUE(ui::testing::tap(*bar_->tabBar()->tabs()[index]));
        advance(kAnimationSeconds);
    }

    // Each tab has its own navigation controller. A page pushed in another tab is not seen here
    // until openTab() has changed tab_.
    std::shared_ptr<ui::ViewController> tabTop()
    {
        return bar_->tabItems()[tab_]->navController()->topViewController();
    }

    // The members page of the weekend course, opened from its control panel.
    std::shared_ptr<CourseMembersViewController> openMembers()
    {
        openTab(1);
        auto list = std::dynamic_pointer_cast<CourseListViewController>(tabTop());
        EXPECT_TRUE(list);
        if (!list)
            return nullptr;
        // The course row can be looked for only once the reply has filled the list. The layout
        // that follows brings the cells up to date with that data before they are searched.
        EXPECT_TRUE(waitFor([&] { return loaded(*list->listView()); }));
        std::shared_ptr<CourseListCell> row;
        list->listView()->layoutIfNeeded();
        // The loop looks at every cell and does not stop at a match, so if two rows carried the
        // title the last one would be taken.
        for (auto& cell : ui::testing::findAll<CourseListCell>(*list->listView()))
            if (ui::testing::find<ui::Label>(*cell, kCourseTitle))
                row = cell;
        EXPECT_TRUE(row);
        if (!row)
            return nullptr;
        EXPECT_TRUE(ui::testing::tap(*row));
        advance(kAnimationSeconds);
        auto panel = std::dynamic_pointer_cast<CourseControlPanelViewController>(tabTop());
        EXPECT_TRUE(panel);
        if (!panel)
            return nullptr;
        // Calls the handler of the panel's entry directly instead of tapping it. This entry leads
        // to the members page with the students tab, which is why the wait below is on the
        // students list.
        panel->onTapItem(CourseControlPanelViewController::kEntryStudents);
        advance(kAnimationSeconds);
        auto members = std::dynamic_pointer_cast<CourseMembersViewController>(tabTop());
        EXPECT_TRUE(members);
        // A list that does not load is reported as a failure but the page is still returned. Null
        // means that a page or the course row was not found.
        if (members)
            EXPECT_TRUE(waitFor([&] { return loaded(*members->studentsListView()); }));
        return members;
    }

    // Asks for a loaded section with at least one row, so a list that loaded empty counts as not
    // loaded and a waitFor on it runs until its time is up. Form views are passed here as well as
    // plain lists.
    static bool loaded(ListView& list)
    {
        auto section = list.dataOfSectionCount() > 0 ? list.dataOfSection(0) : nullptr;
        return section && section->sectionStatus() == SectionDataStatusLoaded
            && section->listData()->getItemsCount() > 0;
    }

    // Searches the data and not the cells, so it also finds a row that has no cell at the moment.
    // The first match wins, and null stands for both a missing section and a missing name, which
    // lets callers poll it in waitFor.
    static DataItemPtr rowNamed(ListView& list, const std::string& name)
    {
        auto section = list.dataOfSectionCount() > 0 ? list.dataOfSection(0) : nullptr;
        for (std::size_t i = 0; section && i < section->listData()->getItemsCount(); ++i) {
            if (section->listData()->getItem(i)->getString("realName") == name)
                return section->listData()->getItem(i);
        }
        return nullptr;
    }

    // The counterpart of rowNamed() for taps and label checks: it gives the cell itself, so the
    // row must have one after layout. Cell can be any type with a nameLabel().
    template <class Cell> std::shared_ptr<Cell> cellNamed(ListView& list, const std::string& name)
    {
        list.layoutIfNeeded();
        for (auto& cell : ui::testing::findAll<Cell>(list))
            if (cell->nameLabel()->text() == name)
                return cell;
        return nullptr;
    }

    // Types into the text input of the form row titled `title`.
    void typeInto(FormView& form, const std::string& title, const std::string& text)
    {
        // Text goes in through the row's own input, as a user would type it, and not straight into
        // the form data. The title has to match in full.
        form.layoutIfNeeded();
        auto cell = ui::testing::find<FormTitleInputCell>(
            form, [&](FormTitleInputCell& candidate) { return candidate.title()->text() == title; });
        ASSERT_TRUE(cell) << title;
        ASSERT_TRUE(ui::testing::typeText(*cell->input(), text)) << title;
    }

    void closeSheets()
    {
        // Walks all windows of the application, since a sheet need not live in the window of the
        // test. Tapping cancel closes it without choosing any of its actions.
        for (const auto& window : ui::Application::shared().windows())
            for (auto& sheet : ui::testing::findAll<ui::ActionSheet>(*window))
                if (sheet->isVisible()) {
                    ASSERT_TRUE(ui::testing::tap(*sheet->buttonAtIndex(sheet->cancelButtonIndex())));
                    settle();
                    advance(kAnimationSeconds);
                }
    }

    // Changes nothing on screen, so it can serve as the condition of a waitFor. closeSheets() does
    // the closing.
    bool sheetShown()
    {
        for (const auto& window : ui::Application::shared().windows())
            for (auto& sheet : ui::testing::findAll<ui::ActionSheet>(*window))
                if (sheet->isVisible())
                    return true;
        return false;
    }

    // Chooses a tab of the members page by tapping its title.
    void chooseTab(CourseMembersViewController& members, const char* title)
    {
        auto label = ui::testing::find<ui::View>(*members.tabSliderView(), title);
        ASSERT_TRUE(label && label->superview()) << title;
        // The tab item takes the tap, not its title.
        ASSERT_TRUE(ui::testing::tap(*label->superview())) << title;
        settle();
        advance(1.0);
        // The slider's index and the page's member type must name the same tab after the tap; for
        // the parents tab both are 1.
        EXPECT_EQ(members.tabSliderView()->tabIndex(), members.memberType()) << title;
    }

    // The window without the last step's tip, once the replies are in.
    void picture(const std::string& name)
    {
        // A tip left from the last step would end up in the picture, so tips are hidden first and
        // given up to 5 seconds to go. The result of the wait is not checked. Settling comes last,
        // so the picture shows the page at rest.
        Tips::hiddenAllTips();
        waitFor([] { return testing_support::shownTip().empty(); }, 5.0);
        advance(kAnimationSeconds);
        settle();
        gallery_.take(*window(), name);
    }

    // The window's root page; the home controller is reached through it as its presented page.
    std::shared_ptr<AppOpenViewController> root_;
    // Null until signInProvider() has run; openTab() and tabTop() use it without a check.
    std::shared_ptr<AppHomeController> bar_;
    // The tab whose stack tabTop() reads. It starts at 1, the tab of the course list.
    std::size_t tab_ = 1;
};

// One chain of steps in which each needs what the earlier ones stored: the parent form starts from
// the new student's row, and the gift uses the name and phone typed for that parent. Moving or
// dropping a step breaks the later ones.
TEST_F(CourseMembersGalleryTest, AStudentWithAPhotoHisParentAndTheirInsuranceGift)
{
    signInProvider();
    auto members = openMembers();
    ASSERT_TRUE(members);
    EXPECT_EQ(members->title(), kCourseTitle);
    picture("members_students");

    // The student form: name, birth date, sex and a photo, saved as one upload.
    members->onAddButtonClick();
    advance(kAnimationSeconds);
    auto form = std::dynamic_pointer_cast<StudentFormViewController>(tabTop());
    ASSERT_TRUE(form);
    typeInto(*form->formView(), "学生姓名", "王小明");
    // These three values go straight into the form data under their keys, which avoids driving the
    // pickers. The cells learn of them at the reloadData() below.
    form->formView()->formData()->setString("2018-06-01", "birthdayStr");
    form->formView()->formData()->setString("1", "sex");
    form->formView()->formData()->setString("青桐花园", "community");
    // The photo row is taken by its position. The key check after it makes a form whose rows have
    // moved fail here, before the photo is put on some other row.
    auto image = form->formView()->formSection()->listData()->getItem(6);
    ASSERT_EQ(DataItemFormData::formKey(*image), "image");
    DataItemFormData::setCellImage(*image, ui::Image::filled(ui::Color::rgb(0xF0, 0x96, 0x5A), { 120, 120 }));
    // The image was set on the item and not by a picker, so the form has to be told of the change
    // by hand before it is saved.
    form->onCellImageChanged(image);
    form->formView()->reloadData();
    picture("student_form");
    ASSERT_TRUE(ui::testing::tap(*form->saveButton()));
    // Compares pointers, so the save must close the form and return to the same members page, not
    // to a new one.
    ASSERT_TRUE(waitFor([&] { return tabTop() == members; }));
    ASSERT_TRUE(waitFor([&] { return rowNamed(*members->studentsListView(), "王小明") != nullptr; }));

    DataItemPtr stored;
    for (const auto& student : standin().recordsForTesting("courseStudents"))
        if (student->getString("realName") == "王小明")
            stored = student;
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->getString("headImgUrl").find("/img/"), std::string::npos) << "the photo was uploaded";
    // The test sets a birth date and no age, so an age found in the record was worked out on the
    // way there.
    EXPECT_EQ(stored->getString("ageStr").empty(), false);

    // The new student has no parent: the row's "添加" opens the parent form with the student fixed.
    auto studentRow = cellNamed<StudentsListCell>(*members->studentsListView(), "王小明");
    ASSERT_TRUE(studentRow);
    EXPECT_EQ(studentRow->statusLabel()->text(), "无家长");
    ASSERT_TRUE(ui::testing::tap(*studentRow->inviteButton()));
    advance(kAnimationSeconds);
    auto parentForm = std::dynamic_pointer_cast<ParentAddViewController>(tabTop());
    ASSERT_TRUE(parentForm);
    typeInto(*parentForm->formView(), "家长姓名", "王芳");
    typeInto(*parentForm->formView(), "家长手机", "13900000061");
    // Row 3 of the parent form opens the list of relations. Choosing an entry there closes that
    // list by itself, so the wait below is for the parent form to be on top again.
    parentForm->selectedIndexPath(*parentForm->formView(), { 0, 3 });
    advance(kAnimationSeconds);
    auto relation = std::dynamic_pointer_cast<DictViewController>(tabTop());
    ASSERT_TRUE(relation);
    ASSERT_TRUE(waitFor([&] { return loaded(*relation->listView()); }));
    relation->selectedIndexPath(*relation->listView(), { 0, 1 });
    ASSERT_TRUE(waitFor([&] { return tabTop() == parentForm; }));
    // Any chosen relation will do; the check does not depend on the wording of the entry.
    EXPECT_FALSE(parentForm->formView()->formData()->getFormValue("relationshipValue").empty());
    picture("parent_add");
    ASSERT_TRUE(ui::testing::tap(*parentForm->saveButton()));
    ASSERT_TRUE(waitFor([&] { return tabTop() == members; }));
    // The student's row was already in the list before the parent was saved, so its presence would
    // prove nothing. The wait is for the reloaded row, with its flag set and its count gone from 0
    // to 1.
    ASSERT_TRUE(waitFor([&] {
        auto row = rowNamed(*members->studentsListView(), "王小明");
        return row && row->getBool("type") && row->getInt("count") == 1;
    }));

    chooseTab(*members, "家长");
    ASSERT_TRUE(waitFor([&] { return rowNamed(*members->parentsListView(), "王芳") != nullptr; }));
    picture("members_parents");
    chooseTab(*members, "老师");
    ASSERT_TRUE(waitFor([&] { return loaded(*members->teachersListView()); }));
    picture("members_teachers");

    // Details: the new student with the parent, the parent, a teacher.
    chooseTab(*members, "学生");
    // The row is fetched afresh, as the list has reloaded since, and its index is looked up from
    // the data, so the test does not rely on the order of the students.
    auto studentData = rowNamed(*members->studentsListView(), "王小明");
    members->studentsListView()->selectedIndexPath(*members->studentsListView(),
        { 0, int(members->studentsListView()->dataOfSection(0)->indexOfData(studentData)) });
    advance(kAnimationSeconds);
    auto studentDetail = std::dynamic_pointer_cast<StudentDetailViewController>(tabTop());
    ASSERT_TRUE(studentDetail);
    ASSERT_TRUE(waitFor([&] { return loaded(*studentDetail->formView()); }));
    // The condition is never true, so this simply lets a full second pass for work still under way
    // before the picture is taken.
    waitFor([] { return false; }, 1.0);
    picture("student_detail");
    // The student's one parent is the last row of the detail form, so its index is the count less
    // one: with six rows it would be { 0, 5 }.
    studentDetail->selectedIndexPath(*studentDetail->formView(),
        { 0, int(studentDetail->formView()->formSection()->listData()->getItemsCount()) - 1 });
    advance(kAnimationSeconds);
    auto parentDetail = std::dynamic_pointer_cast<ParentDetailViewController>(tabTop());
    ASSERT_TRUE(parentDetail);
    ASSERT_TRUE(waitFor([&] { return loaded(*parentDetail->formView()); }));
    picture("parent_detail");
    TeacherDetailViewController::openWithTeacherId(shownPage(), "29001");
    advance(kAnimationSeconds);
    auto teacherDetail = std::dynamic_pointer_cast<TeacherDetailViewController>(tabTop());
    ASSERT_TRUE(teacherDetail);
    ASSERT_TRUE(waitFor([&] { return loaded(*teacherDetail->formView()); }));
    waitFor([] { return false; }, 1.0);
    picture("teacher_detail");
    // Closes the teacher, parent and student pages from the top down, three turns in all. The
    // settle in each turn lets tabTop() see the next page before the condition is tested again.
    while (tabTop() != members) {
        std::static_pointer_cast<BaseViewController>(tabTop())->closeViewController(false);
        settle();
    }

    // The import page and the add-teacher form, drawn.
    members->onAddButtonClick();
    advance(kAnimationSeconds);
    auto secondForm = std::dynamic_pointer_cast<StudentFormViewController>(tabTop());
    ASSERT_TRUE(secondForm);
    // Row 1 of the add form leads to the import page.
    secondForm->selectedIndexPath(*secondForm->formView(), { 0, 1 });
    advance(kAnimationSeconds);
    auto import = std::dynamic_pointer_cast<ImportCoursesViewController>(tabTop());
    ASSERT_TRUE(import);
    ASSERT_TRUE(waitFor([&] { return loaded(*import->formView()); }));
    picture("import_courses");
    import->closeViewController(false);
    // The import page lay on top of the form, so it is closed first and the form after it.
    secondForm->closeViewController(false);
    settle();
    // The add button opens the form of the visible tab, so the teachers tab has to be chosen
    // before it is pressed.
    chooseTab(*members, "老师");
    members->onAddButtonClick();
    advance(kAnimationSeconds);
    auto teacherForm = std::dynamic_pointer_cast<TeacherAddViewController>(tabTop());
    ASSERT_TRUE(teacherForm);
    typeInto(*teacherForm->formView(), "老师姓名", "周老师");
    typeInto(*teacherForm->formView(), "老师手机", "13900000071");
    picture("teacher_add");
    ASSERT_TRUE(ui::testing::tap(*teacherForm->saveButton()));
    ASSERT_TRUE(waitFor([&] { return sheetShown(); })) << "a new teacher is invited";
    closeSheets();
    // Cancelling the invitation does not close the form, so the test closes it itself. The teacher
    // still turns up in the list below: the save was done before the sheet appeared.
    EXPECT_EQ(tabTop(), teacherForm);
    teacherForm->closeViewController(false);
    ASSERT_TRUE(waitFor([&] { return rowNamed(*members->teachersListView(), "周老师") != nullptr; }));

    // The insurance gift to the new parent; the list shows the claim on return.
    bar_->tabItems()[1]->navController()->popToRootViewController(false);
    // The course tab is taken back to its root page and given time to finish before another tab is
    // opened.
    settle();
    advance(kAnimationSeconds);
    openTab(3);
    auto insurance = std::dynamic_pointer_cast<InsuranceListViewController>(tabTop());
    ASSERT_TRUE(insurance);
    // Waits for rows that were there before the gift. This is why the later wait looks at the name
    // in the first row and not just at the count.
    ASSERT_TRUE(waitFor([&] { return loaded(*insurance->listView()); }));
    insurance->onInviteParents();
    advance(kAnimationSeconds);
    auto invite = std::dynamic_pointer_cast<InsuranceInviteViewController>(tabTop());
    ASSERT_TRUE(invite);
    // The same name and phone as in the parent form above; the claim and its detail page are
    // checked against them further down.
    typeInto(*invite->formView(), "家长昵称", "王芳");
    typeInto(*invite->formView(), "手机号码", "13900000061");
    picture("insurance_invite");
    ASSERT_TRUE(ui::testing::tap(*invite->inviteButton()));
    ASSERT_TRUE(waitFor([&] { return sheetShown(); }));
    closeSheets();
    // Cancelling the sheet leaves the invite page open. Closing it brings the insurance list back
    // on show, and that return is what should fetch the new gift.
    invite->closeViewController(false);
    settle();
    // The new gift is expected at index 0, ahead of the rows that were already there.
    ASSERT_TRUE(waitFor([&] {
        auto section = insurance->listView()->dataOfSection(0);
        return section && section->listData()->getItemsCount() > 0
            && section->listData()->getItem(0)->getString("nickName") == "王芳";
    }));
    picture("insurance_list");
    insurance->selectedIndexPath(*insurance->listView(), { 0, 0 });
    advance(kAnimationSeconds);
    auto detail = std::dynamic_pointer_cast<InsuranceDetailViewController>(tabTop());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->insuranceDetail()->getString("phoneStr"), "13900000061");
    picture("insurance_detail");
}

} // namespace
