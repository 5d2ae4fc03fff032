// The class teacher's notice and home–school task from start to finish
// through the real stack: a notice written from the class group's 通知管理
// shows in the class's notice list; the class group's 家园共育 opens the task
// list, the editor is filled in by typing and picking the range, the task is
// published to 一年级(1)班, two parents complete it at the stand-in, and the
// task's detail and its two parents' lists show 2 done and the rest undone.

#include "teacher/pages/classgroup/HomePage/ClassGroupTeacherHomePage.h"
#include "teacher/pages/classgroup/NoticeManage/AddNoticeViewController.h"
#include "teacher/pages/classgroup/NoticeManage/NoticeManageListViewController.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/EducationNewTaskViewController.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/EducationRateCell.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/EducationUnfinishedViewController.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/FinishedorUnfinishedCell.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/HomeEducationDetailViewController.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/HomeEducationTaskCell.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/HomeEducationViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "shared/datamodel/FormData.h"
#include "shared/util/UserInfo.h"

#include "standin/StandinServer.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace home_education_e2e {

namespace uit = ui::testing;
using namespace testing_support::demo;

class HomeEducationEndToEndTest : public testing_support::PageTest {
protected:
    HomeEducationEndToEndTest()
    {
        useStandin();
        signIn(kTeacherWangPhone);
    }
    void confirmDialog(const std::string& message)
    {
        auto dialog = UIConfirmView::currentConfirm();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->message(), message);
        dialog->clickedButtonAtIndex(0);
        settle();
    }
    void typeInto(ListView& list, int row, const std::string& text)
    {
        list.layoutIfNeeded();
        auto cell = list.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell) << row;
        auto input = uit::find<ui::TextView>(*cell);
        ASSERT_TRUE(input) << row;
        ASSERT_TRUE(uit::typeText(*input, text));
        input->resignFirstResponder();
    }
    template <class Cell> std::shared_ptr<Cell> cellAt(ListView& list, int section, int row)
    {
        list.layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(list.cellForRowAtIndexPath(ui::IndexPath::forRow(row, section)));
    }
};

TEST_F(HomeEducationEndToEndTest, ANoticeAndATaskForTheClassAndTwoParentsCompleteTheTask)
{
    ASSERT_EQ(UserInfo::classId(), "301");
    auto home = openWith(
        [] { return BaseViewController::showBaseViewControllerWithNavBar<ClassGroupTeacherHomePage>(shownPage()); });

    // The notice, written from 通知管理.
    home->onTouch(5);
    settle();
    advance(kAnimationSeconds);
    auto notices = front<NoticeManageListViewController>();
    ASSERT_TRUE(notices);
    ASSERT_TRUE(waitFor([&] { return notices->listView()->dataOfSection(0)->loadFinished(); }));
    notices->rightBarButtonItemAction();
    settle();
    advance(kAnimationSeconds);
    auto noticeEditor = front<AddNoticeViewController>();
    ASSERT_TRUE(noticeEditor);
    const std::string notice = "周五下午两点在一年级(1)班教室开家长会，请准时参加。";
    ASSERT_TRUE(uit::typeText(*noticeEditor->textView(), notice));
    ASSERT_TRUE(uit::tap(*noticeEditor->submit()));
    auto alert = noticeEditor->confirmation();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(uit::tap(*alert->buttonAtIndex(0)));
    ASSERT_TRUE(waitFor([&] { return front<NoticeManageListViewController>() == notices; }));
    ASSERT_TRUE(waitFor([&] {
        auto rows = notices->listView()->dataOfSection(0)->listData();
        return rows->getItemsCount() > 0 && rows->getItem(0)->getString("content") == notice;
    })) << "the class's notice list shows the new notice first";
    navigation()->popViewController(false);
    settle();
    ASSERT_EQ(front<ClassGroupTeacherHomePage>(), home);

    // The task, from 家园共育.
    home->onTouch(6);
    settle();
    advance(kAnimationSeconds);
    auto list = front<HomeEducationViewController>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitFor([&] { return list->listView()->dataOfSection(0)->loadFinished(); }));
    const std::size_t before = list->listView()->dataOfSection(0)->listData()->getItemsCount();

    // 新建: name, text and the whole class as the range.
    list->onCreatNewTask();
    settle();
    advance(kAnimationSeconds);
    auto editor = front<EducationNewTaskViewController>();
    ASSERT_TRUE(editor);
    typeInto(*editor->listView(), 0, "冬至包饺子");
    typeInto(*editor->listView(), 1, "冬至那天和孩子一起包饺子，拍一张孩子包的饺子发到班级圈。");
    EXPECT_EQ(editor->bottomBtn()->backgroundColor(), ui::Color::hex(0x00d186));
    auto rangeCell = editor->listView()->cellForRowAtIndexPath(ui::IndexPath::forRow(5, 0));
    ASSERT_TRUE(rangeCell);
    ASSERT_TRUE(uit::tap(*rangeCell));
    ASSERT_TRUE(waitFor([&] { return editor->pickView() != nullptr; }));
    ASSERT_GE(editor->pickView()->numberOfRowsInComponent(0), 2);
    EXPECT_EQ(editor->pickView()->titleForRow(1, 0), "一年级(1)班全体家长");
    editor->didSelectRow(*editor->pickView(), 1, 0);
    EXPECT_EQ(editor->formData()->getFormValue("taskUserTitle"), "一年级(1)班全体家长");

    ASSERT_TRUE(uit::tap(*editor->bottomBtn()));
    settle();
    confirmDialog("确定发布吗？");
    ASSERT_TRUE(waitFor([&] { return front<HomeEducationViewController>() == list; }));
    ASSERT_TRUE(waitFor([&] {
        auto rows = list->listView()->dataOfSection(0)->listData();
        return rows->getItemsCount() == before + 1 && rows->getItem(0)->getString("name") == "冬至包饺子";
    }));
    auto task = list->listView()->dataOfSection(0)->listData()->getItem(0);
    EXPECT_EQ(task->getInt("type"), 1);
    EXPECT_EQ(task->getString("nickName"), "一年级(1)班全体家长");
    auto row = cellAt<HomeEducationTaskCell>(*list->listView(), 0, 0);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->statusLabel()->isHidden());

    // Two parents of the class complete it.
    const std::string taskId = task->getString("id");
    ASSERT_TRUE(standin().markTaskDoneForTesting(taskId, "20001", "小雨包了三个月牙饺子。"));
    ASSERT_TRUE(standin().markTaskDoneForTesting(taskId, "20002", "子涵自己擀了饺子皮。"));

    if (!uit::tap(*row)) {
        const auto centre = row->convertPointTo({ row->bounds().width() / 2, row->bounds().height() / 2 }, nullptr);
        auto hit = uit::tapAt(*window(), centre);
        FAIL() << "the row's tap lands on " << (hit ? hit->className() : std::string("nothing")) << " at " << centre.x
               << "," << centre.y << "; list offset " << list->listView()->contentOffset().y << " inset "
               << list->listView()->contentInset().top << " frame y " << list->listView()->frame().y() << " view y "
               << list->view()->frame().y();
    }
    settle();
    advance(kAnimationSeconds);
    auto detail = front<HomeEducationDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitFor([&] { return detail->listView() != nullptr; }));
    auto done = cellAt<FinishedorUnfinishedCell>(*detail->listView(), 1, 0);
    auto undone = cellAt<FinishedorUnfinishedCell>(*detail->listView(), 1, 2);
    auto rate = cellAt<EducationRateCell>(*detail->listView(), 1, 4);
    ASSERT_TRUE(done && undone && rate);
    EXPECT_EQ(done->valueLabel()->text(), "2人");
    EXPECT_EQ(undone->valueLabel()->text(), "4人");
    EXPECT_EQ(rate->valueLabel()->text(), "33%");

    // The parents who completed it, with their posts.
    ASSERT_TRUE(uit::tap(*done));
    settle();
    advance(kAnimationSeconds);
    auto doneList = front<EducationUnfinishedViewController>();
    ASSERT_TRUE(doneList);
    EXPECT_EQ(doneList->title(), "冬至包饺子");
    EXPECT_EQ(doneList->summaryLabel()->text(), "已完成2人");
    ASSERT_TRUE(waitFor([&] { return doneList->listView()->dataOfSection(0)->loadFinished(); }));
    auto posts = doneList->listView()->dataOfSection(0)->listData();
    ASSERT_EQ(posts->getItemsCount(), 2u);
    EXPECT_EQ(posts->getItem(0)->getString("content"), "小雨包了三个月牙饺子。");
    EXPECT_FALSE(doneList->bottomBtn());
    navigation()->popViewController(false);
    settle();

    // The rest, who can be reminded.
    ASSERT_TRUE(uit::tap(*cellAt<FinishedorUnfinishedCell>(*detail->listView(), 1, 2)));
    settle();
    advance(kAnimationSeconds);
    auto undoneList = front<EducationUnfinishedViewController>();
    ASSERT_TRUE(undoneList);
    EXPECT_EQ(undoneList->summaryLabel()->text(), "未完成4人");
    ASSERT_TRUE(waitFor([&] { return undoneList->listView()->dataOfSection(0)->loadFinished(); }));
    EXPECT_EQ(undoneList->listView()->dataOfSection(0)->listData()->getItemsCount(), 4u);
    ASSERT_TRUE(uit::tap(*undoneList->bottomBtn()));
    settle();
    confirmDialog("确认再次推送吗？");
    ASSERT_TRUE(waitFor([] { return testing_support::shownTip() == "推送成功"; }));

    for (const auto& record : standin().recordsForTesting("tasks")) {
        if (record->getString("id") == taskId)
            EXPECT_EQ(record->getInt("repushCount"), 1);
    }
    home->closeViewController(false);
    settle();
}

} // namespace home_education_e2e
