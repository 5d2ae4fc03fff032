// The class teacher's attendance board: grouping by status, moving selected
// children, what a submission sends, the count strip and its timer.

#include "teacher/pages/index/morningcheck/classteacher/ClassTeacherCheckViewController.h"
#include "teacher/pages/index/morningcheck/classteacher/MorningCheckStatusViewController.h"
#include "teacher/pages/index/morningcheck/classteacher/TeacherCheckCell.h"
#include "teacher/pages/index/morningcheck/classteacher/TeacherCheckDetailViewController.h"
#include "teacher/pages/index/morningcheck/classteacher/gridView/CheckGridView.h"
#include "teacher/pages/index/morningcheck/classteacher/gridView/TeacherCheckGridCell.h"
#include "teacher/pages/index/morningcheck/classteacher/gridView/TeacherCheckGridView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/view/TwoTitleView.h"

#include "support/PageTest.h"
#include "support/ScreenTurns.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

// Named: the class status lists' test in this folder has a `field` of its own.
namespace teacher_check_board_test {

using testing_support::ScriptedService;
constexpr auto field = &ScriptedService::field;
constexpr const char* kInfo = "mornexamina/getMornExaminaInfo";
constexpr const char* kAdviser = "mornexamina/updateMornByAdviser";

std::string child(const std::string& id, const std::string& name, const std::string& status)
{
    return R"({"studentId":")" + id + R"(","studentName":")" + name + R"(","status":)" + status + "}";
}

std::string info(const std::string& items, const std::string& counts)
{
    return R"({"result":true,"detailinfo":{"dataStr":"2026-12-14","weekDay":"星期一","list":[)" + counts
        + R"(]},"items":[)" + items + "]}";
}

// Eight children, one of each code 0 to 7.
std::string eightChildren()
{
    std::string items;
    const char* names[] = { "李小雨", "张子墨", "刘欣怡", "陈浩然", "杨梓涵", "黄一诺", "周子轩", "吴雨桐" };
    for (int code = 0; code < 8; ++code)
        items += (code ? "," : "") + child(std::to_string(5001 + code), names[code], std::to_string(code));
    return items;
}

class TeacherCheckBoardTest : public testing_support::PageTest {
protected:
    TeacherCheckBoardTest() { signIn(testing_support::demo::kTeacherWangPhone); }

    std::shared_ptr<TeacherCheckDetailViewController> openBoard()
    {
        auto page = openWith([] {
            return TeacherCheckDetailViewController::openTeacherCheckDetailViewController(
                shownPage(), "301", "一年级(1)班", "2001");
        });
        settle();
        return page;
    }
    static std::vector<std::string> ids(const DataItemArrayPtr& group)
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; group && i < group->size(); ++i)
            out.push_back(group->getItem(i)->getString("studentId"));
        return out;
    }
    // The ids a submitted key holds.
    static std::vector<std::int64_t> numbers(const DataItemArrayPtr& list)
    {
        std::vector<std::int64_t> out;
        for (std::size_t i = 0; list && i < list->size(); ++i)
            out.push_back(std::get<std::int64_t>(list->getObject(i).variant()));
        return out;
    }
    static void select(TeacherCheckDetailViewController& page, int group, std::size_t index)
    {
        DataItemFormData::setChecked(*page.itemArray(group)->getItem(index), true);
    }
    void confirmSubmit()
    {
        auto confirm = UIConfirmView::currentConfirm();
        ASSERT_TRUE(confirm);
        EXPECT_EQ(confirm->message(), "确认提交考勤结果吗？");
        confirm->clickedButtonAtIndex(0);
        settle();
    }
};

TEST_F(TeacherCheckBoardTest, GroupsChildrenByStatusAndShowsTheCounts)
{
    service().reply(kInfo,
        info(eightChildren(),
            R"({"status":"劝回","content":"1人"},{"status":"健康","content":"1人"},)"
            R"({"status":"迟到","content":"9人"})"));
    auto page = openBoard();
    EXPECT_EQ(field(service().sent(kInfo).at(0), "classId"), "301");
    EXPECT_EQ(page->twoTitle()->mainTitle(), "晨检概况");
    EXPECT_EQ(page->twoTitle()->subTitle(), "2026-12-14 星期一");
    const std::vector<std::vector<std::string>> expected
        = { { "5001" }, { "5002" }, { "5003" }, { "5004" }, { "5005" }, { "5006", "5007", "5008" } };
    for (int g = 0; g < 6; ++g)
        EXPECT_EQ(ids(page->itemArray(g)), expected[std::size_t(g)]) << g;
    // Labels no reply has counted show "--".
    EXPECT_EQ(page->stripLabel()->text(), "劝回:1人, 给药:--, 未到:--, 观察:--, 请假:-- ,健康:1人");

    auto& list = *page->listView();
    ASSERT_EQ(list.dataOfSectionCount(), 6);
    list.layoutIfNeeded();
    auto rows = ui::testing::findAll<TeacherCheckCell>(list);
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(ui::testing::find<ui::Label>(list, "未到"));
    EXPECT_DOUBLE_EQ(
        TeacherCheckCell::heightForCell(list, { 5, 0 }), 30 + TeacherCheckGridView::heightForData(page->itemArray(5)));
}

TEST_F(TeacherCheckBoardTest, GridHeightsAndCellSizes)
{
    auto list = [](int n) {
        auto children = DataItemArray::create();
        for (int i = 0; i < n; ++i)
            children->addObject(DataItem::fromDictionary({ { "studentId", std::to_string(i) } }));
        return children;
    };
    const ui::Size cell = TeacherCheckGridCell::sizeForCell();
    EXPECT_DOUBLE_EQ(cell.width, (ui::Screen::kWidth - 50) / 4);
    EXPECT_DOUBLE_EQ(cell.height, cell.width / 2);
    EXPECT_DOUBLE_EQ(TeacherCheckGridView::heightForData(list(0)), 10);
    EXPECT_DOUBLE_EQ(TeacherCheckGridView::heightForData(DataItemArrayPtr {}), 10);
    EXPECT_DOUBLE_EQ(TeacherCheckGridView::heightForData(list(4)), cell.height + 20);
    EXPECT_DOUBLE_EQ(TeacherCheckGridView::heightForData(list(5)), 2 * cell.height + 30);
}

TEST_F(TeacherCheckBoardTest, MovedChildrenAreSentUnderTheirNewStatusOnly)
{
    service().reply(kInfo, info(eightChildren(), ""));
    service().reply(kAdviser, R"({"result":false,"hasError":true,"message":"已过考勤时间"})");
    auto page = openBoard();
    // Nobody selected: the picker changes nothing and nothing is sent.
    page->onStatusPicked(5);
    page->onClick();
    EXPECT_EQ(testing_support::shownTip(), "没有需要提交的数据");
    EXPECT_FALSE(UIConfirmView::currentConfirm());

    select(*page, 0, 0); // 5001 not arrived -> healthy
    page->onStatusPicked(5);
    EXPECT_TRUE(page->itemArray(0)->isEmpty());
    EXPECT_EQ(ids(page->itemArray(1)), (std::vector<std::string> { "5002", "5001" }));
    EXPECT_FALSE(DataItemFormData::checked(*page->itemArray(1)->getItem(1)));

    select(*page, 5, 2); // 5008 (code 7) leave -> back, then back to leave: unchanged
    page->onStatusPicked(0);
    EXPECT_EQ(ids(page->itemArray(4)), (std::vector<std::string> { "5005", "5008" }));
    select(*page, 4, 1);
    page->onStatusPicked(4);

    select(*page, 2, 0); // 5003 dose -> leave
    select(*page, 3, 0); // 5004 observe -> leave
    page->onStatusPicked(4);
    EXPECT_EQ(ids(page->itemArray(5)), (std::vector<std::string> { "5006", "5007", "5008", "5003", "5004" }));

    page->onClick();
    confirmSubmit();
    auto sent = service().sent(kAdviser);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "classId"), "301");
    EXPECT_EQ(field(sent[0], "schoolId"), "2001");
    auto moves = DataItem::fromJSONString(field(sent[0], "operTypes"));
    EXPECT_EQ(moves->allKeys(), (std::vector<std::string> { "health", "leave" }));
    EXPECT_EQ(numbers(moves->getDataItemArray("health")), (std::vector<std::int64_t> { 5001 }));
    EXPECT_EQ(numbers(moves->getDataItemArray("leave")), (std::vector<std::int64_t> { 5003, 5004 }));
    // Whatever the reply, the board says it and loads again.
    EXPECT_EQ(testing_support::shownTip(), "已过考勤时间");
    EXPECT_EQ(service().sent(kInfo).size(), 2u);
    advance(3);
}

TEST_F(TeacherCheckBoardTest, KeysFollowTheFixedOrderAndAReloadIsTheNewBaseline)
{
    service().reply(kInfo, info(eightChildren(), ""));
    service().reply(kAdviser, R"({"result":true,"message":"提交成功"})");
    auto page = openBoard();
    select(*page, 1, 0); // healthy -> not arrived
    page->onStatusPicked(2);
    select(*page, 5, 0); // leave -> observe
    page->onStatusPicked(3);
    select(*page, 4, 0); // back -> dose
    page->onStatusPicked(1);
    select(*page, 2, 0); // dose (5003) -> back
    page->onStatusPicked(0);
    auto moved = page->movedChildren();
    EXPECT_EQ(moved->allKeys(), (std::vector<std::string> { "nocome", "dose", "watch", "back" }));
    const std::string json = moved->toJSONString();
    std::size_t last = 0;
    for (const char* key : { "\"nocome\"", "\"dose\"", "\"watch\"", "\"back\"" }) {
        auto at = json.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GE(at, last) << key;
        last = at;
    }
    page->onClick();
    confirmSubmit();
    EXPECT_EQ(testing_support::shownTip(), "提交成功");

    // The service's new state is the baseline: nothing is sent twice.
    service().unscript(kInfo);
    service().reply(kInfo, info(child("5001", "李小雨", "2"), ""));
    page->loadMorningCheckData();
    settle();
    EXPECT_EQ(ids(page->itemArray(2)), (std::vector<std::string> { "5001" }));
    page->onClick();
    EXPECT_EQ(testing_support::shownTip(), "没有需要提交的数据");
    advance(3);
}

TEST_F(TeacherCheckBoardTest, IdsThatAreNotNumbersAreLeftOut)
{
    service().reply(kInfo,
        info(child("5001", "李小雨", "0") + "," + child("x-7", "无名", "0") + ","
                + child("9007199254740993", "大号", "0"),
            ""));
    auto page = openBoard();
    for (std::size_t i = 0; i < 3; ++i)
        select(*page, 0, i);
    page->onStatusPicked(5);
    auto moved = page->movedChildren();
    EXPECT_EQ(numbers(moved->getDataItemArray("health")), (std::vector<std::int64_t> { 5001, 9007199254740993 }));
}

TEST_F(TeacherCheckBoardTest, AFailedLoadChangesNothing)
{
    service().reply(kInfo, R"({"result":false,"hasError":true,"message":"网络不给力"})");
    auto page = openBoard();
    auto section = page->listView()->dataOfSection(0);
    ASSERT_TRUE(section);
    // The first failure leaves the loading row and the strip's first text; no tip.
    EXPECT_EQ(section->sectionStatus(), SectionDataStatusLoading);
    EXPECT_EQ(page->stripLabel()->text(), "劝回:--人, 给药:--人, 未到:--人, 观察:--人, 请假:--人,健康:--人");
    EXPECT_EQ(testing_support::shownTip(), "");

    service().unscript(kInfo);
    service().reply(kInfo, info(eightChildren(), ""));
    page->loadMorningCheckData();
    settle();
    EXPECT_EQ(page->listView()->dataOfSectionCount(), 6);

    // A later failure keeps the board as it was.
    service().unscript(kInfo);
    service().reply(kInfo, R"({"result":false,"hasError":true,"message":"网络不给力"})");
    page->loadMorningCheckData();
    settle();
    EXPECT_EQ(page->listView()->dataOfSectionCount(), 6);
}

TEST_F(TeacherCheckBoardTest, TheStripScrollsLeftAndReentersFromTheRight)
{
    service().reply(kInfo, info(eightChildren(), ""));
    auto page = openBoard();
    EXPECT_TRUE(page->stripRunning());
    const double start = page->stripLabel()->frame().origin.x;
    const auto turns = testing_support::ScreenTurns::idle(loop(), clock(), 1.0);
    EXPECT_NEAR(page->stripLabel()->frame().origin.x, start - 20, 1.0);
    // It moves at the screen's pace, not a step every hundredth of a second,
    // and redraws only itself.
    EXPECT_LE(turns.wakeUps, 26);
    EXPECT_EQ(turns.wholeFrames, 0);
    EXPECT_EQ(turns.wholeAsks(), 0);
    const double width = page->stripLabel()->frame().size.width;
    advance((width + 12) / 20 + 0.5);
    EXPECT_GT(page->stripLabel()->frame().origin.x, page->view()->bounds().size.width - 30);

    page->OnClassDetail();
    settle();
    advance(kAnimationSeconds);
    auto lists = std::dynamic_pointer_cast<MorningCheckStatusViewController>(navigation()->topViewController());
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->classId(), "301");
    EXPECT_EQ(lists->classNameText(), "一年级(1)班");
    navigation()->popViewController(false);
    settle();
    EXPECT_EQ(page->num(), 0);

    std::weak_ptr<TeacherCheckDetailViewController> gone = page;
    page->closeViewController(false);
    EXPECT_FALSE(page->stripRunning());
    page.reset();
    settle();
    advance(1);
    EXPECT_TRUE(gone.expired());
}

TEST_F(TeacherCheckBoardTest, ThePickerOpensTheBoardOfTheChosenClass)
{
    useStandin();
    signIn(testing_support::demo::kTeacherWangPhone);
    auto picker = open<ClassTeacherCheckViewController>(true);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->twoTitle()->mainTitle(), "晨检概况");
    EXPECT_EQ(picker->twoTitle()->subTitle(), ClassTeacherCheckViewController::createTime());
    EXPECT_EQ(picker->maxLevel(), 2);
    ASSERT_TRUE(waitFor([&] { return picker->classItems() && picker->classItems()->size() > 0; }));
    picker->selectItem(picker->classItems()->getItem(0));
    settle();
    advance(kAnimationSeconds);
    auto board = std::dynamic_pointer_cast<TeacherCheckDetailViewController>(navigation()->topViewController());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->classId(), "301");
    EXPECT_EQ(board->schoolId(), "2001");
    EXPECT_EQ(board->classNameText(), "一年级(1)班");
    ASSERT_TRUE(
        waitFor([&] { return board->listView()->dataOfSectionCount() == 1 && board->itemArray(0)->size() == 5; }));
}

} // namespace teacher_check_board_test
