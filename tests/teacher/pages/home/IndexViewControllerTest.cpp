#include "teacher/pages/home/IndexViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/CommonHud.h"
#include "kit/tips/CommonHudView.h"
#include "kit/tips/CommonTextLayer.h"
#include "platform/os/Log.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shared/pages/feeds/DynamicDetailViewController.h"
#include "shared/util/UserInfo.h"
#include "shared/view/IndexNewsCell.h"
#include "shared/view/PhotoPageControlView.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"
#include "teacher/pages/home/IndexGridView.h"
#include "teacher/pages/home/IndexNewsView.h"
#include "teacher/pages/home/IndexUserInfoView.h"

#include <string>
#include <vector>

namespace {

using testing_support::ScriptedService;

class OtherPage : public BaseViewController { };

DataResultPtr homeReply(int modules, int news)
{
    auto reply = DataResult::create();
    auto adverts = DataItemArray::create();
    adverts->addObject(DataItem::fromDictionary({ { "id", "6004" }, { "type", 2 }, { "imgUrl", "" } }));
    adverts->addObject(DataItem::fromDictionary({ { "id", "" }, { "type", 1 }, { "imgUrl", "" } }));
    auto grid = DataItemArray::create();
    for (int i = 0; i < modules; ++i)
        grid->addObject(DataItem::fromDictionary({ { "id", i + 1 }, { "value", "模块" + std::to_string(i) } }));
    reply->detailinfo()->setString("", "headImgUrl");
    reply->detailinfo()->setDataItemArray(adverts, "activityList");
    reply->detailinfo()->setDataItemArray(grid, "modules");
    for (int i = 0; i < news; ++i)
        reply->addItem(
            DataItem::fromDictionary({ { "id", std::to_string(7000 + i) }, { "title", "新闻" + std::to_string(i) },
                { "postTime", "2025-12-14 08:00" }, { "messageContent", "内容" }, { "praiseCount", 0 } }));
    return reply;
}

DataResultPtr failure(const std::string& message)
{
    auto reply = DataResult::create();
    reply->setHasError(true);
    reply->setMessage(message);
    return reply;
}

class IndexViewControllerTest : public testing_support::PageTest {
protected:
    IndexViewControllerTest()
    {
        auto session = UserInfo::sharedUserInfo();
        session->setUserId("502");
        session->setUserToken("token-502");
        session->setLogined(true);
        session->userItem()->setString("9001", "schoolId");
        session->userItem()->setString("青禾实验小学", "schoolName");
        env().log().setLevel(os::Log::Level::Info);
        env().log().setSink(
            [this](os::Log::Level, const std::string&, const std::string& line) { lines.push_back(line); });
    }

    std::shared_ptr<IndexViewController> open()
    {
        page = BaseViewController::create<IndexViewController>();
        nav = ui::NavigationController::create(page);
        window()->setRootViewController(nav);
        runUntilIdle();
        return page;
    }

    // The page disappears under another page and comes back.
    void reappear()
    {
        nav->pushViewController(BaseViewController::create<OtherPage>(), false);
        runUntilIdle();
        nav->popViewController(false);
        runUntilIdle();
    }

    std::vector<ApiRequest> homeRequests() { return service().sent("home/getProviderHomePage"); }

    std::string shownTip()
    {
        auto hud = CommonHud::existingInstance();
        return hud ? hud->hudView()->captionLayer()->caption() : "";
    }

    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<IndexViewController> page;
    std::vector<std::string> lines;
};

TEST_F(IndexViewControllerTest, TheOpenerPushesOntoTheStackOfThePageItIsGiven)
{
    open();
    auto front = BaseViewController::create<OtherPage>();
    nav->pushViewController(front, false);
    runUntilIdle();
    auto pushed = IndexViewController::openWithIndexViewController(front);
    advance(1);
    EXPECT_EQ(nav->topViewController(), pushed);
    EXPECT_EQ(nav->viewControllers().size(), 3u);
}

TEST_F(IndexViewControllerTest, FirstAppearanceRetriesThenOnlyTheTimedReload)
{
    open();
    // The load started with the view has not answered, so the appearance asks again.
    auto sent = homeRequests();
    ASSERT_EQ(sent.size(), 2u);
    auto fields = ScriptedService::fields(sent[0]);
    for (const auto& field : std::vector<ScriptedService::Field> {
             { "userId", "502" }, { "userToken", "token-502" }, { "schoolId", "9001" } })
        EXPECT_NE(std::find(fields.begin(), fields.end(), field), fields.end()) << field.first;

    // Both replies are applied in the order they come.
    ScriptedService::answer(sent[0], homeReply(5, 1));
    ScriptedService::answer(sent[1], homeReply(9, 2));
    EXPECT_TRUE(page->lastLoadDataSuccess());
    EXPECT_EQ(page->gridView()->gridData()->getItemsCount(), 9u);

    service().clear();
    advance(599);
    reappear();
    EXPECT_TRUE(homeRequests().empty()) << "599 s after creation";
    advance(1);
    reappear();
    EXPECT_EQ(homeRequests().size(), 1u) << "600 s after creation";
    advance(599);
    reappear();
    EXPECT_EQ(homeRequests().size(), 1u);
    advance(1);
    reappear();
    EXPECT_EQ(homeRequests().size(), 2u);
}

TEST_F(IndexViewControllerTest, FailedLoadsShowTheMessageKeepDataAndRetryOnEveryAppearance)
{
    open();
    for (const auto& r : homeRequests())
        ScriptedService::answer(r, failure("学校信息有误"));
    EXPECT_EQ(shownTip(), "学校信息有误");
    EXPECT_FALSE(page->lastLoadDataSuccess());
    EXPECT_EQ(page->gridView()->gridData()->getItemsCount(), 7u) << "placeholders stay";

    for (int round = 0; round < 2; ++round) {
        service().clear();
        reappear();
        ASSERT_EQ(homeRequests().size(), 1u) << round;
        ScriptedService::answer(homeRequests()[0], failure("网络不可用"));
    }
    service().clear();
    reappear();
    ScriptedService::answer(homeRequests()[0], homeReply(5, 2));
    EXPECT_TRUE(page->lastLoadDataSuccess());

    // A failed reload later keeps what the page shows.
    page->markIndexViewRefreshData();
    ScriptedService::answer(service().sent().back(), failure("网络不可用"));
    EXPECT_TRUE(page->lastLoadDataSuccess());
    EXPECT_EQ(page->gridView()->gridData()->getItemsCount(), 5u);
    page->newsListView()->layoutIfNeeded();
    EXPECT_EQ(ui::testing::findAll<IndexNewsCell>(*page->newsListView()).size(), 2u);

    service().clear();
    reappear();
    EXPECT_TRUE(homeRequests().empty());

    // A success without its lists leaves the grid as it was.
    page->markIndexViewRefreshData();
    auto bare = DataResult::create();
    ScriptedService::answer(service().sent().back(), bare);
    EXPECT_EQ(page->gridView()->gridData()->getItemsCount(), 5u);
    EXPECT_EQ(page->userInfoView()->titleLabel().text(), "青禾实验小学");
}

TEST_F(IndexViewControllerTest, PraiseCommentAndPersonalDataReloadAtOnce)
{
    open();
    for (const auto& r : homeRequests())
        ScriptedService::answer(r, homeReply(4, 1));
    for (const char* name :
        { "DynamicDetailViewAddNiceNotify", "DynamicDetailViewControllerNotify", "ReFreshPersonalDataView" }) {
        service().clear();
        env().notificationCenter().post(name);
        EXPECT_EQ(homeRequests().size(), 1u) << name;
    }
}

TEST_F(IndexViewControllerTest, ReplyFillsBarGridAndNewsAndLaysThemOut)
{
    open();
    ScriptedService::answer(homeRequests()[0], homeReply(9, 3));

    EXPECT_EQ(page->navigationItem().titleView(), page->userInfoView());
    EXPECT_EQ(page->userInfoView()->titleLabel().text(), "青禾实验小学");
    EXPECT_EQ(page->adView()->dataItems()->size(), 2u);
    EXPECT_EQ(page->dynamicTitle()->text(), "校园新闻");

    const double gridBottom = page->gridView()->frame().maxY();
    EXPECT_EQ(page->gridView()->frame().origin.y, page->adView()->frame().maxY());
    EXPECT_EQ(page->dynamicTitle()->frame().origin.y, gridBottom);
    EXPECT_EQ(page->newsListView()->frame().origin.y, gridBottom + 38);
    EXPECT_GT(page->newsListView()->frame().size.height, 0);
    EXPECT_EQ(page->scrollView()->contentSize().height, page->newsListView()->frame().maxY() + 10);

    // The news list does not scroll: it is as tall as its rows.
    EXPECT_FALSE(page->newsListView()->isScrollEnabled());
    EXPECT_EQ(page->newsListView()->frame().size.height, page->newsListView()->contentSize().height);
}

TEST_F(IndexViewControllerTest, BarTurnsGreenOnceTheCarouselHasScrolledAway)
{
    open();
    auto& bar = nav->navigationBar();
    EXPECT_TRUE(bar.isTranslucent());
    EXPECT_EQ(page->view()->frame().origin.y, 0) << "the carousel runs under the clear bar";

    auto alphaOfBar = [&] { return bar.backgroundImage() ? bar.backgroundImage()->colorAt(0, 0).argb() >> 24 : 999u; };
    page->scrollView()->setContentOffset({ 0, ui::Screen::kWidth / 1.618 });
    EXPECT_FALSE(page->navBackground()->isHidden());
    EXPECT_EQ(alphaOfBar(), 255u);
    page->scrollView()->setContentOffset({ 0, ui::Screen::kWidth / 1.618 / 2 });
    EXPECT_TRUE(page->navBackground()->isHidden());
    EXPECT_EQ(alphaOfBar(), 127u);
    page->scrollView()->setContentOffset({ 0, 0 });
    EXPECT_EQ(alphaOfBar(), 0u);

    // Leaving the page restores the opaque green bar.
    nav->pushViewController(BaseViewController::create<OtherPage>(), false);
    runUntilIdle();
    EXPECT_FALSE(bar.isTranslucent());
    EXPECT_EQ(bar.backgroundImage()->colorAt(0, 0).argb(), 0xFF00D186u);
}

TEST(IndexViewControllerColour, AlphaFirstThenThemeGreen)
{
    const std::vector<std::pair<double, std::uint32_t>> cases { { 1.0, 0xFF00D186u }, { 3.0, 0xFF00D186u },
        { 0.5, 0x7F00D186u }, { 0.0, 0x0000D186u }, { -2.0, 0x0000D186u } };
    for (auto [alpha, argb] : cases)
        EXPECT_EQ(IndexViewController::getColorWithAlpha(alpha).argb() >> 24, argb >> 24) << alpha;
    EXPECT_EQ(IndexViewController::getColorWithAlpha(1).argb(), 0xFF00D186u);
}

TEST_F(IndexViewControllerTest, AdvertsWithAnIdAndNewsRowsOpenTheirDetail)
{
    open();
    ScriptedService::answer(homeRequests()[0], homeReply(4, 2));
    auto adverts = page->adView()->dataItems();
    auto openedDetail
        = [this]() { return std::dynamic_pointer_cast<DynamicDetailViewController>(nav->topViewController()); };
    auto back = [this] {
        nav->popViewController(false);
        runUntilIdle();
    };
    page->onTapPageControlView(*page->adView(), 1, adverts->getItem(1));
    runUntilIdle();
    EXPECT_EQ(nav->topViewController(), page) << "an advert without id does nothing";
    page->onTapPageControlView(*page->adView(), 0, adverts->getItem(0));
    runUntilIdle();
    auto detail = openedDetail();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->type(), 2);
    EXPECT_EQ(detail->item()->getString("id"), "6004");
    back();

    page->newsListView()->layoutIfNeeded();
    auto cells = ui::testing::findAll<IndexNewsCell>(*page->newsListView());
    ASSERT_EQ(cells.size(), 2u);
    page->selectedIndexPath(*page->newsListView(), { 0, 1 });
    runUntilIdle();
    detail = openedDetail();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->type(), 1);
    EXPECT_EQ(detail->item()->getString("id"), "7001");
    EXPECT_FALSE(detail->openCommentInputBox());
    back();
    EXPECT_EQ(nav->topViewController(), page);

    // The comment button of a news row opens its detail with the comment input asked for.
    auto row = cells[0]->detail();
    cells[0]->onAddComment();
    runUntilIdle();
    detail = openedDetail();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->item(), row);
    EXPECT_TRUE(detail->openCommentInputBox());
    back();
}

} // namespace
