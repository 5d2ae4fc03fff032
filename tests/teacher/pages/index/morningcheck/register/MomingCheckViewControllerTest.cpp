// The simple arrival register: preselection of unchecked children, select
// all, marking arrived or not arrived, and a refused update.

#include "teacher/pages/index/morningcheck/register/MomingCheckViewController.h"
#include "teacher/pages/index/morningcheck/register/ChooseTypeViewController.h"
#include "teacher/pages/index/morningcheck/register/MomingChooseViewController.h"
#include "teacher/pages/index/morningcheck/register/MomingGridViewCell.h"
#include "teacher/pages/index/morningcheck/register/StudentInfoGridView.h"
#include "teacher/pages/leave/LeaveViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "shared/image/ImageBtn.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

using testing_support::ScriptedService;
constexpr auto field = &ScriptedService::field;
constexpr const char* kInfo = "morncheck/getMornCheckInfo";
constexpr const char* kUpdate = "morncheck/updateMornCheckInfo";

std::string registerReply(const std::vector<int>& codes)
{
    std::string items;
    for (std::size_t i = 0; i < codes.size(); ++i)
        items += (i ? "," : "") + std::string(R"({"studentId":")") + std::to_string(5001 + i)
            + R"(","studentName":"孩子","headImgUrl":"","status":)" + std::to_string(codes[i]) + "}";
    return R"({"result":true,"detailinfo":{"dateStr":"2026-12-14"},"items":[)" + items + "]}";
}

class MomingCheckViewControllerTest : public testing_support::PageTest {
protected:
    MomingCheckViewControllerTest() { signIn(testing_support::demo::kTeacherWangPhone); }

    std::shared_ptr<MomingCheckViewController> openRegister(const std::vector<int>& codes)
    {
        service().reply(kInfo, registerReply(codes));
        auto page = openWith(
            [] { return MomingCheckViewController::openMomingCheckViewController(shownPage(), "301", "2001"); });
        settle();
        advance(0.3);
        return page;
    }
    static std::vector<bool> selection(MomingCheckViewController& page)
    {
        std::vector<bool> out;
        auto items = page.dataResult()->items();
        for (std::size_t i = 0; i < items->size(); ++i)
            out.push_back(items->getItem(i)->getBool("LocalSelected"));
        return out;
    }
};

TEST_F(MomingCheckViewControllerTest, UncheckedChildrenStartSelected)
{
    auto page = openRegister({ 0, 1, 7 });
    EXPECT_EQ(field(service().sent(kInfo).at(0), "classId"), "301");
    EXPECT_EQ(field(service().sent(kInfo).at(0), "schoolId"), "2001");
    EXPECT_EQ(page->title(), "晨检");
    EXPECT_EQ(page->dateLabel()->text(), "2026-12-14");
    EXPECT_EQ(selection(*page), (std::vector<bool> { true, true, true }));
    EXPECT_TRUE(page->selectAll());
    EXPECT_EQ(page->checkIcon()->image(), ImageBtn::checkbox_checked());

    service().unscript(kInfo);
    service().reply(kInfo, registerReply({ 2, 0, 3 }));
    page->loadMomingCheckData();
    settle();
    EXPECT_EQ(selection(*page), (std::vector<bool> { false, true, false }));
    EXPECT_FALSE(page->selectAll());
    EXPECT_EQ(page->checkIcon()->image(), ImageBtn::checkbox_unchecked());

    // The square's colour by code; anything but 2 and 3 is "not checked".
    EXPECT_EQ(MomingGridViewCell::colourOf("2"), "#84CCC9");
    EXPECT_EQ(MomingGridViewCell::colourOf("3"), "#F9B552");
    EXPECT_EQ(MomingGridViewCell::colourOf("1"), "#FE0000");
    EXPECT_EQ(MomingGridViewCell::colourOf(""), "#FE0000");

    // A reply with no children, or an error, leaves the grid as it was.
    service().unscript(kInfo);
    service().reply(kInfo, registerReply({}));
    page->loadMomingCheckData();
    settle();
    advance(0.3);
    EXPECT_EQ(page->studentInfoGridView()->items()->size(), 3u);
}

TEST_F(MomingCheckViewControllerTest, SelectAllAndMarking)
{
    auto page = openRegister({ 2, 0, 0 });
    EXPECT_FALSE(page->headerView()->superview());
    page->onEdit();
    EXPECT_TRUE(page->editing());
    EXPECT_EQ(page->listView()->tableHeaderView(), page->headerView());
    advance(0.3);
    page->studentInfoGridView()->layoutIfNeeded();
    auto cells = ui::testing::findAll<MomingGridViewCell>(*page->studentInfoGridView());
    ASSERT_EQ(cells.size(), 3u);
    for (auto& cell : cells)
        EXPECT_FALSE(cell->selectIcon()->isHidden());

    page->onSelectAll(); // the mark was off: every child selected, the arrived one too
    EXPECT_EQ(selection(*page), (std::vector<bool> { true, true, true }));
    page->onSelectAll();
    EXPECT_EQ(selection(*page), (std::vector<bool> { false, false, false }));
    page->arrived();
    EXPECT_EQ(testing_support::shownTip(), "请选择小朋友");
    EXPECT_TRUE(service().sent(kUpdate).empty());

    page->dataResult()->getItem(0)->setBool(true, "LocalSelected");
    page->dataResult()->getItem(2)->setBool(true, "LocalSelected");
    service().reply(kUpdate, R"({"result":true,"message":"已标记为已到"})");
    ASSERT_TRUE(ui::testing::tap(*page->arriveBtn()));
    settle();
    auto sent = service().sent(kUpdate);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "StudentIds"), "5001,5003");
    EXPECT_EQ(field(sent[0], "operType"), "1");
    EXPECT_EQ(field(sent[0], "classId"), "301");
    EXPECT_EQ(testing_support::shownTip(), "已标记为已到");
    EXPECT_EQ(service().sent(kInfo).size(), 2u); // loaded again after the update
    EXPECT_TRUE(page->editing()); // edit mode survives the reload

    page->onEdit();
    EXPECT_FALSE(page->editing());
    EXPECT_FALSE(page->listView()->tableHeaderView());
    advance(3);
}

TEST_F(MomingCheckViewControllerTest, ATileTicksTheChildItWasGivenThoughNothingElseHoldsIt)
{
    auto page = openRegister({ 2, 0 });
    page->onEdit();
    advance(0.3);
    page->studentInfoGridView()->layoutIfNeeded();
    auto cells = ui::testing::findAll<MomingGridViewCell>(*page->studentInfoGridView());
    ASSERT_FALSE(cells.empty());
    auto cell = cells.front();

    struct Case {
        bool mode;
        int taps;
        bool ticked;
    };
    const Case cases[] = { { true, 1, true }, { true, 2, false }, { false, 1, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.taps) + (c.mode ? " taps in edit mode" : " taps"));
        std::weak_ptr<DataItem> shown;
        {
            auto record = DataItem::fromDictionary(
                { { "studentId", "5099" }, { "studentName", "孩子9" }, { "headImgUrl", "" }, { "status", 2 } });
            shown = record;
            cell->bindCellData(record, c.mode);
        }
        for (int i = 0; i < c.taps; ++i)
            ASSERT_TRUE(ui::testing::tap(*cell));
        auto record = shown.lock();
        ASSERT_TRUE(record) << "the tile holds the child it shows";
        EXPECT_EQ(record->getBool(MomingGridViewCell::kSelectedKey), c.ticked);
        EXPECT_EQ(cell->selectIcon()->isHidden(), !c.mode);
        if (c.mode)
            EXPECT_EQ(
                cell->selectIcon()->image(), c.ticked ? ImageBtn::checkbox_checked() : ImageBtn::checkbox_unchecked());
        record.reset();

        cell->bindCellData(page->studentInfoGridView()->items()->getItem(1), c.mode);
        EXPECT_TRUE(shown.expired()) << "a reused tile lets go of the child it showed";
    }
    EXPECT_EQ(selection(*page), (std::vector<bool> { false, true })) << "the page's children are as loaded";
}

TEST_F(MomingCheckViewControllerTest, ARefusedUpdateSaysWhyAndKeepsTheRegister)
{
    auto page = openRegister({ 0, 0 });
    page->onEdit();
    service().reply(kUpdate, R"({"result":false,"hasError":true,"message":"学生信息有误"})");
    ASSERT_TRUE(ui::testing::tap(*page->disArriveBtn()));
    settle();
    ASSERT_EQ(service().sent(kUpdate).size(), 1u);
    EXPECT_EQ(field(service().sent(kUpdate)[0], "operType"), "0");
    EXPECT_EQ(testing_support::shownTip(), "学生信息有误");
    EXPECT_EQ(service().sent(kInfo).size(), 1u);
    EXPECT_EQ(selection(*page), (std::vector<bool> { true, true }));
    EXPECT_EQ(page->dataResult()->getItem(0)->getInt("status"), 0);
    advance(3);
}

TEST_F(MomingCheckViewControllerTest, TheChooserLeadsToThePickerAndToTheLeaveApprovals)
{
    service().reply("leave/getLeaveList", R"({"result":true,"items":[]})");
    auto chooser = open<ChooseTypeViewController>(true);
    EXPECT_EQ(chooser->title(), "晨检请假");
    EXPECT_EQ(chooser->momingCheckButton()->frame(), ui::Rect(37.5, 64, 300, 150));
    EXPECT_DOUBLE_EQ(chooser->leaveButton()->frame().origin.y, 64 + 150 + 33);
    ASSERT_TRUE(ui::testing::tap(*chooser->leaveButton()));
    settle();
    advance(kAnimationSeconds);
    EXPECT_TRUE(std::dynamic_pointer_cast<LeaveViewController>(navigation()->topViewController()));
    navigation()->popViewController(false);
    settle();
    ASSERT_TRUE(ui::testing::tap(*chooser->momingCheckButton()));
    settle();
    advance(kAnimationSeconds);
    auto picker = std::dynamic_pointer_cast<MomingChooseViewController>(navigation()->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), "晨检");
    EXPECT_EQ(picker->maxLevel(), 2);
    service().reply(kInfo, registerReply({ 0 }));
    picker->selectItem(DataItem::fromDictionary({ { "id", "302" }, { "schoolId", "2001" } }));
    settle();
    advance(kAnimationSeconds);
    auto page = std::dynamic_pointer_cast<MomingCheckViewController>(navigation()->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->classId(), "302");
    EXPECT_EQ(page->schoolId(), "2001");
}

} // namespace
