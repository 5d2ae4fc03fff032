// The push road end to end, with two users of the app in two data folders
// against the stand-in over loopback: what one user's request stores, the
// service pushes to the other's running app over its push stream, and the
// app refreshes its open conversation and messages tab and badges the tab,
// with no page switch and while virtual time stands still (so no polling
// timer can have brought it).

#include "teacher/AppDelegate.h"
#include "teacher/pages/message/MessageViewController.h"
#include "teacher/pages/root/AppHomeController.h"
#include "teacher/pages/root/AppOpenViewController.h"
#include "teacher/pages/root/AppUserHomeController.h"

#include "shared/pages/chat/MessageChatViewController.h"

#include "kit/constant/AppSettings.h"
#include "kit/controller/BCNavigationController.h"
#include "kit/controller/BCTabBar.h"
#include "kit/controller/BCTabBarBadge.h"
#include "kit/controller/BCTabBarController.h"
#include "kit/controller/BCTabItem.h"
#include "kit/controller/BCTabItemInfo.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/message/PushConnection.h"
#include "shared/api/ApiClassGroup.h"
#include "shared/api/ApiComment.h"
#include "shared/api/ApiOrder.h"
#include "shared/api/ApiSns.h"
#include "shared/api/ApiUser.h"
#include "shared/util/SysUtil.h"
#include "shared/util/UserInfo.h"
#include "standin/StandinServer.h"
#include "teacher/pages/account/LoginForm.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"
#include "platform/services/CloudPushClient.h"
#include "platform/services/MiPushClient.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "support/OtherPhone.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <algorithm>
#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace testing_support;

constexpr const char* kHeadmasterId = "10001";
constexpr const char* kWangId = "10002";
constexpr const char* kChenId = "10003";
constexpr const char* kProviderId = "10005";

class PushEndToEndTest : public PageTest {
protected:
    PushEndToEndTest() { useStandin(); }

    ~PushEndToEndTest() override
    {
        delegate_.reset();
        settle();
    }

    // The app's push road on the phone in force, as the launch starts it:
    // registering for remote notifications brings the device token, and with
    // a signed-in user the stream opens.
    static std::shared_ptr<AppDelegate> startPush()
    {
        auto delegate = AppBaseDelegate::create<AppDelegate>();
        delegate->registerForRemoteNotifications();
        return delegate;
    }
    static bool isOpen(const std::shared_ptr<AppDelegate>& delegate)
    {
        return delegate && delegate->pushConnection() && delegate->pushConnection()->isConnected();
    }

    // Signs in on another phone (its environment in force), with the app's own API.
    static bool signInHere(const std::string& phone)
    {
        DataResultPtr reply;
        ApiUser::login(phone, demo::kDemoPassword, [&](const auto&, const DataResultPtr& result) { reply = result; });
        auto& loop = os::Environment::current().runLoop();
        if (!loop.runUntil([&] { return reply != nullptr; }, 20) || reply->hasError())
            return false;
        LoginForm::recordLogin(phone, demo::kDemoPassword, reply->detailinfo());
        return true;
    }
    // Runs one request of the API on the phone in force and answers its reply.
    template <class Start> static DataResultPtr request(Start start)
    {
        DataResultPtr reply;
        auto loader = start([&](const auto&, const DataResultPtr& result) { reply = result; });
        os::Environment::current().runLoop().runUntil([&] { return reply != nullptr; }, 20);
        return reply ? reply : DataResult::create();
    }

    // The tab bar the shell shows and the index of its messages tab.
    std::shared_ptr<BCTabBarController> bar()
    {
        return std::dynamic_pointer_cast<BCTabBarController>(shell()->presentedViewController());
    }
    static std::string messagesBadge(BCTabBarController& bar)
    {
        for (std::size_t i = 0; i < bar.tabItems().size(); ++i) {
            auto nav = bar.tabItems()[i]->navController();
            if (!nav || nav->viewControllers().empty()
                || !std::dynamic_pointer_cast<MessageViewController>(nav->viewControllers().front()))
                continue;
            auto& item = *bar.tabBar()->tabs().at(i);
            return item.badge() && !item.badge()->isHidden() ? item.badge()->badgeValue() : "";
        }
        return "<no messages tab>";
    }

    static bool chatShows(MessageChatViewController& chat, const std::string& content)
    {
        auto& rows = *chat.section()->listData();
        for (std::size_t i = 0; i < rows.getItemsCount(); ++i)
            if (rows.getItem(i)->getString("content") == content)
                return true;
        return false;
    }
    static std::string tabRowContent(MessageViewController& tab, const std::string& name)
    {
        auto section = tab.listView()->dataOfSection(0);
        for (std::size_t i = 0; section && i < section->listData()->getItemsCount(); ++i)
            if (section->listData()->getItem(i)->getString("name") == name)
                return section->listData()->getItem(i)->getString("content");
        return "";
    }

    std::shared_ptr<AppDelegate> delegate_;
};

TEST_F(PushEndToEndTest, AColleaguesMessageShowsInTheOpenChatAndTheMessagesTabByPush)
{
    signIn(demo::kHeadmasterPhone);
    delegate_ = startPush();
    auto tab = openTab<MessageViewController>();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(waitFor([&] { return !tabRowContent(*tab, "一年级教研组").empty(); }));
    auto chat = openWith([] { return MessageChatViewController::openPrivateChat(shownPage(), kWangId, "王老师"); });
    ASSERT_TRUE(
        waitFor([&] { return chat->section() && chat->section()->sectionStatus() != SectionDataStatusLoading; }));
    ASSERT_TRUE(runUntil([&] { return isOpen(delegate_); }, 10));
    EXPECT_EQ(standin().pushStreamCountForTesting(kHeadmasterId), 1u);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(messagesBadge(*bar()), "");

    const std::string text = "林校长，家长会的材料已经放在您桌上了。";
    OtherPhone wangPhone(standin().baseUrl());
    {
        OtherPhone::InForce on(wangPhone);
        ASSERT_TRUE(signInHere(demo::kTeacherWangPhone));
        auto sent = request(
            [&](auto callback) { return ApiSns::sendMsgToUser(kHeadmasterId, text, std::nullopt, callback); });
        ASSERT_FALSE(sent->hasError()) << sent->message();
    }

    // Virtual time stands still: the chat's and the tab's own timers cannot fire.
    const double before = loop().now();
    ASSERT_TRUE(runUntil([&] { return chatShows(*chat, text); }, 10)) << "the open conversation shows the message";
    ASSERT_TRUE(runUntil([&] { return tabRowContent(*tab, "王老师") == text; }, 10)) << "the tab's row moves";
    EXPECT_EQ(messagesBadge(*bar()), "1");
    EXPECT_EQ(loop().now(), before);
    EXPECT_EQ(navigation()->topViewController(), chat) << "no page switch";
    ui::testing::renderPng(*window(), "push/chat-after-a-pushed-message");
}

// The app's push stream is cut; 王老师 writes meanwhile, from her own phone,
// so no push of it reaches the app. Once the stream opens again (within
// seconds), the messages tab shows her message, with no tab switched.
TEST_F(PushEndToEndTest, AMessageWrittenWhileTheStreamWasCutShowsInTheMessagesTabOnceItIsBack)
{
    signIn(demo::kHeadmasterPhone);
    delegate_ = startPush();
    auto tab = openTab<MessageViewController>();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(waitFor([&] { return !tabRowContent(*tab, "一年级教研组").empty(); }));
    ASSERT_TRUE(runUntil([&] { return isOpen(delegate_); }, 10));

    int refreshes = 0;
    auto observer = env().notificationCenter().addObserver(
        "RefreshMessageNotify", nullptr, [&](const os::Notification&) { ++refreshes; });
    // Cut: the stream ends; virtual time stands still, so it is not opened again yet.
    standin().dropPushStreamsForTesting(kHeadmasterId);
    ASSERT_TRUE(runUntil([&] { return delegate_->pushConnection()->isWaitingToRetry(); }, 10));
    const std::string text = "林校长，断网时发的消息";
    OtherPhone wangPhone(standin().baseUrl());
    {
        OtherPhone::InForce on(wangPhone);
        ASSERT_TRUE(signInHere(demo::kTeacherWangPhone));
        auto sent = request(
            [&](auto callback) { return ApiSns::sendMsgToUser(kHeadmasterId, text, std::nullopt, callback); });
        ASSERT_FALSE(sent->hasError()) << sent->message();
    }
    runUntil([] { return false; }, 0.2);
    EXPECT_NE(tabRowContent(*tab, "王老师"), text) << "no push of it came";

    // Back after its wait: the tab shows what was written while it was cut,
    // with the clock standing still from then on (no timer of the tab's).
    advance(PushConnection::kFirstRetrySeconds);
    ASSERT_TRUE(runUntil([&] { return isOpen(delegate_); }, 10));
    ASSERT_TRUE(runUntil([&] { return tabRowContent(*tab, "王老师") == text; }, 10))
        << "refreshes " << refreshes << ", the row reads " << tabRowContent(*tab, "王老师");
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(isOpen(delegate_));
    EXPECT_EQ(navigation()->topViewController(), tab) << "no tab switched";
}

// One row per kind of thing the service pushes: who triggers it, who must
// hear of it, and a bystander connected all along who must not.
TEST_F(PushEndToEndTest, EachKindOfPushReachesItsRecipientOnlyAndBadgesTheMessagesTab)
{
    OtherPhone wangPhone(standin().baseUrl());
    {
        OtherPhone::InForce on(wangPhone);
        ASSERT_TRUE(signInHere(demo::kTeacherWangPhone));
    }
    // 陈老师 teaches another class and takes part in none of the pushes.
    OtherPhone chenPhone(standin().baseUrl());
    std::shared_ptr<AppDelegate> chen;
    int chenRefreshes = 0;
    os::NotificationCenter::Token chenObserver;
    {
        OtherPhone::InForce on(chenPhone);
        ASSERT_TRUE(signInHere(demo::kTeacherChenPhone));
        chen = startPush();
        ASSERT_TRUE(chenPhone.env().runLoop().runUntil([&] { return isOpen(chen); }, 10));
        ASSERT_EQ(standin().pushStreamCountForTesting(kChenId), 1u);
        chenObserver = chenPhone.env().notificationCenter().addObserver(
            "RefreshMessageNotify", nullptr, [&](const os::Notification&) { ++chenRefreshes; });
    }

    struct Case {
        const char* kind;
        const char* receiverPhone;
        const char* receiverId;
        std::function<bool()> trigger; // on 王老师's phone, or the service itself
    };
    const Case cases[] = {
        { "chat message", demo::kHeadmasterPhone, kHeadmasterId,
            [] {
                return !request([](auto cb) {
                    return ApiSns::sendMsgToUser(kHeadmasterId, "下午开会", std::nullopt, cb);
                })->hasError();
            } },
        { "class notice", demo::kHeadmasterPhone, kHeadmasterId,
            [] {
                return !request([](auto cb) {
                    return ApiClassGroup::publishNoticeWithClassId("301", "明天春游，请带好水壶。", cb);
                })->hasError();
            } },
        { "leave request", demo::kHeadmasterPhone, kHeadmasterId,
            [this] { return !standin().submitLeaveForTesting("5001", "孩子发烧，请假一天。").empty(); } },
        { "course order", demo::kProviderPhone, kProviderId,
            [] {
                return !request([](auto cb) {
                    return ApiOrder::saveOrder("6501", "王思雨", "13800000002", "", 2, 1, cb);
                })->hasError();
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        delegate_.reset();
        signIn(c.receiverPhone);
        delegate_ = startPush();
        ASSERT_TRUE(runUntil([&] { return isOpen(delegate_); }, 10));
        ASSERT_EQ(standin().pushStreamCountForTesting(c.receiverId), 1u);
        ASSERT_NE(bar(), nullptr);
        bar()->setBadgeNumber("",
            std::dynamic_pointer_cast<AppHomeController>(bar()) ? AppHomeController::kMessageTabIndex
                                                                : AppUserHomeController::kMessageTabIndex);
        int refreshes = 0;
        auto observer = env().notificationCenter().addObserver(
            "RefreshMessageNotify", nullptr, [&](const os::Notification&) { ++refreshes; });
        {
            OtherPhone::InForce on(wangPhone);
            ASSERT_TRUE(c.trigger());
        }
        const double before = loop().now();
        ASSERT_TRUE(runUntil([&] { return refreshes == 1 && messagesBadge(*bar()) == "1"; }, 10));
        EXPECT_EQ(loop().now(), before);
    }

    // Nothing for anyone else reached 陈老师's phone, though its stream stayed open.
    {
        OtherPhone::InForce on(chenPhone);
        chenPhone.env().runLoop().runUntil([] { return false; }, 0.3);
        EXPECT_EQ(chenRefreshes, 0);
        EXPECT_TRUE(isOpen(chen));
        chenObserver = {};
        chen.reset();
    }
}

// A colleague's comment on a class circle post reaches its author as the
// circle's new-interaction record, which the circle home shows as its tip.
TEST_F(PushEndToEndTest, ACommentOnACirclePostBringsItsAuthorTheCirclesTip)
{
    signIn(demo::kTeacherWangPhone);
    delegate_ = startPush();
    ASSERT_TRUE(runUntil([&] { return isOpen(delegate_); }, 10));
    std::vector<DataItemPtr> tips;
    auto observer = env().notificationCenter().addObserver(
        SysUtil::kClassGroupNewMessage, nullptr, [&](const os::Notification& notification) {
            if (const auto* record = std::any_cast<DataItemPtr>(&notification.object))
                tips.push_back(*record);
        });

    std::string headmasterHead;
    OtherPhone headmasterPhone(standin().baseUrl());
    {
        OtherPhone::InForce on(headmasterPhone);
        ASSERT_TRUE(signInHere(demo::kHeadmasterPhone));
        headmasterHead = UserInfo::headImgUrl();
        auto sent = request([](auto cb) { return ApiComment::addComment("8012", 8, "孩子们画得真好！", cb); });
        ASSERT_FALSE(sent->hasError()) << sent->message();
    }
    ASSERT_TRUE(runUntil([&] { return tips.size() == 1; }, 10));
    EXPECT_EQ(tips[0]->getInt("type"), 8);
    EXPECT_EQ(tips[0]->getString("headImgUrl"), headmasterHead);
    const std::string content = tips[0]->getString("content");
    EXPECT_TRUE(content.ends_with("条新消息")) << content;
    auto stored = SysUtil::getClassGroupNewMessage(8);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getString("content"), content);

    // The author's own comment tips nobody.
    auto own = request([](auto cb) { return ApiComment::addComment("8012", 8, "谢谢校长！", cb); });
    ASSERT_FALSE(own->hasError()) << own->message();
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(tips.size(), 1u);
}

TEST_F(PushEndToEndTest, TheStreamBelongsToTheSignedInUserAndFollowsTheSession)
{
    signIn(demo::kHeadmasterPhone);
    delegate_ = startPush();
    ASSERT_TRUE(runUntil([&] { return isOpen(delegate_); }, 10));
    const auto account = delegate_->pushConnection()->account();
    EXPECT_EQ(account.userId, kHeadmasterId);

    // Another user's id with this session is refused by the service, and
    // not tried again: a device only hears what is meant for its own user.
    auto stolen = PushConnection::create(
        loop(), AppSettings::current().apiBase + AppSettings::current().pushPath, [](const DataItemPtr&) {});
    stolen->connect({ kWangId, account.userToken, account.deviceToken });
    runUntil([] { return false; }, 0.3);
    EXPECT_FALSE(stolen->isConnected());
    EXPECT_FALSE(stolen->isWaitingToRetry());
    EXPECT_EQ(standin().pushStreamCountForTesting(kWangId), 0u);

    // A dropped stream opens again after its wait.
    standin().dropPushStreamsForTesting(kHeadmasterId);
    ASSERT_TRUE(runUntil([&] { return delegate_->pushConnection()->isWaitingToRetry(); }, 10));
    advance(PushConnection::kFirstRetrySeconds);
    ASSERT_TRUE(runUntil([&] { return isOpen(delegate_); }, 10));
    EXPECT_EQ(delegate_->pushConnection()->openedCountForTesting(), 2);

    // Signing out closes it.
    UserInfo::setUserLogout();
    EXPECT_FALSE(isOpen(delegate_));
    ASSERT_TRUE(runUntil([&] { return standin().pushStreamCountForTesting(kHeadmasterId) == 0; }, 10));
}

// A service that sends without end (here 100,000 notifications through the
// real stream, every hundredth one the message home must show) leaves the
// app holding a bounded window of them: the push clients keep the newest
// and count the rest, and the stream itself keeps only a partial line.
TEST_F(PushEndToEndTest, AFloodOfNotificationsLeavesTheAppHoldingABoundedWindow)
{
    signIn(demo::kHeadmasterPhone);
    delegate_ = startPush();
    ASSERT_TRUE(runUntil([&] { return isOpen(delegate_); }, 10));
    auto& cloud = services::CloudPushClient::shared();
    auto& mi = services::MiPushClient::shared();
    int refreshes = 0;
    auto observer = env().notificationCenter().addObserver(
        SysUtil::kRefreshMessageNotify, nullptr, [&](const os::Notification&) { ++refreshes; });

    constexpr std::size_t kFlood = 100000;
    // Fewer than the service queues for a device that reads slowly, so none is dropped.
    constexpr std::size_t kBatch = 200;
    const std::size_t before = cloud.notificationCount();
    std::size_t mostKept = 0;
    std::size_t mostCalls = 0;
    for (std::size_t sent = 0; sent < kFlood;) {
        for (std::size_t i = 0; i < kBatch; ++i, ++sent) {
            auto payload = sent % 100 == 0 ? DataItem::fromDictionary({ { "msgHomePage", true } })
                                           : DataItem::fromDictionary({ { "seq", static_cast<std::int64_t>(sent) } });
            standin().pushTo(kHeadmasterId, *payload);
        }
        ASSERT_TRUE(runUntil([&] { return cloud.notificationCount() - before == sent; }, 20)) << "after " << sent;
        mostKept = std::max(mostKept, cloud.notifications().size());
        mostCalls = std::max(mostCalls, mi.calls().size());
    }
    ASSERT_TRUE(runUntil([&] { return refreshes == static_cast<int>(kFlood / 100); }, 20)) << refreshes;

    EXPECT_LE(mostKept, services::CloudPushClient::kKeptNotifications);
    EXPECT_LE(mostCalls, services::MiPushClient::kKeptCalls);
    EXPECT_GE(mi.callCount(), kFlood);
    EXPECT_EQ(mi.calls().back().selector, "handleReceiveRemoteNotification:");
    EXPECT_EQ(delegate_->pushConnection()->openedCountForTesting(), 1) << "the stream held all along";
}

// An admitted stream that carries nothing stays open through an hour of the
// app's clock: it is never opened again and nothing arrives on it to wake
// the app, and the service's clock for slow requests (0.2 s here, real
// time) does not end it. A service that vanished is noticed by the kernel's
// probes instead (PushConnectionTest).
TEST_F(PushEndToEndTest, AnIdleStreamStaysOpenForAnHourAndWakesNothing)
{
    StandinOptions options;
    options.requestReadTime = std::chrono::milliseconds(200);
    useStandin(options);
    signIn(demo::kHeadmasterPhone);
    delegate_ = startPush();
    ASSERT_TRUE(runUntil([&] { return isOpen(delegate_); }, 10));
    auto& push = *delegate_->pushConnection();
    const int deliveries = push.deliveriesForTesting();

    const auto started = std::chrono::steady_clock::now();
    for (int minute = 0; minute < 60; ++minute) {
        advance(60);
        runUntil([] { return false; }, 0.02);
    }
    EXPECT_GT(std::chrono::steady_clock::now() - started, 5 * options.requestReadTime);

    EXPECT_TRUE(push.isConnected());
    EXPECT_FALSE(push.isWaitingToRetry());
    EXPECT_EQ(push.openedCountForTesting(), 1) << "no reopen in an idle hour";
    EXPECT_EQ(push.deliveriesForTesting(), deliveries) << "nothing arrived on the idle stream";
    EXPECT_EQ(standin().pushStreamCountForTesting(kHeadmasterId), 1u);

    // Still the same stream: the next push comes on it.
    int refreshes = 0;
    auto observer = env().notificationCenter().addObserver(
        SysUtil::kRefreshMessageNotify, nullptr, [&](const os::Notification&) { ++refreshes; });
    standin().pushTo(kHeadmasterId, *DataItem::fromDictionary({ { "msgHomePage", true } }));
    ASSERT_TRUE(runUntil([&] { return refreshes == 1; }, 10));
    EXPECT_EQ(push.openedCountForTesting(), 1);
}

} // namespace
