// The points pages: the total and its entries, the history of the user or of
// a contact, the store's placeholder; and their pictures.
#include "shared/pages/point/MinePointViewController.h"
#include "shared/pages/point/PointEmptyCell.h"
#include "shared/pages/point/PointStoreViewController.h"
#include "shared/pages/point/pointdetail/PointDetailEmptyCell.h"
#include "shared/pages/point/pointdetail/PointDetailTopView.h"
#include "shared/pages/point/pointdetail/PointDetailViewController.h"
#include "shared/pages/web/WebpageViewController.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/view/UIGifImageView.h"
#include "platform/os/FileUtil.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiPaths.h"
#include "shared/util/Setting.h"
#include "shared/util/UserInfo.h"

#include "support/Gallery.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

namespace uit = ui::testing;
using testing_support::ScriptedService;
using testing_support::shownTip;
using namespace testing_support::demo;

std::size_t pointRows(ListView& list)
{
    auto section = list.dataOfSection(0);
    return section ? section->listData()->getItemsCount() : 0;
}

class PointPagesTest : public testing_support::PageTest {
protected:
    const testing_support::Gallery gallery_ { .area = "point", .seconds = 0 };

    std::shared_ptr<MinePointViewController> openPoints()
    {
        return openWith([] { return MinePointViewController::openMinePointViewController(shownPage()); });
    }
    void draw(const std::string& name)
    {
        settle();
        advance(kAnimationSeconds);
        window()->layoutIfNeeded();
        gallery_.draw(*window(), name);
    }
};

TEST_F(PointPagesTest, TheTotalShowsEvenZeroAndAFailureLeavesItBlank)
{
    signIn(kTeacherWangPhone);
    const std::tuple<const char*, const char*, const char*> replies[]
        = { { R"({"result":true,"detailinfo":{"totalPoint":0}})", "积分:0", "" },
              { R"({"result":true,"detailinfo":{"totalPoint":1520}})", "积分:1520", "" },
              { R"({"result":false,"hasError":true,"message":"网络繁忙"})", " ", "网络繁忙" } };
    for (const auto& [json, shown, tip] : replies) {
        auto page = openPoints();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->title(), "我的积分");
        ScriptedService::answer(service().sent(ApiPath::point::getTotalPoint).back(), DataResult::fromJSONString(json));
        settle();
        EXPECT_EQ(page->totalPoint()->text(), shown) << json;
        EXPECT_EQ(shownTip(), tip) << json;
        EXPECT_EQ(page->notes()->text(), "积分将可兑换，课程服务等奖励哦，敬请期待～");
        EXPECT_EQ(page->gifView()->superview(), page->bgView().get()) << "the packaged animation";
        navigation()->popToRootViewController(false);
        settle();
        advance(2);
    }
}

TEST_F(PointPagesTest, TheEntriesOpenTheHistoryTheStoreAndTheRules)
{
    useStandin();
    signIn(kTeacherWangPhone);
    auto page = openPoints();
    ASSERT_TRUE(waitFor([&] { return page->totalPoint()->text() == "积分:120"; }, 5));
    ASSERT_EQ(pointRows(*page->listView()), 2u);
    page->listView()->layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<PointEmptyCell>(page->listView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title()->text(), "积分明细");

    ASSERT_TRUE(uit::tap(*first));
    settle();
    advance(kAnimationSeconds);
    auto history = front<PointDetailViewController>();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->title(), "积分明细");
    EXPECT_EQ(history->relateId(), UserInfo::userId());
    EXPECT_EQ(history->topView()->date()->text(), "日期");
    // Ten a page; the short first page shows the list's end, so the second follows.
    ASSERT_TRUE(waitFor([&] { return pointRows(*history->listView()) == 12; }, 5)) << shownTip();
    history->listView()->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<PointDetailEmptyCell>(history->listView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->date()->text(), "2026-12-14");
    EXPECT_EQ(row->type()->text(), "课件下载");
    EXPECT_EQ(row->point()->text(), "-20");
    navigation()->popViewController(false);
    settle();

    page->selectedIndexPath(*page->listView(), { 0, 1 });
    settle();
    advance(kAnimationSeconds);
    auto store = front<PointStoreViewController>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->title(), "积分商城");
    EXPECT_EQ(store->messageContent()->text(), "商城正在装修中,开张后掌柜会通知您哟～");
    navigation()->popViewController(false);
    settle();

    auto rules = page->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(rules && rules->customView());
    ASSERT_TRUE(uit::tap(*rules->customView()));
    settle();
    advance(kAnimationSeconds);
    auto web = front<WebpageViewController>();
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(MinePointViewController::pointRulesUrl(), AppSettings::current().webHost + "/1/html?htmlType=point");
    advance(2);
}

TEST_F(PointPagesTest, AContactsHistoryAndAnEmptyOne)
{
    signIn(kTeacherWangPhone);
    auto history
        = openWith([] { return PointDetailViewController::openPointDetailViewController(shownPage(), "10003"); });
    auto sent = service().sent(ApiPath::point::getPointDetail);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "id"), "10003");
    EXPECT_EQ(ScriptedService::field(sent[0], "pageno"), "1");
    EXPECT_EQ(ScriptedService::field(sent[0], "pagesize"), "10");
    ASSERT_TRUE(service().answerLatest(ApiPath::point::getPointDetail,
        DataResult::fromJSONString(R"({"result":true,"totalcount":0,"items":[],"message":"暂无积分记录"})")));
    settle();
    EXPECT_EQ(shownTip(), "暂无积分记录");
    EXPECT_EQ(pointRows(*history->listView()), 0u);
    EXPECT_EQ(history->listView()->tableHeaderView(), history->topView());
    EXPECT_TRUE(history->listView()->dataOfSection(0)->loadFinished());
}

TEST_F(PointPagesTest, Pictures)
{
    uit::useQtText();
    useStandin();
    signIn(kTeacherWangPhone);
    auto page = openPoints();
    ASSERT_TRUE(waitFor([&] { return page->totalPoint()->text() == "积分:120"; }, 5));
    draw("mine_point");
    auto history = openWith(
        [] { return PointDetailViewController::openPointDetailViewController(shownPage(), UserInfo::userId()); });
    ASSERT_TRUE(waitFor([&] { return pointRows(*history->listView()) > 0; }, 5));
    draw("point_detail");
    openWith([] { return PointStoreViewController::openPointStoreViewController(shownPage()); });
    draw("point_store");
}

} // namespace
