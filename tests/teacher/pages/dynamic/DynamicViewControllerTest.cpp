// The campus tab: the two lists behind the slider, what each asks the
// service, pulling down, the publish chooser and the notifications it hears.

#include "teacher/pages/dynamic/DynamicViewController.h"
#include "teacher/pages/dynamic/DynamicListViewCell.h"
#include "teacher/pages/dynamic/PublishActivityViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/listview/UIPullDownHeaderView.h"
#include "kit/listview/UIPullDownListView.h"
#include "shared/util/UserInfo.h"
#include "shared/view/AlertView.h"
#include "shared/view/RecipeButtonView.h"
#include "shared/view/ShareNiceCommentButtonView.h"
#include "shared/view/TabSliderItem.h"
#include "shared/view/TabSliderView.h"

#include "platform/os/Environment.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "kit/controller/BCNavigationController.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

namespace {

using testing_support::ScriptedService;
constexpr auto field = &ScriptedService::field;

constexpr const char* kActivityList = "activity/getActivityList";

DataResultPtr postsReply(const std::string& title)
{
    return DataResult::fromJSONString(R"({"result":true,"totalcount":1,"items":[{"id":"6001","title":")" + title
        + R"(","messageContent":"正文","postTime":"2026-12-09 16:20","praiseCount":3,"commentCount":1}]})");
}

class DynamicViewControllerTest : public testing_support::PageTest {
protected:
    DynamicViewControllerTest()
    {
        auto user = DataItem::create();
        user->setString("3001", "schoolId");
        UserInfo::sharedUserInfo()->setUserId("10002");
        UserInfo::sharedUserInfo()->setUserToken("token-2");
        UserInfo::sharedUserInfo()->setUserItem(user);
        page = BaseViewController::create<DynamicViewController>();
        // The tab's page on a stack of the tab bar's own kind, with its bar.
        nav = BCNavigationController::create(page);
        window()->setRootViewController(nav);
        advance(1);
    }

    std::vector<ApiRequest> requests() { return service().sent(kActivityList); }

    void tapTab(int index)
    {
        ASSERT_TRUE(ui::testing::tap(*page->tabSliderView()->tabViewArr()[std::size_t(index)]));
        advance(1);
    }

    std::shared_ptr<DynamicViewController> page;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(DynamicViewControllerTest, NewsLoadsFirstAndActivitiesOnTheirFirstShow)
{
    EXPECT_EQ(page->title(), "校园动态");
    ASSERT_EQ(requests().size(), 1u);
    ApiRequest news = requests()[0];
    EXPECT_EQ(field(news, "type"), "1");
    EXPECT_EQ(field(news, "pageno"), "1");
    EXPECT_EQ(field(news, "pagesize"), "10");
    EXPECT_EQ(field(news, "userId"), "10002");
    EXPECT_EQ(field(news, "schoolId"), "3001");
    ASSERT_TRUE(service().answerLatest(postsReply("秋季运动会")));
    EXPECT_FALSE(page->activityListView());

    tapTab(1);
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(field(requests()[1], "type"), "2");
    EXPECT_EQ(field(requests()[1], "pageno"), "1");
    ASSERT_TRUE(service().answerLatest(postsReply("亲子运动会报名")));
    EXPECT_TRUE(page->dynamicListView()->isHidden());
    EXPECT_FALSE(page->activityListView()->isHidden());
    EXPECT_EQ(page->tabSliderView()->tabIndex(), 1);

    // Switching only hides and shows: each list keeps its rows, nothing is asked.
    tapTab(0);
    tapTab(1);
    tapTab(0);
    EXPECT_EQ(requests().size(), 2u);
    EXPECT_FALSE(page->dynamicListView()->isHidden());
    EXPECT_TRUE(page->activityListView()->isHidden());
    page->dynamicListView()->layoutIfNeeded();
    auto cell
        = std::dynamic_pointer_cast<DynamicListViewCell>(page->dynamicListView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->title()->text(), "秋季运动会");

    // Appearing again does not reload.
    page->beginAppearanceTransition(false, false);
    page->endAppearanceTransition();
    page->beginAppearanceTransition(true, false);
    page->endAppearanceTransition();
    EXPECT_EQ(requests().size(), 2u);
}

TEST_F(DynamicViewControllerTest, PublishingRefreshesOnlyTheListsThatExist)
{
    ASSERT_TRUE(service().answerLatest(postsReply("a")));
    env().notificationCenter().post("DynamicPublishSuccessNotify");
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(field(requests()[1], "type"), "1");
    ASSERT_TRUE(service().answerLatest(postsReply("b")));
    EXPECT_FALSE(page->activityListView());

    tapTab(1);
    ASSERT_TRUE(service().answerLatest(postsReply("c")));
    env().notificationCenter().post("ActivityPublishSuccessNotify");
    ASSERT_EQ(requests().size(), 5u);
    EXPECT_EQ(field(requests()[3], "type"), "1");
    EXPECT_EQ(field(requests()[4], "type"), "2");
}

TEST_F(DynamicViewControllerTest, PraiseOrCommentRedrawsWithoutAsking)
{
    ASSERT_TRUE(service().answerLatest(postsReply("a")));
    auto list = page->dynamicListView();
    list->layoutIfNeeded();
    auto item = list->dataOfIndexPath({ 0, 0 });
    ASSERT_TRUE(item);
    item->setInt(4, "praiseCount");
    env().notificationCenter().post("DynamicDetailViewAddNiceNotify");
    list->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<DynamicListViewCell>(list->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->buttonView()->addnice()->text(), "4");
    env().notificationCenter().post("DynamicDetailViewControllerNotify");
    EXPECT_EQ(requests().size(), 1u);
}

TEST_F(DynamicViewControllerTest, PullingDownRefreshesOnlyTheShownListAndClosesAtOnce)
{
    ASSERT_TRUE(service().answerLatest(postsReply("a")));
    tapTab(1);
    ASSERT_TRUE(service().answerLatest(postsReply("b")));

    auto activities = std::dynamic_pointer_cast<UIPullDownListView>(page->activityListView());
    ASSERT_TRUE(activities);
    ui::Rect frame = activities->convertRectTo(activities->bounds(), nullptr);
    ui::testing::drag(*window(), { 180, frame.origin.y + 20 }, { 180, frame.origin.y + 220 }, 20, 0.6, 0.2);
    advance(1);

    ASSERT_EQ(requests().size(), 3u);
    EXPECT_EQ(field(requests()[2], "type"), "2");
    EXPECT_EQ(field(requests()[2], "pageno"), "1");
    EXPECT_FALSE(activities->tracker().isLoading());
}

TEST_F(DynamicViewControllerTest, PublishChooserOpensTheFormOfEachKindAndNothingOnCancelOrOutside)
{
    auto publish = page->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(publish);
    ASSERT_TRUE(publish->customView());
    EXPECT_EQ(ui::testing::text(publish->customView().get()), "发布");

    struct Case {
        std::string button; // "" taps outside the buttons
        std::string opened; // the publishing page's title, "" for none
    };
    for (const Case& c :
        { Case { "发布新闻", "发布新闻" }, Case { "发布活动", "发布活动" }, Case { "取消", "" }, Case { "", "" } }) {
        page->onPublished();
        advance(1);
        auto alert = page->alertView();
        ASSERT_TRUE(alert && alert->isVisible());
        EXPECT_EQ(alert->numberOfButtons(), 3);
        if (c.button.empty()) {
            ASSERT_TRUE(ui::testing::tapAt(*alert->alertWindow(), { 5, 5 }));
        } else {
            auto button = ui::testing::find<ui::Button>(*alert, c.button);
            ASSERT_TRUE(button) << c.button;
            ASSERT_TRUE(ui::testing::tap(*button));
        }
        advance(1);
        EXPECT_FALSE(alert->isVisible()) << c.button;
        if (c.opened.empty()) {
            EXPECT_EQ(nav->viewControllers().size(), 1u) << c.button;
            continue;
        }
        ASSERT_EQ(nav->viewControllers().size(), 2u) << c.button;
        auto form = std::dynamic_pointer_cast<PublishActivityViewController>(nav->topViewController());
        ASSERT_TRUE(form) << c.button;
        EXPECT_EQ(form->title(), c.opened);
        nav->popViewController(false);
        advance(1);
    }
    EXPECT_EQ(requests().size(), 1u);
}

} // namespace
