#include "teacher/pages/classgroup/HomePage/ClassGroupHomePage.h"
#include "teacher/pages/classgroup/AuthorizationManage/AuthorizationManageViewController.h"
#include "teacher/pages/classgroup/HomePage/ClassGroupTeacherHomePage.h"
#include "teacher/pages/classgroup/NewManage/studentNews/StudentNewsListHeadView.h"
#include "teacher/pages/classgroup/SendMessage/SendPhotoViewController.h"
#include "teacher/pages/classgroup/SendMessage/SendVideoViewController.h"
#include "teacher/pages/classgroup/headmaster/HeadMasterCircleViewController.h"
#include "teacher/pages/classgroup/headmaster/HomeHeaderMasterViewController.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/util/SysUtil.h"
#include "shared/util/UserInfo.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

#include <string>
#include <vector>

namespace {

using testing_support::ScriptedService;

constexpr const char* kUnreadPath = "classgroup/getHomePageUnreadCount";
constexpr const char* kFeedPath = "classgroup/getClassMsgList";
constexpr const char* kLeaderPath = "classgroup/getActivityListForLeader";

// A home with as many plain icons as asked.
class IconOnlyHome : public ClassGroupHomePage {
public:
    static inline int icons = 0;
    void initItems() override
    {
        ClassGroupHomePage::initItems();
        for (int i = 1; i <= icons; ++i)
            addItem("图标" + std::to_string(i), "ClassGroup/classring_home_news_icon.png", i, std::nullopt);
    }
};

std::string circleFeedReply(const std::vector<std::string>& ids)
{
    std::string items;
    for (const auto& id : ids) {
        if (!items.empty())
            items += ",";
        items += R"({"id":")" + id + R"(","userId":"10009","nickName":"李妈妈","type":1,"content":"今天的手工课")"
            + R"(,"pic":[],"praises":[],"comments":[]})";
    }
    return R"({"result":true,"totalcount":)" + std::to_string(ids.size()) + R"(,"items":[)" + items + "]}";
}

class ClassGroupHomePageTest : public testing_support::PageTest {
protected:
    ClassGroupHomePageTest()
    {
        signIn(testing_support::demo::kTeacherWangPhone);
        UserInfo::setClassId("301");
        service().reply(kUnreadPath, R"({"result":true,"detailinfo":{}})");
        service().reply(kFeedPath, circleFeedReply({ "71", "72", "73" }));
    }
    std::shared_ptr<ClassGroupTeacherHomePage> openTeacherHome()
    {
        auto page = open<ClassGroupTeacherHomePage>(true);
        settle();
        return page;
    }
    std::size_t unreadRequests() { return service().sent(kUnreadPath).size(); }
    std::shared_ptr<ui::View> badge(ClassGroupHomePage& page, int tag)
    {
        return ui::testing::findByTag(*page.tableHeader(), tag + ClassGroupHomePage::kBadgeTag);
    }
    std::shared_ptr<ui::Label> badgeLabel(ClassGroupHomePage& page, int tag)
    {
        return ui::testing::findByTag<ui::Label>(*page.tableHeader(), tag + ClassGroupHomePage::kBadgeLabelTag);
    }
};

TEST_F(ClassGroupHomePageTest, HeaderPlacesIconsInTwoRowsOverTheLace)
{
    struct Case {
        int icons;
        std::vector<ui::Rect> cells;
    };
    const std::vector<Case> cases {
        { 0, {} },
        { 1, { { 0, 0, 375, 78 } } },
        { 7,
            { { 0, 0, 93.75, 78 }, { 93.75, 0, 93.75, 78 }, { 187.5, 0, 93.75, 78 }, { 281.25, 0, 93.75, 78 },
                { 46.875, 78, 93.75, 78 }, { 140.625, 78, 93.75, 78 }, { 234.375, 78, 93.75, 78 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icons);
        IconOnlyHome::icons = c.icons;
        auto page = open<IconOnlyHome>(true);
        auto header = page->tableHeader();
        ASSERT_TRUE(header);
        EXPECT_EQ(header->frame().size.height, 192);
        EXPECT_TRUE(header->clipsToBounds());
        EXPECT_EQ(page->normalHeight(), 192);
        EXPECT_EQ(page->newTipsHeight(), 242.5);
        for (int i = 0; i < c.icons; ++i) {
            auto cell = ui::testing::findByTag(*header, i + 1);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->frame(), c.cells[std::size_t(i)]);
        }
        auto lace = ui::testing::find<ui::ImageView>(
            *header, [](ui::ImageView& v) { return v.frame().origin.y == 156 && v.frame().size.height == 34; });
        EXPECT_TRUE(lace);
        EXPECT_EQ(page->tipsView()->frame(), (ui::Rect { 115, 192, 145, 40 }));
        page->closeViewController(false);
        settle();
    }
}

TEST_F(ClassGroupHomePageTest, PollsEveryThirtySecondsAndOnEachAppearanceUntilClosed)
{
    auto page = openTeacherHome();
    EXPECT_TRUE(page->isPolling());
    EXPECT_EQ(unreadRequests(), 1u) << "once on appearing";
    advance(ClassGroupHomePage::kPollInterval);
    settle();
    EXPECT_EQ(unreadRequests(), 2u);
    advance(ClassGroupHomePage::kPollInterval);
    settle();
    EXPECT_EQ(unreadRequests(), 3u);
    const auto sent = service().sent(kUnreadPath).back();
    EXPECT_EQ(ScriptedService::field(sent, "classId"), "301");

    // A page on top, then back: one more request on the way back.
    auto rights = open<AuthorizationManageViewController>(true);
    const auto before = unreadRequests();
    rights->closeViewController(false);
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(unreadRequests(), before + 1);

    // Back out of the circle: no more polls.
    page->closeViewController(false);
    settle();
    advance(kAnimationSeconds);
    EXPECT_FALSE(page->isPolling());
    const auto closed = unreadRequests();
    advance(ClassGroupHomePage::kPollInterval * 3);
    settle();
    EXPECT_EQ(unreadRequests(), closed);
}

TEST_F(ClassGroupHomePageTest, PollStopsWhenThePageIsPoppedFromElsewhere)
{
    std::weak_ptr<ClassGroupTeacherHomePage> weak;
    {
        auto page = openTeacherHome();
        weak = page;
        navigation()->popToRootViewController(false);
        settle();
        EXPECT_FALSE(page->isPolling());
    }
    const auto count = unreadRequests();
    advance(ClassGroupHomePage::kPollInterval * 3);
    settle();
    EXPECT_EQ(unreadRequests(), count);
    EXPECT_TRUE(weak.expired()) << "the timer does not keep the page";
}

TEST_F(ClassGroupHomePageTest, BadgesFollowTheCounts)
{
    service().unscript(kUnreadPath);
    service().reply(kUnreadPath,
        R"({"result":true,"detailinfo":{"classMsgURCount":3,"leaveURCount":0,"noticeURCount":12,"otherCount":5}})");
    auto page = openTeacherHome();
    EXPECT_FALSE(badge(*page, 1)->isHidden());
    EXPECT_EQ(badgeLabel(*page, 1)->text(), "3");
    EXPECT_TRUE(badge(*page, 2)->isHidden());
    EXPECT_EQ(badgeLabel(*page, 2)->text(), "0");
    EXPECT_FALSE(badge(*page, 5)->isHidden());
    EXPECT_EQ(badgeLabel(*page, 5)->text(), "12");
    EXPECT_TRUE(badge(*page, 3)->isHidden()) << "a key absent from the reply changes nothing";
    EXPECT_EQ(badgeLabel(*page, 3)->text(), "");
    EXPECT_TRUE(badge(*page, 7)->isHidden()) << "an icon without a key never shows a badge";
    EXPECT_EQ(badge(*page, 1)->frame(), (ui::Rect { (93.75 - 50) / 2 + 50 - 12, 12, 15, 15 }));

    // A failed poll leaves the badges as they were.
    service().unscript(kUnreadPath);
    service().reply(kUnreadPath, R"({"result":false,"message":"服务繁忙"})");
    advance(ClassGroupHomePage::kPollInterval);
    settle();
    EXPECT_EQ(badgeLabel(*page, 1)->text(), "3");
    EXPECT_FALSE(badge(*page, 1)->isHidden());
    EXPECT_EQ(testing_support::shownTip(), "");
}

TEST_F(ClassGroupHomePageTest, TipShowsOnlyCircleInteractionsAndClosesOnATap)
{
    auto stored = DataItem::fromDictionary({ { "type", 8 }, { "headImgUrl", "" }, { "content", "李妈妈赞了你" } });
    SysUtil::setClassGroupNewMessage(stored, 8);
    auto page = openTeacherHome();
    EXPECT_EQ(page->tableHeader()->frame().size.height, 242.5) << "the stored record shows at once";
    EXPECT_EQ(page->tipsLabel()->text(), "李妈妈赞了你");
    EXPECT_LE(page->tipsLabel()->frame().origin.x + page->tipsLabel()->frame().size.width, 125);

    // A tap on the tip closes it and forgets the stored record.
    ASSERT_TRUE(ui::testing::tap(*page->tipsView()));
    EXPECT_EQ(page->tableHeader()->frame().size.height, 192);
    EXPECT_FALSE(SysUtil::getClassGroupNewMessage(8));

    auto& centre = os::Environment::current().notificationCenter();
    struct Case {
        const char* what;
        std::any object;
        double height;
    };
    const std::vector<Case> cases {
        { "another type", DataItem::fromDictionary({ { "type", 9 }, { "content", "x" } }), 192 },
        { "an empty record", DataItem::create(), 192 },
        { "not a record", std::string("x"), 192 },
        { "empty content", DataItem::fromDictionary({ { "type", 8 }, { "content", "" } }), 192 },
        { "a circle record", DataItem::fromDictionary({ { "type", 8 }, { "content", "王爸爸评论了你" } }), 242.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        centre.post(SysUtil::kClassGroupNewMessage, nullptr, c.object);
        EXPECT_EQ(page->tableHeader()->frame().size.height, c.height);
    }
    page->onCloseTips();

    // A poll reply of type 8 shows the tip as well.
    service().unscript(kUnreadPath);
    service().reply(kUnreadPath, R"({"result":true,"detailinfo":{"type":8,"content":"有新互动","classMsgURCount":1}})");
    advance(ClassGroupHomePage::kPollInterval);
    settle();
    EXPECT_EQ(page->tableHeader()->frame().size.height, 242.5);
    EXPECT_EQ(page->tipsLabel()->text(), "有新互动");
}

TEST_F(ClassGroupHomePageTest, FeedLoadsTheClassAndDropsADeletedPost)
{
    auto page = openTeacherHome();
    auto sent = service().sent(kFeedPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "classId"), "301");
    EXPECT_EQ(ScriptedService::field(sent[0], "pageno"), "1");
    auto section = page->listView()->dataOfSection(0);
    ASSERT_EQ(section->listData()->getItemsCount(), 3u);

    auto& centre = os::Environment::current().notificationCenter();
    centre.post("DeleteCircleMessage", nullptr, DataItem::fromDictionary({ { "id", "72" } }));
    ASSERT_EQ(section->listData()->getItemsCount(), 2u);
    EXPECT_EQ(section->listData()->getItem(1)->getString("id"), "73");
    centre.post("DeleteCircleMessage", nullptr, DataItem::fromDictionary({ { "id", "99" } }));
    centre.post("DeleteCircleMessage", nullptr, std::string("72"));
    EXPECT_EQ(section->listData()->getItemsCount(), 2u);

    // A new post reloads the feed from its first page.
    centre.post("SendMessageSuccessNotify");
    settle();
    EXPECT_EQ(service().sent(kFeedPath).size(), 2u);
    EXPECT_EQ(section->listData()->getItemsCount(), 3u);
}

TEST_F(ClassGroupHomePageTest, RowTapsAndScrollingCloseThePraiseBars)
{
    auto page = openTeacherHome();
    std::vector<std::string> objects;
    auto token = os::Environment::current().notificationCenter().addObserver(
        "CircleMessageCellMutex", nullptr, [&](const os::Notification& note) {
            const auto* record = std::any_cast<DataItemPtr>(&note.object);
            objects.push_back(record && *record ? (*record)->getString("id") : "<none>");
        });
    page->selectedIndexPath(*page->listView(), { 0, 1 });
    page->listViewDidScroll(*page->listView());
    EXPECT_EQ(objects, (std::vector<std::string> { "72", "<none>" }));
}

TEST_F(ClassGroupHomePageTest, CameraButtonOffersVideoAndPhotoPosts)
{
    auto page = openTeacherHome();
    auto button = page->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(button && button->customView());
    for (const std::string choice : { "照片", "小视频" }) {
        ASSERT_TRUE(ui::testing::tap(*button->customView()));
        settle();
        auto sheet = ui::testing::find<ui::ActionSheet>(*window());
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->numberOfButtons(), 3);
        auto chosen = ui::testing::find<ui::Button>(*sheet, choice);
        ASSERT_TRUE(chosen);
        ASSERT_TRUE(ui::testing::tap(*chosen));
        settle();
        advance(kAnimationSeconds);
        auto top = AppControllers::mostRecentController();
        if (choice == "照片")
            EXPECT_TRUE(std::dynamic_pointer_cast<SendPhotoViewController>(top));
        else
            EXPECT_TRUE(std::dynamic_pointer_cast<SendVideoViewController>(top));
        std::static_pointer_cast<BaseViewController>(top)->closeViewController(false);
        settle();
        advance(kAnimationSeconds);
    }
}

TEST_F(ClassGroupHomePageTest, RightsIconOpensTheRightsPage)
{
    auto page = openTeacherHome();
    auto icon = ui::testing::findByTag(*page->tableHeader(), 7);
    ASSERT_TRUE(icon);
    ASSERT_TRUE(ui::testing::tap(*icon));
    settle();
    advance(kAnimationSeconds);
    EXPECT_TRUE(std::dynamic_pointer_cast<AuthorizationManageViewController>(AppControllers::mostRecentController()));
}

class HeadMasterCircleTest : public testing_support::PageTest {
protected:
    HeadMasterCircleTest()
    {
        signIn(testing_support::demo::kHeadmasterPhone);
        service().reply(kUnreadPath, R"({"result":true,"detailinfo":{}})");
        service().reply(kFeedPath, circleFeedReply({ "81" }));
    }
};

TEST_F(HeadMasterCircleTest, PickedClassBecomesTheSessionClassAndItsViewNeverPolls)
{
    service().reply(kLeaderPath,
        R"({"result":true,"items":[{"id":"61","title":"亲子运动会","imgUrl":""},)"
        R"({"id":"62","title":"冬至包饺子","imgUrl":""}]})");
    auto picker = open<HeadMasterCircleViewController>(true);
    EXPECT_EQ(picker->title(), "班级圈");
    EXPECT_EQ(picker->maxLevel(), MultiLayerSelector::kLevelClass);
    picker->selectItem(DataItem::fromDictionary({ { "id", "302" }, { "name", "中一班" } }));
    settle();
    advance(kAnimationSeconds);
    auto view = std::dynamic_pointer_cast<HomeHeaderMasterViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(view);
    settle();
    EXPECT_EQ(UserInfo::classId(), "302");
    EXPECT_TRUE(view->masterEnter());
    EXPECT_FALSE(view->isPolling());
    ASSERT_TRUE(view->carousel());
    EXPECT_EQ(view->listView()->tableHeaderView(), view->carousel());
    EXPECT_EQ(view->carousel()->frame().size.height, 200);
    EXPECT_EQ(view->carousel()->dataItemArr()->size(), 2u);
    EXPECT_EQ(ScriptedService::field(service().sent(kFeedPath).back(), "classId"), "302");

    // No poll by the clock, none on appearing, no tip from a push.
    advance(ClassGroupHomePage::kPollInterval * 3);
    os::Environment::current().notificationCenter().post(SysUtil::kClassGroupNewMessage, nullptr,
        DataItem::fromDictionary({ { "type", 8 }, { "content", "李妈妈赞了你" } }));
    EXPECT_EQ(view->listView()->tableHeaderView()->frame().size.height, 200);
    settle();
    EXPECT_TRUE(service().sent(kUnreadPath).empty());
    view->closeViewController(false);
    settle();
    advance(kAnimationSeconds);
}

TEST_F(HeadMasterCircleTest, FailedActivityLoadShowsItsMessageAndEmptiesTheCarousel)
{
    service().reply(kLeaderPath, R"({"result":false,"message":"暂无活动"})");
    UserInfo::setClassId("301");
    auto view = open<HomeHeaderMasterViewController>(true);
    settle();
    EXPECT_EQ(testing_support::shownTip(), "暂无活动");
    EXPECT_EQ(view->carousel()->dataItemArr()->size(), 0u);
    advance(3);
}

} // namespace
