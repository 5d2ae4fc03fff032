// The meal check: one tab a meal loaded when first shown, the children's
// selection from their meal flags, and the chain of meal requests.

#include "teacher/pages/index/bill/BillViewController.h"
#include "teacher/pages/index/bill/BillListCell.h"
#include "teacher/pages/index/bill/EatBillViewController.h"
#include "teacher/pages/index/morningcheck/classteacher/gridView/TeacherCheckGridCell.h"
#include "teacher/pages/index/morningcheck/classteacher/gridView/TeacherCheckGridView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/view/TabSliderView.h"
#include "shared/view/TwoTitleView.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

using testing_support::ScriptedService;
constexpr auto field = &ScriptedService::field;
constexpr const char* kInfo = "mornexamina/getMornExaminaInfo";
constexpr const char* kFood = "mornexamina/updateFoodTag";

// Four children: 5001 and 5002 had breakfast, 5003 had lunch, nobody had the afternoon snack.
std::string classReply()
{
    return R"({"result":true,"detailinfo":{"dataStr":"2026-12-14"},"items":[)"
           R"({"studentId":"5001","studentName":"李小雨","breakfastTag":true,"lunchTag":false,"dinnerTag":false},)"
           R"({"studentId":"5002","studentName":"张子墨","breakfastTag":true,"lunchTag":false,"dinnerTag":false},)"
           R"({"studentId":"5003","studentName":"刘欣怡","breakfastTag":false,"lunchTag":true,"dinnerTag":false},)"
           R"({"studentId":"5004","studentName":"陈浩然","breakfastTag":false,"lunchTag":false,"dinnerTag":false}]})";
}

class BillViewControllerTest : public testing_support::PageTest {
protected:
    BillViewControllerTest() { signIn(testing_support::demo::kTeacherWangPhone); }

    std::shared_ptr<BillViewController> openMeals()
    {
        service().reply(kInfo, classReply());
        auto page = openWith([] { return BillViewController::openBillViewController(shownPage(), "301"); });
        settle();
        return page;
    }
    static DataItemPtr childOf(BillViewController& page, int meal, std::size_t index)
    {
        return page.childrenOf(meal)->getItem(index);
    }
    static void toggle(BillViewController& page, int meal, std::size_t index)
    {
        auto child = childOf(page, meal, index);
        DataItemFormData::setChecked(*child, !DataItemFormData::checked(*child));
    }
    void confirm()
    {
        ASSERT_TRUE(ui::testing::tap(*page->confirmButton()));
        auto dialog = UIConfirmView::currentConfirm();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->message(), "确定选择吗？");
        dialog->clickedButtonAtIndex(0);
        EXPECT_EQ(testing_support::shownTip(), "处理中，请稍候...");
    }
    std::shared_ptr<BillViewController> page;
};

TEST_F(BillViewControllerTest, EachMealLoadsWhenItsTabIsFirstShownAndSelectsFromTheFlags)
{
    page = openMeals();
    EXPECT_EQ(page->title(), "餐费账单");
    EXPECT_EQ(page->tabSliderView()->titleArr(), (std::vector<std::string> { "早点心", "午餐", "午点心" }));
    ASSERT_EQ(service().sent(kInfo).size(), 1u);
    EXPECT_EQ(field(service().sent(kInfo)[0], "classId"), "301");
    EXPECT_FALSE(page->listViewOf(1));
    ASSERT_TRUE(page->childrenOf(0));
    EXPECT_TRUE(DataItemFormData::checked(*childOf(*page, 0, 0)));
    EXPECT_FALSE(DataItemFormData::checked(*childOf(*page, 0, 2)));
    EXPECT_EQ(childOf(*page, 0, 0)->getInt("tag"), 1);

    // A tap on a child's button flips the selection and survives a redraw.
    auto& list = *page->listViewOf(0);
    list.layoutIfNeeded();
    auto cell = ui::testing::find<BillListCell>(list);
    ASSERT_TRUE(cell);
    cell->gridView()->layoutIfNeeded();
    auto tile = ui::testing::find<TeacherCheckGridCell>(*cell->gridView(),
        [](TeacherCheckGridCell& c) { return c.record() && c.record()->getString("studentId") == "5003"; });
    ASSERT_TRUE(tile);
    ASSERT_TRUE(ui::testing::tap(*tile->button()));
    EXPECT_TRUE(DataItemFormData::checked(*childOf(*page, 0, 2)));
    list.reloadData();
    list.layoutIfNeeded();
    advance(0.3);
    EXPECT_TRUE(DataItemFormData::checked(*childOf(*page, 0, 2)));

    page->tabSliderView(*page->tabSliderView(), 1);
    settle();
    EXPECT_EQ(service().sent(kInfo).size(), 2u);
    EXPECT_TRUE(page->listViewOf(0)->isHidden());
    EXPECT_TRUE(DataItemFormData::checked(*childOf(*page, 1, 2)));
    page->tabSliderView(*page->tabSliderView(), 0);
    settle();
    EXPECT_EQ(service().sent(kInfo).size(), 2u);
    EXPECT_TRUE(DataItemFormData::checked(*childOf(*page, 0, 2)));
}

TEST_F(BillViewControllerTest, OnlyChangedMealsAreSentWithTheirEatenAndNotEatenChildren)
{
    page = openMeals();
    ASSERT_TRUE(ui::testing::tap(*page->confirmButton()));
    EXPECT_EQ(testing_support::shownTip(), "没有需要提交的数据");
    EXPECT_FALSE(UIConfirmView::currentConfirm());

    toggle(*page, 0, 1); // 5002 did not have breakfast after all
    toggle(*page, 0, 3); // 5004 did
    toggle(*page, 0, 2); // 5003 on and off again: unchanged
    toggle(*page, 0, 2);
    service().reply(kFood, R"({"result":true,"message":"ok"})");
    confirm();
    settle();
    auto sent = service().sent(kFood);
    ASSERT_EQ(sent.size(), 1u); // only breakfast was ever shown
    EXPECT_EQ(field(sent[0], "classId"), "301");
    EXPECT_EQ(field(sent[0], "studentIds"), "5002");
    EXPECT_EQ(field(sent[0], "otherStudentIds"), "5004");
    EXPECT_EQ(field(sent[0], "tag"), "3");
    EXPECT_EQ(field(sent[0], "type"), "0");
    EXPECT_EQ(field(sent[0], "schoolId"), "2001");
    EXPECT_EQ(testing_support::shownTip(), "保存成功");
    EXPECT_EQ(page->originOf(0).at("5002"), 0);
    EXPECT_EQ(page->originOf(0).at("5004"), 1);

    // Right after a full save nothing has changed.
    ASSERT_TRUE(ui::testing::tap(*page->confirmButton()));
    EXPECT_EQ(testing_support::shownTip(), "没有需要提交的数据");
    advance(3);
}

TEST_F(BillViewControllerTest, AFailedMealDoesNotStopTheOthersAndIsOfferedAgain)
{
    page = openMeals();
    page->listViewIndex(1);
    page->listViewIndex(2);
    settle();
    toggle(*page, 1, 0); // lunch: 5001 had it
    toggle(*page, 2, 3); // snack: 5004 had it
    service().reply(kFood, R"({"result":false,"hasError":true,"message":"午餐已结算"})");
    confirm();
    settle();
    // Strictly one after another: the snack goes only once lunch has answered.
    ASSERT_EQ(service().sent(kFood).size(), 2u);
    EXPECT_EQ(field(service().sent(kFood)[0], "tag"), "4");
    EXPECT_EQ(field(service().sent(kFood)[0], "studentIds"), "");
    EXPECT_EQ(field(service().sent(kFood)[0], "otherStudentIds"), "5001");
    EXPECT_EQ(field(service().sent(kFood)[1], "tag"), "5");
    EXPECT_EQ(page->submitStep(), 3);
    EXPECT_EQ(testing_support::shownTip(), "午餐已结算");
    EXPECT_EQ(page->originOf(1).at("5001"), 0); // lunch's baseline stays

    service().unscript(kFood);
    service().reply(kFood, R"({"result":true})");
    confirm();
    settle();
    ASSERT_EQ(service().sent(kFood).size(), 4u);
    EXPECT_EQ(field(service().sent(kFood)[2], "tag"), "4");
    EXPECT_EQ(field(service().sent(kFood)[3], "tag"), "5");
    advance(3);
}

// A refused meal whose reply carries no message must not end the chain with
// "保存成功".
TEST_F(BillViewControllerTest, ARefusalWithoutAMessageIsNotReportedAsSaved)
{
    page = openMeals();
    toggle(*page, 0, 3); // breakfast: 5004 had it
    service().reply(kFood, R"({"result":false,"hasError":true})");
    confirm();
    settle();
    ASSERT_EQ(service().sent(kFood).size(), 1u);
    EXPECT_EQ(testing_support::shownTip(), "保存失败");
    EXPECT_EQ(page->originOf(0).at("5004"), 0);
    advance(3);
}

TEST_F(BillViewControllerTest, AClassTooBigForTheListGrowsItsRow)
{
    std::string items;
    for (int i = 0; i < 40; ++i)
        items += (i ? "," : "") + std::string(R"({"studentId":")") + std::to_string(6000 + i)
            + R"(","studentName":"孩子"})";
    service().reply(kInfo, R"({"result":true,"items":[)" + items + "]}");
    page = openWith([] { return BillViewController::openBillViewController(shownPage(), "301"); });
    settle();
    auto& list = *page->listViewOf(0);
    const double row = BillListCell::heightForCell(list, { 0, 0 });
    EXPECT_GT(row, list.frame().size.height);
    EXPECT_DOUBLE_EQ(row, TeacherCheckGridView::heightForData(page->childrenOf(0)));
    EXPECT_GT(list.contentSize().height, list.frame().size.height);
}

TEST_F(BillViewControllerTest, AFailedLoadIsLeftToTheListAndTheMealIsUnchanged)
{
    service().reply(kInfo, R"({"result":false,"hasError":true,"message":"班级信息有误"})");
    page = openWith([] { return BillViewController::openBillViewController(shownPage(), "301"); });
    settle();
    EXPECT_FALSE(page->childrenOf(0));
    EXPECT_FALSE(page->listViewOf(0)->dataOfSection(0)->isLoadDataOK());
    ASSERT_TRUE(ui::testing::tap(*page->confirmButton()));
    EXPECT_EQ(testing_support::shownTip(), "没有需要提交的数据");
    advance(3);
}

TEST_F(BillViewControllerTest, ThePickerOpensTheMealsOfTheChosenClass)
{
    useStandin();
    signIn(testing_support::demo::kTeacherWangPhone);
    auto picker = open<EatBillViewController>(true);
    EXPECT_EQ(picker->twoTitle()->mainTitle(), "餐检");
    EXPECT_EQ(picker->twoTitle()->subTitle(), EatBillViewController::createTime());
    ASSERT_TRUE(waitFor([&] { return picker->classItems() && picker->classItems()->size() > 0; }));
    picker->selectItem(picker->classItems()->getItem(0));
    settle();
    advance(kAnimationSeconds);
    auto meals = std::dynamic_pointer_cast<BillViewController>(navigation()->topViewController());
    ASSERT_TRUE(meals);
    EXPECT_EQ(meals->classId(), "301");
    ASSERT_TRUE(waitFor([&] { return meals->childrenOf(0) && meals->childrenOf(0)->size() == 5; }));
}

} // namespace
