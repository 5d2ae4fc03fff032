// Today's overview: its tiles and counts, marking a tile, and re-checking.

#include "teacher/pages/index/morningcheck/healthCare/ORVMorningCheckController.h"
#include "teacher/pages/index/morningcheck/detail/MorningCheckDetailViewController.h"
#include "teacher/pages/index/morningcheck/healthCare/ORVMorningCheckGirdView.h"
#include "teacher/pages/index/morningcheck/healthCare/ORVMorningCheckGirdViewCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shared/view/TwoTitleView.h"

#include "platform/ui/Button.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

// Named: other tests of this folder have a `field` and a kSignIn of their own.
namespace morning_check_overview_test {

using testing_support::ScriptedService;
constexpr auto field = &ScriptedService::field;
constexpr const char* kToday = "mornexamina/getTodayMornInfo";
constexpr const char* kSignIn = "mornexamina/signInByQR";

std::string todayReply(const std::string& items)
{
    return R"({"result":true,"detailinfo":{"dateStr":"2026-12-14","weekDay":"星期一"},"items":[)" + items + "]}";
}

std::string child(const char* id, const char* name, int status)
{
    return std::string(R"({"studentId":")") + id + R"(","studentName":")" + name + R"(","className":"一年级(1)班",)"
        + R"("qrCode":"QM-CHILD-)" + id + R"(","status":)" + std::to_string(status) + "}";
}

class ORVMorningCheckControllerTest : public testing_support::PageTest {
protected:
    ORVMorningCheckControllerTest() { signIn(testing_support::demo::kNursePhone); }

    std::shared_ptr<ORVMorningCheckController> openOverview()
    {
        auto page = open<ORVMorningCheckController>(true);
        settle();
        advance(1);
        page->girdView()->layoutIfNeeded();
        return page;
    }
    std::vector<std::shared_ptr<ORVMorningCheckGirdViewCell>> tiles(ORVMorningCheckController& page)
    {
        page.girdView()->layoutIfNeeded();
        return ui::testing::findAll<ORVMorningCheckGirdViewCell>(*page.girdView());
    }
};

TEST_F(ORVMorningCheckControllerTest, ShowsTodaysChildrenColouredByStatus)
{
    service().reply(kToday,
        todayReply(child("5001", "李小雨", 1) + "," + child("5002", "张子墨", 2) + "," + child("5003", "刘欣怡", 3)
            + "," + child("5004", "陈浩然", 4) + "," + child("5005", "杨梓涵", 5) + "," + child("5006", "黄一诺", 6)));
    auto page = openOverview();
    EXPECT_EQ(service().sent(kToday).size(), 2u); // once as it loads, once as it appears
    EXPECT_EQ(field(service().sent(kToday)[0], "schoolId"), "2001");
    EXPECT_EQ(page->twoTitle()->mainTitle(), "晨检概况");
    EXPECT_EQ(page->twoTitle()->subTitle(), "2026-12-14 星期一");
    EXPECT_EQ(page->girdView()->gridData()->getItemsCount(), 6u);
    auto shown = tiles(*page);
    ASSERT_EQ(shown.size(), 6u);
    // Every code other than 1, 2 and 3 shows as sent home.
    const std::pair<const char*, const char*> expected[]
        = { { "劝回", "#2baaf9" }, { "健康", "#ff709c" }, { "给药", "#ffd160" }, { "观察", "#12cbbc" },
              { "劝回", "#2baaf9" }, { "劝回", "#2baaf9" }, { "劝回", "#2baaf9" }, { "劝回", "#2baaf9" } };
    for (int status = 0; status <= 7; ++status) {
        auto [colour, label] = ORVMorningCheckGirdViewCell::colourAndLabel(status);
        EXPECT_EQ(label, expected[status].first) << status;
        EXPECT_EQ(colour, expected[status].second) << status;
    }
    EXPECT_TRUE(ui::testing::find<ui::Label>(*page->girdView(), "李小雨"));
    EXPECT_FALSE(ui::testing::find<ui::Label>(*page->girdView(), "请假"));
}

TEST_F(ORVMorningCheckControllerTest, AnEmptyOrFailedReloadKeepsTheTiles)
{
    service().reply(kToday, todayReply(child("5001", "李小雨", 1) + "," + child("5002", "张子墨", 3)));
    auto page = openOverview();
    ASSERT_EQ(page->girdView()->gridData()->getItemsCount(), 2u);
    service().reply(kToday, todayReply(""));
    page->loadCheckData();
    settle();
    EXPECT_EQ(page->girdView()->gridData()->getItemsCount(), 2u);
    service().reply(kToday, R"({"result":false,"hasError":true,"message":"x"})");
    page->loadCheckData();
    settle();
    EXPECT_EQ(page->girdView()->gridData()->getItemsCount(), 2u);
    EXPECT_EQ(testing_support::shownTip(), "");
}

TEST_F(ORVMorningCheckControllerTest, AMarkedChildIsCheckedAgainAfterTheConfirmation)
{
    service().reply(kToday, todayReply(child("5001", "李小雨", 1) + "," + child("5002", "张子墨", 3)));
    auto page = openOverview();
    page->didSelectItem(1);
    EXPECT_TRUE(page->items()->getItem(1)->getBool("checked"));
    page->didSelectItem(0);
    EXPECT_FALSE(page->items()->getItem(1)->getBool("checked"));
    EXPECT_TRUE(page->items()->getItem(0)->getBool("checked"));
    EXPECT_EQ(page->qrCode(), "QM-CHILD-5001");
    auto covers = 0;
    for (auto& tile : tiles(*page))
        covers += tile->cover()->isHidden() ? 0 : 1;
    EXPECT_EQ(covers, 1);

    ASSERT_TRUE(ui::testing::tap(*page->statusButton()));
    auto confirm = UIConfirmView::currentConfirm();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->message(), "确认修改吗？");
    confirm->clickedButtonAtIndex(1); // 否
    EXPECT_TRUE(service().sent(kSignIn).empty());

    service().reply(kSignIn,
        R"({"result":true,"detailinfo":{"studentId":"5001","classId":"301",)"
        R"("studentName":"李小雨","dateStr":"2026-12-14","signOutRuntime":5}})");
    ASSERT_TRUE(ui::testing::tap(*page->statusButton()));
    UIConfirmView::currentConfirm()->clickedButtonAtIndex(0); // 是
    ASSERT_EQ(service().sent(kSignIn).size(), 1u);
    EXPECT_EQ(field(service().sent(kSignIn)[0], "qrCode"), "QM-CHILD-5001");
    settle();
    advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<MorningCheckDetailViewController>(navigation()->topViewController()));
}

TEST_F(ORVMorningCheckControllerTest, AFailedReCheckShowsTheServiceMessage)
{
    service().reply(kToday, todayReply(child("5001", "李小雨", 1)));
    auto page = openOverview();
    service().reply(kSignIn, R"({"result":false,"hasError":true,"message":"无效的二维码，未找到对应的学生"})");
    page->loadQRCodeData();
    settle();
    EXPECT_EQ(field(service().sent(kSignIn)[0], "qrCode"), "<none>");
    EXPECT_EQ(testing_support::shownTip(), "无效的二维码，未找到对应的学生");
    EXPECT_EQ(navigation()->topViewController(), page);
}

} // namespace morning_check_overview_test
