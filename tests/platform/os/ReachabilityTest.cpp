// The network state comes from a source: the machine's network in the app,
// a script here.

#include "platform/os/Reachability.h"
#include "platform/os/NotificationCenter.h"
#include "support/EnvironmentTest.h"

#include <thread>

namespace {

using Status = os::Reachability::Status;

class ReachabilityTest : public testing_support::EnvironmentTest {
protected:
    ReachabilityTest()
    {
        token_ = env().notificationCenter().addObserver(
            os::Reachability::kReachabilityChangedNotification, nullptr, [this](const os::Notification&) { ++posts; });
    }
    os::Reachability& reachability() { return env().reachability(); }

    int posts = 0;
    os::NotificationCenter::Token token_;
};

TEST_F(ReachabilityTest, FollowsItsSourceThroughTheMainLoop)
{
    auto network = std::make_shared<os::ScriptedNetwork>(Status::ViaWWAN);
    reachability().setSource(network);
    EXPECT_TRUE(reachability().isReachableViaWiFi()) << "the report waits for the main loop";
    runUntilIdle();
    EXPECT_TRUE(reachability().isReachableViaWWAN());
    EXPECT_EQ(posts, 1);

    network->set(Status::NotReachable);
    runUntilIdle();
    EXPECT_FALSE(reachability().isReachable());
    network->set(Status::NotReachable);
    runUntilIdle();
    EXPECT_EQ(posts, 2) << "only changes are posted";

    // A report from another thread arrives on the main loop too.
    std::thread([&] { network->set(Status::ViaWiFi); }).join();
    runUntilIdle();
    EXPECT_TRUE(reachability().isReachableViaWiFi());
    EXPECT_EQ(posts, 3);
}

// The app's source reports the machine's state as it starts: the state held
// already (Wi-Fi, assumed until then) is no task of the main loop, so the
// first turns after the first frame stay quiet. A state set on the main loop
// is the one held from then on.
TEST_F(ReachabilityTest, AReportOfTheStateHeldIsNoTask)
{
    runUntilIdle();
    auto network = std::make_shared<os::ScriptedNetwork>(Status::ViaWiFi);
    reachability().setSource(network);
    EXPECT_FALSE(loop().hasPending()) << "the state assumed until the source reports";

    network->set(Status::ViaWWAN);
    EXPECT_TRUE(loop().hasPending());
    runUntilIdle();
    std::thread([&] { network->set(Status::ViaWWAN); }).join();
    EXPECT_FALSE(loop().hasPending()) << "the same state again, from another thread";
    EXPECT_EQ(posts, 1);

    reachability().setStatus(Status::NotReachable);
    network->set(Status::ViaWWAN);
    runUntilIdle();
    EXPECT_TRUE(reachability().isReachableViaWWAN()) << "reported against the state set on the main loop";
    EXPECT_EQ(posts, 3);
}

TEST_F(ReachabilityTest, AReplacedSourceIsNoLongerHeard)
{
    auto first = std::make_shared<os::ScriptedNetwork>(Status::ViaWiFi);
    auto second = std::make_shared<os::ScriptedNetwork>(Status::ViaWWAN);
    reachability().setSource(first);
    runUntilIdle();
    first->set(Status::NotReachable);
    reachability().setSource(second);
    runUntilIdle();
    EXPECT_TRUE(reachability().isReachableViaWWAN()) << "the old source's late report is dropped";
    first->set(Status::NotReachable);
    runUntilIdle();
    EXPECT_TRUE(reachability().isReachableViaWWAN());
}

} // namespace
