#include "platform/services/CloudPushClient.h"
#include "platform/services/MiPushClient.h"
#include "platform/services/PushServiceReplies.h"
#include "platform/services/RemoteNotifications.h"

#include "platform/os/RunLoop.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/EnvironmentTest.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using services::CloudPushClient;
using services::MiPushClient;
using services::RemoteNotifications;
using Data = std::map<std::string, std::string>;

// Keeps each success with its data, apart from the notifications, so contents can be checked but
// not the order between the two kinds; ReplyLog below serves for that.
class Delegate : public services::MiPushClientDelegate {
public:
    void miPushRequestSuccWithSelector(const std::string& selector, const Data& data) override
    {
        successes.push_back({ selector, data });
    }
    void miPushReceiveNotification(const Data& data) override { received.push_back(data); }
    std::vector<std::pair<std::string, Data>> successes;
    std::vector<Data> received;
};

class PushStandInsTest : public testing_support::EnvironmentTest { };

TEST_F(PushStandInsTest, SystemRegistrationHandsBackTheDeviceToken)
{
    auto& system = RemoteNotifications::shared();
    EXPECT_EQ(system.enabledTypes(), RemoteNotifications::None);
    std::vector<std::string> tokens;
    system.setTokenHandler([&](const std::string& token) { tokens.push_back(token); });
    // The 64 is a bit outside the two types asked for, and it must be masked off: enabledTypes
    // gives back Badge and Alert alone.
    system.registerUserNotificationSettings(RemoteNotifications::Badge | RemoteNotifications::Alert | 64);
    EXPECT_EQ(system.enabledTypes(), RemoteNotifications::Badge | RemoteNotifications::Alert);
    system.registerForRemoteNotifications();
    EXPECT_TRUE(tokens.empty()) << "delivered on the run loop";
    runUntilIdle();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), 32u);
    // The token belongs to the installation and is not made up per call, so asking for it directly
    // gives the same one.
    EXPECT_EQ(tokens[0], RemoteNotifications::installationDeviceToken());
}

TEST_F(PushStandInsTest, MiPushRecordsCallsAndHandsBackARegistrationId)
{
    auto delegate = std::make_shared<Delegate>();
    auto& client = MiPushClient::shared();
    client.registerMiPush(delegate, 7, true, "app-id", "app-key");
    // A token is raw bytes, not text. The record shows it as two lower-case hex digits a byte, so
    // 0x01 0xAB becomes "01ab".
    client.bindDeviceToken(std::string("\x01\xab", 2));
    client.setAlias("guid");
    client.subscribe("partner");
    runUntilIdle();

    std::vector<std::string> selectors;
    for (const auto& call : client.calls())
        selectors.push_back(call.selector + "=" + call.value);
    EXPECT_EQ(selectors,
        (std::vector<std::string> {
            "registerMiPush:=7 connect", "bindDeviceToken:=01ab", "setAlias:=guid", "subscribe:=partner" }));
    for (const auto& call : client.calls())
        EXPECT_EQ(call.value.find("app-key"), std::string::npos) << "the key is never kept";

    ASSERT_EQ(delegate->successes.size(), 4u);
    EXPECT_EQ(delegate->successes[0].first, "registerMiPush:");
    EXPECT_EQ(delegate->successes[1].first, "bindDeviceToken:");
    // The registration id comes with the reply to the token, not with the reply to registerMiPush.
    const std::string regId = delegate->successes[1].second.at("regid");
    EXPECT_EQ(regId.size(), 44u);
    EXPECT_EQ(regId, client.regId());
    // The id is worked out from the app id and the token: the same pair gives the same id again,
    // and another app id gives a different one.
    EXPECT_EQ(regId, MiPushClient::registrationIdFor("app-id", std::string("\x01\xab", 2)));
    EXPECT_NE(regId, MiPushClient::registrationIdFor("other-app", std::string("\x01\xab", 2)));
    EXPECT_TRUE(client.isRegistered());

    client.handleReceiveRemoteNotification({ { "msg", "{}" } });
    // An empty payload is not passed on, so only one of these two notifications reaches the
    // delegate.
    client.handleReceiveRemoteNotification({});
    client.unregisterMiPush();
    runUntilIdle();
    ASSERT_EQ(delegate->received.size(), 1u);
    EXPECT_EQ(delegate->received[0].at("msg"), "{}");
    EXPECT_EQ(delegate->successes.back().first, "unregisterMiPush");
    EXPECT_FALSE(client.isRegistered());

    // An empty token binds nothing and hands back nothing.
    std::size_t before = delegate->successes.size();
    client.bindDeviceToken("");
    runUntilIdle();
    EXPECT_EQ(delegate->successes.size(), before);
}

TEST_F(PushStandInsTest, CloudPushKeepsWhatItIsHanded)
{
    auto& client = CloudPushClient::shared();
    client.handleLaunching({ { "launch", "1" } });
    client.registerDevice("token");
    client.handleReceiveRemoteNotification({ { "aps", "x" } });
    // The device id stays empty until initCloudPush has answered, while what was handed over
    // before that is kept and checked below.
    EXPECT_EQ(client.getDeviceId(), "");
    bool started = false;
    client.initCloudPush([&] { started = true; }, nullptr);
    runUntilIdle();
    EXPECT_TRUE(started);
    EXPECT_EQ(client.getDeviceId().size(), 32u);
    EXPECT_EQ(client.launchOptions().size(), 1u);
    EXPECT_EQ(client.deviceTokens(), std::vector<std::string> { "token" });
    EXPECT_EQ(client.notifications().size(), 1u);
}

// Writes every reply into one list, so their order shows.
class ReplyLog : public services::MiPushClientDelegate {
public:
    void miPushRequestSuccWithSelector(const std::string& selector, const Data&) override
    {
        arrived.push_back(selector);
    }
    void miPushReceiveNotification(const Data&) override { arrived.push_back("notification"); }
    std::vector<std::string> arrived;
};

// The app holds the service's replies while it paints its first page: each
// stand-in's reply waits, however long the run loop runs, and all arrive in
// the order they were asked for once let go; later ones come at once.
TEST_F(PushStandInsTest, HeldRepliesWaitAndArriveInOrderOnceLetGo)
{
    auto log = std::make_shared<ReplyLog>();
    // Refers to the list inside the log, so the token handler and the cloud callback append to the
    // same list as the delegate methods.
    auto& arrived = log->arrived;
    RemoteNotifications::shared().setTokenHandler([&](const std::string&) { arrived.push_back("token"); });
    auto& mi = MiPushClient::shared();
    auto& replies = services::PushServiceReplies::shared();
    replies.hold();
    struct Ask {
        const char* reply;
        std::function<void()> ask;
    };
    const std::vector<Ask> asks = {
        { "token", [] { RemoteNotifications::shared().registerForRemoteNotifications(); } },
        { "registerMiPush:", [&] { mi.registerMiPush(log, 7, true, "app-id", "app-key"); } },
        { "cloud", [&] { CloudPushClient::shared().initCloudPush([&] { arrived.push_back("cloud"); }, nullptr); } },
        { "bindDeviceToken:", [&] { mi.bindDeviceToken("token"); } },
        { "setAlias:", [&] { mi.setAlias("guid"); } },
        { "subscribe:", [&] { mi.subscribe("partner"); } },
        { "notification",
            [&] {
                mi.handleReceiveRemoteNotification({ { "msg", "{}" } });
            } },
        { "unregisterMiPush", [&] { mi.unregisterMiPush(); } },
    };
    std::vector<std::string> expected;
    for (const auto& a : asks) {
        a.ask();
        expected.push_back(a.reply);
    }
    // Neither the passing of time nor an idle run loop may release a held reply; only letGo does.
    advance(60);
    runUntilIdle();
    EXPECT_TRUE(replies.isHeld());
    EXPECT_TRUE(arrived.empty());
    EXPECT_EQ(CloudPushClient::shared().getDeviceId(), "");
    // Eight asks less the token and cloud ones, which go to other clients, leave six; the incoming
    // notification is recorded as a call too.
    EXPECT_EQ(mi.calls().size(), 6u) << "the calls are kept as they are made";

    replies.letGo();
    EXPECT_TRUE(arrived.empty()) << "delivered on the run loop";
    runUntilIdle();
    EXPECT_FALSE(replies.isHeld());
    EXPECT_EQ(arrived, expected);
    EXPECT_EQ(CloudPushClient::shared().getDeviceId().size(), 32u);

    // Once let go, a reply comes on the next turn of the run loop.
    mi.setAlias("again");
    runUntilIdle();
    EXPECT_EQ(arrived.back(), "setAlias:");
}

// A reply that only keeps the app's books (a token stored) repaints
// nothing: its task says so and the screen redraws no more than was asked.
// One that adds a view to a shown window is a change the screen must show.
TEST_F(PushStandInsTest, AReplyRepaintsOnlyWhatItChangesOnScreen)
{
    auto window = ui::Window::create({ 0, 0, 320, 480 });
    window->setHidden(false);
    auto& toolkit = ui::Toolkit::current();
    runUntilIdle();
    // Taking the count also resets it, so whatever the window's setup left behind does not show up
    // in the checks below.
    toolkit.takeRedrawOnlyTasks();
    std::string token;
    RemoteNotifications::shared().setTokenHandler([&](const std::string& t) { token = t; });
    RemoteNotifications::shared().registerForRemoteNotifications();
    // Exactly one task runs in this turn, so the count taken next can only be about the token
    // reply.
    EXPECT_EQ(loop().runTurn(), 1u);
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(toolkit.takeRedrawOnlyTasks(), 1u) << "the token reply changed nothing on screen";

    auto& replies = services::PushServiceReplies::shared();
    replies.hold();
    CloudPushClient::shared().initCloudPush([&] { window->addSubview(ui::View::create({ 10, 10, 50, 50 })); }, nullptr);
    // Holding and letting go sends the reply through the gate, which must not hide that its
    // callback changed the window.
    replies.letGo();
    EXPECT_EQ(loop().runTurn(), 1u);
    EXPECT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(toolkit.takeRedrawOnlyTasks(), 0u) << "a view added to a shown window is drawn with the whole screen";
}

} // namespace
