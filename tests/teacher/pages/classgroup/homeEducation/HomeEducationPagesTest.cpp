// The home–school task pages against the scripted service: the task list
// and its rows, the task editor's checks, range and courseware, the detail's
// figures, and the lists of parents who have and have not completed a task.
#include "teacher/pages/classgroup/CircleMessageCell.h"
#include "teacher/pages/classgroup/HomePage/ClassGroupTeacherHomePage.h"
#include "teacher/pages/classgroup/homeEducation/HomeEducationTask.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/EducationNewTaskViewController.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/EducationRateCell.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/EducationUnfinishedCell.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/EducationUnfinishedViewController.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/FinishedorUnfinishedCell.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/HomeEducationDetailViewController.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/HomeEducationTaskCell.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/HomeEducationTopView.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/HomeEducationViewController.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/ParentsEducationDetailListCell.h"
#include "teacher/pages/classgroup/homeEducation/cellselector/EduacationCellSelector.h"

#include "kit/app/AppControllers.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "kit/util/StringLinesUtil.h"
#include "kit/view/EventLoadingView.h"
#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/cell/ClearEmptyCell.h"
#include "shared/pages/courseware/searchResult/SearchReaultViewController.h"
#include "shared/util/ContentShareUtil.h"
#include "shared/util/UserInfo.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/LittleVideoView.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

using testing_support::ScriptedService;

constexpr const char* kListPath = "classgroup/getTaskListForManager";
constexpr const char* kDeletePath = "classgroup/deleteTask";
constexpr const char* kSenderPath = "classgroup/getTaskSender";
constexpr const char* kSavePath = "classgroup/saveTask";
constexpr const char* kInfoPath = "classgroup/getTaskInfo";
constexpr const char* kDonePath = "classgroup/getTaskListDone";
constexpr const char* kUndonePath = "classgroup/getTaskListUndone";
constexpr const char* kRepushPath = "classgroup/repushTask";

constexpr const char* kTaskRows = R"({"result":true,"totalcount":6,"items":[
    {"id":"7005","type":1,"name":"亲子阅读打卡","nickName":"一年级(1)班全体家长"},
    {"id":"7004","type":2,"status":2,"name":"准备冬季运动会方案","nickName":"孙丽娜"},
    {"id":"7002","type":2,"status":"1","name":"更新班级家长通讯录","nickName":"孙丽娜"},
    {"id":"7001","type":2,"status":3,"name":"提交十一月教学总结","nickName":"王思雨"},
    {"id":"7006","type":2,"name":"没有状态的任务","nickName":"王思雨"},
    {"id":"7007","type":2,"status":9,"name":"状态未知的任务","nickName":"王思雨"}]})";

class HomeEducationPagesTest : public testing_support::PageTest {
protected:
    HomeEducationPagesTest()
    {
        signIn(testing_support::demo::kTeacherWangPhone);
        UserInfo::setClassId("301");
    }
    // Answers the dialog on screen: OK is its first button.
    void confirm(const std::string& message, bool ok)
    {
        auto dialog = UIConfirmView::currentConfirm();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->message(), message);
        dialog->clickedButtonAtIndex(ok ? 0 : 1);
        settle();
    }
    std::shared_ptr<HomeEducationViewController> openList()
    {
        service().reply(kListPath, kTaskRows);
        auto page = open<HomeEducationViewController>(true);
        settle();
        page->listView()->layoutIfNeeded();
        return page;
    }
    template <class Cell> static std::shared_ptr<Cell> cellAt(ListView& list, int section, int row)
    {
        list.layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(list.cellForRowAtIndexPath(ui::IndexPath::forRow(row, section)));
    }
    std::shared_ptr<EducationNewTaskViewController> openEditor()
    {
        auto page = open<EducationNewTaskViewController>(true);
        settle();
        return page;
    }
    static void type(EducationNewTaskViewController& page, const std::string& key, const std::string& text)
    {
        page.formData()->setString(text, key);
        page.onEditingChanged(*page.view());
    }
    // The form keys of the editor's rows, in order ("-" for the gap row).
    static std::vector<std::string> rowKeys(EducationNewTaskViewController& page)
    {
        std::vector<std::string> keys;
        auto rows = page.listView()->dataOfSection(0)->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i) {
            const std::string key = DataItemFormData::formKey(*rows->getItem(i));
            keys.push_back(key.empty() ? "-" : key);
        }
        return keys;
    }
};

// --- Task list

TEST_F(HomeEducationPagesTest, TheClassGroupsModuleOpensTheTaskListOfTheSessionsClass)
{
    service().reply(kListPath, kTaskRows);
    service().reply("classgroup/getClassMsgList", R"({"result":true,"items":[]})");
    service().reply("classgroup/getHomePageUnreadCount", R"({"result":true,"detailinfo":{}})");
    auto home = open<ClassGroupTeacherHomePage>(true);
    settle();
    home->onTouch(6);
    settle();
    advance(kAnimationSeconds);
    auto list = std::dynamic_pointer_cast<HomeEducationViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "任务表");
    auto sent = service().sent(kListPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "classId"), "301");
    EXPECT_EQ(ScriptedService::field(sent[0], "pagesize"), "10");
    EXPECT_EQ(ScriptedService::field(sent[0], "pageno"), "1");
    home->closeViewController(false);
    settle();
}

TEST_F(HomeEducationPagesTest, RowsShowNameRangeAndAnOrdinaryTasksStatus)
{
    auto page = openList();
    struct Case {
        int row;
        bool statusShown;
        std::string text;
        std::optional<ui::Color> colour;
    };
    const Case cases[] = {
        { 0, false, "", std::nullopt }, // a home–school task has no status
        { 1, true, "进行中", ui::Color::orange() }, { 2, true, "未接受", ui::Color::red() }, // status as decimal text
        { 3, true, "已完成", ui::Color::hex(0x00d186) },
        { 4, true, "已完成", ui::Color::hex(0x00d186) }, // no status reads as done
        { 5, true, "已完成", ui::Color::hex(0x00d186) }, // so does any other code
    };
    const double w = page->listView()->frame().width();
    for (const auto& c : cases) {
        auto cell = cellAt<HomeEducationTaskCell>(*page->listView(), 0, c.row);
        ASSERT_TRUE(cell) << c.row;
        EXPECT_EQ(cell->statusLabel()->isHidden(), !c.statusShown) << c.row;
        if (c.statusShown) {
            EXPECT_EQ(cell->statusLabel()->text(), c.text) << c.row;
            EXPECT_EQ(cell->statusLabel()->textColor(), *c.colour) << c.row;
            EXPECT_EQ(cell->statusLabel()->frame().width(), 60) << c.row;
        }
    }
    auto first = cellAt<HomeEducationTaskCell>(*page->listView(), 0, 0);
    EXPECT_EQ(first->titleLabel()->text(), "亲子阅读打卡");
    EXPECT_EQ(first->titleLabel()->frame(), (ui::Rect { 10, 10, w - 80, StringLinesUtil::heightForLineNum(1, 16) }));
    EXPECT_EQ(first->rangeLabel()->text(), "任务范围：一年级(1)班全体家长");
    EXPECT_EQ(first->deleteButton()->frame().maxX(), w - 10);
    EXPECT_EQ(first->deleteButton()->currentTitle(), "删除");
    EXPECT_DOUBLE_EQ(HomeEducationTaskCell::heightForCell(*page->listView(), { 0, 0 }),
        StringLinesUtil::heightForLineNum(1, 16) + StringLinesUtil::heightForLineNum(1, 12) + 82);

    // A range too long for one line stays on one, so the button and the lace stay inside the row.
    std::string longRange;
    for (int i = 0; i < 12; ++i)
        longRange += "一年级(1)班全体家长、";
    page->listView()->dataOfIndexPath({ 0, 0 })->setString(longRange, "nickName");
    page->listView()->reloadData();
    page->listView()->layoutIfNeeded();
    first = cellAt<HomeEducationTaskCell>(*page->listView(), 0, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rangeLabel()->numberOfLines(), 1);
    EXPECT_DOUBLE_EQ(first->rangeLabel()->frame().height(), StringLinesUtil::heightForLineNum(1, 12));
    EXPECT_DOUBLE_EQ(first->deleteButton()->frame().maxY() + 10 + 12,
        HomeEducationTaskCell::heightForCell(*page->listView(), { 0, 0 }));
}

TEST_F(HomeEducationPagesTest, DeletingAsksFirstAndAFailureLeavesTheList)
{
    auto page = openList();
    auto cell = cellAt<HomeEducationTaskCell>(*page->listView(), 0, 1);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(ui::testing::tap(*cell->deleteButton()));
    confirm("确认删除吗？", false);
    EXPECT_TRUE(service().sent(kDeletePath).empty()) << "cancel sends nothing";

    service().reply(kDeletePath, R"({"result":false,"message":"无权删除该任务"})");
    ASSERT_TRUE(ui::testing::tap(*cell->deleteButton()));
    confirm("确认删除吗？", true);
    ASSERT_EQ(service().sent(kDeletePath).size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent(kDeletePath)[0], "id"), "7004");
    EXPECT_EQ(testing_support::shownTip(), "无权删除该任务");
    EXPECT_EQ(service().sent(kListPath).size(), 1u) << "the list stays as it was";

    service().unscript(kDeletePath);
    service().reply(kDeletePath, R"({"result":true,"message":"删除成功"})");
    service().unscript(kListPath);
    service().reply(kListPath, R"({"result":true,"totalcount":0,"items":[]})");
    ASSERT_TRUE(ui::testing::tap(*cellAt<HomeEducationTaskCell>(*page->listView(), 0, 1)->deleteButton()));
    confirm("确认删除吗？", true);
    settle();
    EXPECT_EQ(testing_support::shownTip(), "删除成功");
    ASSERT_EQ(service().sent(kListPath).size(), 2u);
    EXPECT_EQ(ScriptedService::field(service().sent(kListPath)[1], "pageno"), "1");
    EXPECT_EQ(page->listView()->dataOfSection(0)->listData()->getItemsCount(), 0u) << "the empty row follows";
    advance(3);
}

TEST_F(HomeEducationPagesTest, APublishedTaskAndAPullReloadFromPageOne)
{
    auto page = openList();
    os::Environment::current().notificationCenter().post(HomeEducationViewController::kPublishedNotify);
    settle();
    ASSERT_EQ(service().sent(kListPath).size(), 2u);
    EXPECT_EQ(ScriptedService::field(service().sent(kListPath)[1], "pageno"), "1");

    page->headerRereshing();
    settle();
    EXPECT_EQ(service().sent(kListPath).size(), 3u);
}

TEST_F(HomeEducationPagesTest, ARowOpensTheTasksDetailAndNewOpensTheEditor)
{
    auto page = openList();
    service().reply(kInfoPath, R"({"result":true,"detailinfo":{"id":"7004","name":"准备冬季运动会方案"}})");
    page->listView()->didSelectRowAtIndexPath(*page->listView(), ui::IndexPath::forRow(1, 0));
    settle();
    advance(kAnimationSeconds);
    auto detail = std::dynamic_pointer_cast<HomeEducationDetailViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->item()->getString("id"), "7004");
    navigation()->popViewController(false);
    settle();

    page->onCreatNewTask();
    settle();
    advance(kAnimationSeconds);
    EXPECT_TRUE(std::dynamic_pointer_cast<EducationNewTaskViewController>(AppControllers::mostRecentController()));
}

// --- Task editor

TEST_F(HomeEducationPagesTest, TheEditorsRowsAndItsBlankForm)
{
    auto page = openEditor();
    EXPECT_EQ(page->title(), "任务");
    EXPECT_EQ(rowKeys(*page),
        (std::vector<std::string> { "name", "content", "-", "coursewareTitle", "dueDateStr", "taskUserTitle" }));
    auto rows = page->listView()->dataOfSection(0)->listData();
    EXPECT_EQ(DataItemFormData::cellType(*rows->getItem(0)), 21);
    EXPECT_EQ(DataItemFormData::inputMaxCnWordsCount(*rows->getItem(0)), 50);
    EXPECT_EQ(DataItemFormData::inputMaxCnWordsCount(*rows->getItem(1)), 2000);
    EXPECT_EQ(DataItemFormData::cellTitle(*rows->getItem(3)), "共育材料");
    EXPECT_EQ(DataItemFormData::cellType(*rows->getItem(4)), 22);
    EXPECT_EQ(DataItemFormData::cellTitle(*rows->getItem(5)), "发送范围");
    EXPECT_EQ(page->bottomBtn()->currentTitle(), "发布");
    EXPECT_EQ(page->bottomBtn()->backgroundColor(), ui::Color::hex(0xcccccc));
}

TEST_F(HomeEducationPagesTest, PublishingNeedsANameAndAText)
{
    auto page = openEditor();
    struct Case {
        std::string name;
        std::string content;
        std::string tip;
        bool green;
    };
    const Case cases[] = {
        { "", "", "请填写标题", false },
        { "   ", "", "请填写标题", false }, // blanks only count as empty
        { "", "每天读书", "请填写标题", true },
        { "阅读打卡", "", "请填写内容", true }, // the green button still checks
        { "阅读打卡", "  \n ", "请填写内容", true },
    };
    for (const auto& c : cases) {
        type(*page, "name", c.name);
        type(*page, "content", c.content);
        EXPECT_EQ(page->bottomBtn()->backgroundColor(), ui::Color::hex(c.green ? 0x00d186 : 0xcccccc)) << c.name;
        ui::testing::tap(*page->bottomBtn());
        settle();
        EXPECT_EQ(testing_support::shownTip(), c.tip) << c.name << "/" << c.content;
        EXPECT_FALSE(UIConfirmView::currentConfirm()) << "nothing is asked";
        advance(3);
    }
    EXPECT_TRUE(service().sent(kSavePath).empty());
}

TEST_F(HomeEducationPagesTest, AFailedSaveKeepsTheDraftAndASuccessReturnsToTheList)
{
    service().reply(kListPath, kTaskRows);
    auto list = open<HomeEducationViewController>(true);
    settle();
    list->onCreatNewTask();
    settle();
    advance(kAnimationSeconds);
    auto page = std::dynamic_pointer_cast<EducationNewTaskViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(page);
    type(*page, "name", " 亲子阅读打卡 ");
    type(*page, "content", "每天陪孩子读绘本二十分钟");

    // Cancelling the question sends nothing.
    ui::testing::tap(*page->bottomBtn());
    settle();
    confirm("确定发布吗？", false);
    EXPECT_TRUE(service().sent(kSavePath).empty());

    service().reply(kSavePath, R"({"result":false,"message":"发布失败，请稍后再试"})");
    int published = 0;
    auto token = os::Environment::current().notificationCenter().addObserver(
        HomeEducationViewController::kPublishedNotify, nullptr, [&](const os::Notification&) { ++published; });
    ui::testing::tap(*page->bottomBtn());
    settle();
    confirm("确定发布吗？", true);
    settle();
    auto saves = service().sent(kSavePath);
    ASSERT_EQ(saves.size(), 1u);
    std::vector<ScriptedService::Field> wanted {
        { "classId", "301" },
        { "name", "亲子阅读打卡" },
        { "content", "每天陪孩子读绘本二十分钟" },
        { "taskUserId", "" },
        { "dueDateStr", "" },
        { "coursewareId", "" },
    };
    for (const auto& [key, value] : wanted)
        EXPECT_EQ(ScriptedService::field(saves[0], key), value) << key << " is sent, empty or not";
    EXPECT_EQ(testing_support::shownTip(), "发布失败，请稍后再试");
    EXPECT_EQ(published, 0);
    EXPECT_EQ(AppControllers::mostRecentController(), page) << "the editor stays";
    EXPECT_EQ(page->formData()->getFormValue("name"), "亲子阅读打卡");
    EXPECT_EQ(page->formData()->getFormValue("content"), "每天陪孩子读绘本二十分钟");

    service().unscript(kSavePath);
    service().reply(kSavePath, R"({"result":true,"message":"发布成功","detailinfo":{"id":"90001"}})");
    ui::testing::tap(*page->bottomBtn());
    settle();
    confirm("确定发布吗？", true);
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(testing_support::shownTip(), "发布成功");
    EXPECT_EQ(published, 1);
    EXPECT_EQ(AppControllers::mostRecentController(), list) << "back to the task list";
    EXPECT_EQ(service().sent(kListPath).size(), 2u) << "which starts again at page 1";
    advance(3);
}

TEST_F(HomeEducationPagesTest, ASecondPublishBeforeTheReplyAsksNothing)
{
    auto page = openEditor();
    type(*page, "name", "周末整理书包");
    type(*page, "content", "陪孩子整理书包");
    ui::testing::tap(*page->bottomBtn());
    settle();
    confirm("确定发布吗？", true);
    ASSERT_TRUE(page->isSaving());
    ui::testing::tap(*page->bottomBtn());
    settle();
    EXPECT_FALSE(UIConfirmView::currentConfirm()) << "no second question while the first save runs";
    EXPECT_EQ(service().sent(kSavePath).size(), 1u);
    ASSERT_TRUE(service().answerLatest(kSavePath, DataResult::fromJSONString(R"({"result":false,"message":"超时"})")));
    settle();
    EXPECT_FALSE(page->isSaving()) << "the teacher may try again";
    advance(3);
}

TEST_F(HomeEducationPagesTest, TheRangePickerTakesTheLastRepliesCandidates)
{
    auto page = openEditor();
    service().reply(kSenderPath, R"({"result":true,"items":[
        {"userId":"0","nickName":"一年级(1)班全体家长"},{"userId":"10011","nickName":"孙丽娜"}]})");
    auto rangeRow = ui::IndexPath::forRow(5, 0);
    page->listView()->didSelectRowAtIndexPath(*page->listView(), rangeRow);
    settle();
    ASSERT_EQ(service().sent(kSenderPath).size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent(kSenderPath)[0], "classId"), "301");
    ASSERT_TRUE(page->namePickView());
    ASSERT_TRUE(page->pickView());
    EXPECT_EQ(page->pickView()->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(page->pickView()->titleForRow(0, 0), "请选择");
    EXPECT_EQ(page->pickView()->selectedRowInComponent(0), 0);

    page->didSelectRow(*page->pickView(), 2, 0);
    EXPECT_FALSE(page->namePickView()) << "a choice closes the picker";
    EXPECT_EQ(page->formData()->getFormValue("taskUserTitle"), "孙丽娜");
    EXPECT_EQ(page->formData()->getFormValue("taskUserId"), "10011");

    // A failed second reply: "请选择" alone, which keeps the range chosen before.
    service().unscript(kSenderPath);
    service().reply(kSenderPath, R"({"result":false,"message":"获取发送范围失败"})");
    page->listView()->didSelectRowAtIndexPath(*page->listView(), rangeRow);
    settle();
    EXPECT_EQ(testing_support::shownTip(), "获取发送范围失败");
    ASSERT_TRUE(page->pickView());
    EXPECT_EQ(page->pickView()->numberOfRowsInComponent(0), 1);
    page->didSelectRow(*page->pickView(), 0, 0);
    EXPECT_TRUE(page->namePickView()) << "请选择 is not a choice";
    EXPECT_EQ(page->formData()->getFormValue("taskUserId"), "10011");

    // A tap on the dimmed part closes the picker without a choice.
    ui::testing::tapAt(*window(), { 100, 100 });
    EXPECT_FALSE(page->namePickView());
    advance(3);
}

TEST_F(HomeEducationPagesTest, ASharedCoursewareReturnsToTheOpenEditorWithItsValuesKept)
{
    EducationNewTaskViewController::installAsShareTarget();
    auto page = openEditor();
    type(*page, "name", "认识冬天的树");
    // The courseware row opens the courseware search page.
    page->listView()->didSelectRowAtIndexPath(*page->listView(), ui::IndexPath::forRow(3, 0));
    settle();
    advance(kAnimationSeconds);
    ASSERT_TRUE(std::dynamic_pointer_cast<SearchReaultViewController>(AppControllers::mostRecentController()));

    auto courseware = DataItem::fromDictionary({ { "id", "6001" }, { "title", "冬天的树" } });
    auto shareAsTask = [&] {
        ASSERT_TRUE(ContentShareUtil::shareDataShowShareORV(shownPage(), courseware, true));
        advance(kAnimationSeconds);
        auto title = ui::testing::find(*window(), "家园共育");
        ASSERT_TRUE(title);
        ui::View* entry = title.get();
        while (entry && entry->className() != "ShareGridCell")
            entry = entry->superview();
        ASSERT_TRUE(entry);
        ASSERT_TRUE(ui::testing::tap(*entry));
        settle();
        advance(kAnimationSeconds);
    };
    shareAsTask();
    EXPECT_EQ(AppControllers::mostRecentController(), page) << "back to the same editor";
    EXPECT_EQ(page->formData()->getFormValue("coursewareTitle"), "冬天的树");
    EXPECT_EQ(page->formData()->getFormValue("coursewareId"), "6001");
    EXPECT_EQ(page->formData()->getFormValue("name"), "认识冬天的树");

    // With no editor open, the share opens one with the courseware.
    page->closeViewController(false);
    settle();
    shareAsTask();
    auto second = std::dynamic_pointer_cast<EducationNewTaskViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(second);
    EXPECT_NE(second, page);
    EXPECT_EQ(second->formData()->getFormValue("coursewareTitle"), "冬天的树");
}

TEST_F(HomeEducationPagesTest, BackFromTheEditorReturnsToTheTaskListPastCoursewarePages)
{
    service().reply(kListPath, kTaskRows);
    auto list = open<HomeEducationViewController>(true);
    list->onCreatNewTask();
    settle();
    advance(kAnimationSeconds);
    auto editor = std::dynamic_pointer_cast<EducationNewTaskViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(editor);
    auto search = BaseViewController::showBaseViewControllerWithNavBar<SearchReaultViewController>(shownPage());
    settle();
    advance(kAnimationSeconds);
    // The editor closes itself back to the list, closing the pages in between.
    editor->closeViewController(false);
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(navigation()->topViewController(), list);
}

// --- Task detail

TEST_F(HomeEducationPagesTest, AHomeSchoolTasksDetailShowsItsFigures)
{
    service().reply(kInfoPath, R"({"result":true,"detailinfo":{"id":"7005","name":"亲子阅读打卡",
        "taskContent":"每天陪孩子读绘本二十分钟。","doneCount":"12","undoneCount":"3","doneRate":"80"}})");
    auto page = openWith([] {
        return HomeEducationDetailViewController::openHomeEducationDetail(
            shownPage(), DataItem::fromDictionary({ { "id", "7005" }, { "type", 1 }, { "name", "亲子阅读打卡" } }));
    });
    settle();
    EXPECT_EQ(page->title(), "家园共育");
    auto sent = service().sent(kInfoPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "id"), "7005");
    EXPECT_EQ(ScriptedService::field(sent[0], "type"), "1");
    ASSERT_TRUE(page->listView());
    ASSERT_TRUE(page->topView());
    EXPECT_EQ(page->topView()->title()->text(), "亲子阅读打卡");
    EXPECT_EQ(page->topView()->content()->text(), "每天陪孩子读绘本二十分钟。");

    auto& list = *page->listView();
    ASSERT_EQ(list.dataOfSectionCount(), 2);
    EXPECT_EQ(list.numberOfRowsInSection(0), 0) << "an empty first section";
    EXPECT_EQ(DataItemFormData::cellType(*list.dataOfIndexPath(ui::IndexPath::forRow(0, 1))), 2);
    auto done = cellAt<FinishedorUnfinishedCell>(list, 1, 0);
    auto undone = cellAt<FinishedorUnfinishedCell>(list, 1, 2);
    auto rate = cellAt<EducationRateCell>(list, 1, 4);
    ASSERT_TRUE(done && undone && rate);
    EXPECT_EQ(done->titleLabel()->text(), "已完成");
    EXPECT_EQ(done->valueLabel()->text(), "12人");
    EXPECT_EQ(undone->valueLabel()->text(), "3人");
    EXPECT_EQ(rate->titleLabel()->text(), "完成率");
    EXPECT_EQ(rate->valueLabel()->text(), "80%");
    EXPECT_TRUE(cellAt<ClearEmptyCell>(list, 1, 1));

    // The rate row does nothing; the count rows open their lists, also at 0.
    list.didSelectRowAtIndexPath(list, ui::IndexPath::forRow(4, 1));
    settle();
    EXPECT_EQ(AppControllers::mostRecentController(), page);
    service().reply(kUndonePath, R"({"result":true,"items":[]})");
    list.didSelectRowAtIndexPath(list, ui::IndexPath::forRow(2, 1));
    settle();
    advance(kAnimationSeconds);
    auto parents = std::dynamic_pointer_cast<EducationUnfinishedViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(parents);
    EXPECT_EQ(parents->type(), EducationUnfinishedViewController::kTypeUndone);
    EXPECT_EQ(parents->item()->getString("id"), "7005");
}

// A task name longer than the screen is one line that ends 10 points
// short of the screen's right edge, not a label running past it.
TEST_F(HomeEducationPagesTest, ALongTaskNameStaysOnTheScreen)
{
    const std::string name(60, 'W');
    service().reply(kInfoPath,
        R"({"result":true,"detailinfo":{"id":"7006","name":")" + name
            + R"(","taskContent":"读绘本。","doneCount":"1","undoneCount":"1","doneRate":"50"}})");
    auto page = openWith([&] {
        return HomeEducationDetailViewController::openHomeEducationDetail(
            shownPage(), DataItem::fromDictionary({ { "id", "7006" }, { "type", 1 }, { "name", name } }));
    });
    settle();
    ASSERT_TRUE(page->topView());
    const auto title = page->topView()->title()->frame();
    const double screen = page->view()->bounds().width();
    EXPECT_EQ(title.origin.x, 10);
    EXPECT_LE(title.maxX(), screen - 10);
    EXPECT_GT(title.width(), screen / 2) << "a long name takes the width it may";
}

TEST_F(HomeEducationPagesTest, AnOrdinaryTasksOwnerAndStatus)
{
    struct Case {
        std::string status;
        std::string text;
        ui::Color colour;
    };
    const Case cases[] = {
        { "1", "未接受", ui::Color::red() },
        { "2", "进行中", ui::Color::orange() },
        { "3", "已完成", ui::Color::hex(0x00d186) },
        { "7", "7", ui::Color::hex(0x666666) },
    };
    for (const auto& c : cases) {
        service().unscript(kInfoPath);
        service().reply(kInfoPath,
            R"({"result":true,"detailinfo":{"id":"7004","nickName":"3班孙丽娜",)"
            R"("taskContent":"列出项目和分组。","status":)"
                + c.status + "}}");
        auto page = openWith([] {
            return HomeEducationDetailViewController::openHomeEducationDetail(
                shownPage(), DataItem::fromDictionary({ { "id", "7004" }, { "type", 2 } }));
        });
        settle();
        EXPECT_EQ(page->title(), "普通任务");
        EXPECT_EQ(ScriptedService::field(service().sent(kInfoPath).back(), "type"), "2");
        ASSERT_TRUE(page->textHeader());
        EXPECT_FALSE(page->topView());
        auto owner = cellAt<EducationRateCell>(*page->listView(), 1, 0);
        auto status = cellAt<EducationRateCell>(*page->listView(), 1, 2);
        ASSERT_TRUE(owner && status);
        EXPECT_EQ(owner->titleLabel()->text(), "负责人");
        EXPECT_EQ(owner->valueLabel()->text(), "3班孙丽娜") << "a name starting with a digit stays as it is";
        EXPECT_EQ(status->titleLabel()->text(), "状  态");
        EXPECT_EQ(status->valueLabel()->text(), c.text);
        EXPECT_EQ(status->valueLabel()->textColor(), c.colour) << c.status;
        navigation()->popViewController(false);
        settle();
    }
}

TEST_F(HomeEducationPagesTest, AFailedDetailSaysWhyAndShowsThePageWithEmptyFigures)
{
    service().reply(kInfoPath, R"({"result":false,"message":"任务不存在"})");
    auto page = openWith([] {
        return HomeEducationDetailViewController::openHomeEducationDetail(
            shownPage(), DataItem::fromDictionary({ { "id", "7005" }, { "type", 1 } }));
    });
    settle();
    EXPECT_EQ(testing_support::shownTip(), "任务不存在");
    ASSERT_TRUE(page->listView());
    auto rows = page->listView()->dataOfSection(1)->listData();
    ASSERT_EQ(rows->getItemsCount(), 5u);
    EXPECT_EQ(DataItemFormData::cellValue(*rows->getItem(0)), "人");
    EXPECT_EQ(DataItemFormData::cellValue(*rows->getItem(2)), "人");
    EXPECT_EQ(DataItemFormData::cellValue(*rows->getItem(4)), "%");
    EXPECT_EQ(service().sent(kInfoPath).size(), 1u) << "read once";
    advance(3);
}

TEST_F(HomeEducationPagesTest, TheDetailListsCellsByType)
{
    auto section = SectionData::create();
    for (int type : { 1, 2, 3, 4, 0, 9 })
        section->listData()->addItem(DataItemFormData::itemWithCellTitle("x", type));
    EduacationCellSelector selector;
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i)
        names.push_back(selector.getCellClassForIndexPath(ui::IndexPath::forRow(i, 0), *section).name());
    EXPECT_EQ(names,
        (std::vector<std::string> { "ClearEmptyCell", "FinishedorUnfinishedCell", "FinishedorUnfinishedCell",
            "EducationRateCell", "ParentsEducationDetailListCell", "ParentsEducationDetailListCell" }));
}

TEST_F(HomeEducationPagesTest, ACompletionPostFoldsPastFourLinesAndAVideoSitsUnderTheHeading)
{
    auto list = ListView::create({ 0, 0, 375, 600 });
    auto section = list->addSectionWithDataCellClass(DataTableCell::cls<ParentsEducationDetailListCell>());
    section->setSectionStatus(SectionDataStatusLoaded);
    const double width = 375 - 40;
    std::string text;
    while (ParentsEducationDetailListCell::lineNumberOfContent(text, width) <= 4)
        text += "孩子每天都坚持读书，";
    auto longPost = DataItem::fromDictionary({ { "type", 1 }, { "content", text } });
    auto video = DataItem::fromDictionary({ { "type", 2 }, { "content", "" }, { "videoUrl", "" } });
    section->listData()->addItem(longPost);
    section->listData()->addItem(video);
    list->reloadData();

    const double h15 = StringLinesUtil::heightForLineNum(1, 15);
    const double one = ParentsEducationDetailListCell::heightOfStr("1", width);
    EXPECT_DOUBLE_EQ(ParentsEducationDetailListCell::heightForCell(*list, { 0, 0 }), h15 + 20 + 4 * one + 25);
    EXPECT_DOUBLE_EQ(ParentsEducationDetailListCell::heightForCell(*list, { 0, 1 }), h15 + 180);
    auto cell = cellAt<ParentsEducationDetailListCell>(*list, 0, 0);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->fullTextButton()->isHidden());
    cell->showFullContentAction();
    EXPECT_TRUE(longPost->getBool("showFullText"));
    EXPECT_DOUBLE_EQ(ParentsEducationDetailListCell::heightForCell(*list, { 0, 0 }),
        h15 + 20 + ParentsEducationDetailListCell::heightOfStr(text, width) + 10);
    auto videoCell = cellAt<ParentsEducationDetailListCell>(*list, 0, 1);
    ASSERT_TRUE(videoCell);
    EXPECT_FALSE(videoCell->videoView()->isHidden());
    EXPECT_DOUBLE_EQ(videoCell->videoView()->frame().y(), h15 + 20);
}

// --- Done and undone parents

TEST_F(HomeEducationPagesTest, TheUndoneListPushesAgainWithItsButtonOverTheList)
{
    service().reply(kUndonePath, R"({"result":true,"totalcount":40,"items":[
        {"userId":"20002","nickName":"张子涵爸爸","headImgUrl":""},
        {"userId":"20005","nickName":"陈浩然爸爸","headImgUrl":""}]})");
    auto detail = DataItem::fromDictionary(
        { { "id", "7005" }, { "name", "亲子阅读打卡" }, { "doneCount", "2" }, { "undoneCount", "4" } });
    auto page = openWith(
        [&] { return EducationUnfinishedViewController::openEducationFinishedOrUnfinished(shownPage(), detail, 3); });
    settle();
    EXPECT_EQ(page->title(), "亲子阅读打卡");
    EXPECT_EQ(page->summaryLabel()->text(), "未完成4人") << "the count is the detail's, not the rows'";
    ASSERT_EQ(service().sent(kUndonePath).size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent(kUndonePath)[0], "id"), "7005");
    EXPECT_EQ(ScriptedService::field(service().sent(kUndonePath)[0], "pageno"), "<none>");
    auto cell = cellAt<EducationUnfinishedCell>(*page->listView(), 0, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel()->text(), "张子涵爸爸");
    EXPECT_FALSE(page->listView()->dataOfSection(0)->hasNextPage()) << "the whole list came at once";

    ASSERT_TRUE(page->bottomBtn());
    EXPECT_EQ(page->bottomBtn()->currentTitle(), "再次推送");
    EXPECT_EQ(page->bottomBtn()->frame().maxY(), page->listView()->frame().maxY());
    EXPECT_EQ(page->listView()->contentInset().bottom, 0) << "the button lies over the list's last 49 points";

    service().reply(kRepushPath, R"({"result":true,"message":"推送成功"})");
    for (int i = 0; i < 2; ++i) {
        ui::testing::tap(*page->bottomBtn());
        settle();
        confirm("确认再次推送吗？", true);
        settle();
        EXPECT_EQ(testing_support::shownTip(), "推送成功");
    }
    EXPECT_EQ(service().sent(kRepushPath).size(), 2u) << "two pushes, two requests";
    EXPECT_EQ(service().sent(kUndonePath).size(), 1u) << "the list is not reloaded";

    // A push confirmed again while one is on its way would be counted twice.
    service().unscript(kRepushPath);
    for (int i = 0; i < 2; ++i) {
        ui::testing::tap(*page->bottomBtn());
        settle();
        confirm("确认再次推送吗？", true);
        settle();
    }
    EXPECT_EQ(service().sent(kRepushPath).size(), 3u);
    ASSERT_TRUE(
        service().answerLatest(kRepushPath, DataResult::fromJSONString(R"({"result":true,"message":"推送成功"})")));
    settle();
    ui::testing::tap(*page->bottomBtn());
    settle();
    confirm("确认再次推送吗？", true);
    settle();
    EXPECT_EQ(service().sent(kRepushPath).size(), 4u) << "answered, the next push goes out";
    advance(3);
}

TEST_F(HomeEducationPagesTest, TheDoneListShowsPostsReadOnlyWithoutPraiseOrComments)
{
    service().reply(kDonePath, R"({"result":true,"items":[
        {"id":"p1","userId":"20001","nickName":"李小雨妈妈","type":1,"content":"读完了《好饿的毛毛虫》。","pic":[],
         "praises":[{"userId":"10002","nickName":"王老师"}],"comments":[{"id":"c1","content":"真棒"}]}]})");
    auto detail = DataItem::fromDictionary({ { "id", "7005" }, { "name", "亲子阅读打卡" } });
    auto page = openWith(
        [&] { return EducationUnfinishedViewController::openEducationFinishedOrUnfinished(shownPage(), detail, 2); });
    settle();
    EXPECT_EQ(page->summaryLabel()->text(), "已完成人") << "no count in the detail: an empty count";
    EXPECT_FALSE(page->bottomBtn()) << "no 再次推送 on the done list";
    auto post = page->listView()->dataOfSection(0)->listData()->getItem(0);
    ASSERT_TRUE(post);
    EXPECT_FALSE(post->hasKey("praises"));
    EXPECT_FALSE(post->hasKey("comments"));
    EXPECT_TRUE(post->getBool("readOnly"));
    EXPECT_TRUE(cellAt<CircleMessageCell>(*page->listView(), 0, 0));
}

} // namespace

namespace home_education_more {

using testing_support::ScriptedService;

class HomeEducationEditorEdgesTest : public testing_support::PageTest {
protected:
    HomeEducationEditorEdgesTest()
    {
        signIn(testing_support::demo::kTeacherWangPhone);
        UserInfo::setClassId("301");
        service().reply("classgroup/saveTask", R"({"result":false,"message":"稍后再试"})");
    }
    void publish(EducationNewTaskViewController& page)
    {
        page.formData()->setString(std::string("冬天的树"), "name");
        page.formData()->setString(std::string("找三种冬天的树"), "content");
        ui::testing::tap(*page.bottomBtn());
        settle();
        auto dialog = UIConfirmView::currentConfirm();
        ASSERT_TRUE(dialog);
        dialog->clickedButtonAtIndex(0);
        settle();
    }
};

TEST_F(HomeEducationEditorEdgesTest, TouchingTheDueTimeOnceSendsTheCurrentTime)
{
    auto page = open<EducationNewTaskViewController>(true);
    settle();
    auto& list = *page->listView();
    list.layoutIfNeeded();
    auto cell = list.cellForRowAtIndexPath(ui::IndexPath::forRow(4, 0));
    ASSERT_TRUE(cell);
    auto input = ui::testing::find<ui::TextField>(*cell);
    ASSERT_TRUE(input);
    EXPECT_EQ(page->formData()->getFormValue("dueDateStr"), "") << "empty until touched";
    ASSERT_TRUE(input->becomeFirstResponder());
    input->resignFirstResponder();
    const std::string due = page->formData()->getFormValue("dueDateStr");
    ASSERT_EQ(due.size(), std::string("yyyy-MM-dd HH:mm").size()) << due;
    EXPECT_EQ(due[4], '-');
    EXPECT_EQ(due[10], ' ');
    EXPECT_EQ(due[13], ':');
    publish(*page);
    ASSERT_EQ(service().sent("classgroup/saveTask").size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent("classgroup/saveTask")[0], "dueDateStr"), due);
    advance(3);
}

TEST_F(HomeEducationEditorEdgesTest, TheOtherEditionHasNoCoursewareRowAndSendsNoCourseware)
{
    AppSettings::current().APP_PRODUCT_NAME = "quillmere-parent";
    ASSERT_FALSE(UserInfo::isProviderApp());
    auto page = open<EducationNewTaskViewController>(true);
    settle();
    auto rows = page->listView()->dataOfSection(0)->listData();
    for (std::size_t i = 0; i < rows->getItemsCount(); ++i)
        EXPECT_NE(DataItemFormData::formKey(*rows->getItem(i)), "coursewareTitle");
    page->formData()->setString(std::string("6001"), "coursewareId");
    publish(*page);
    ASSERT_EQ(service().sent("classgroup/saveTask").size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent("classgroup/saveTask")[0], "coursewareId"), "");
    advance(3);
}

} // namespace home_education_more
