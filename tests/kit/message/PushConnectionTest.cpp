#include "kit/message/PushConnection.h"

#include "kit/data/model/DataItem.h"
#include "kit/net/HttpEngine.h"

#include "platform/os/Environment.h"

#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"
#include "support/ScreenTurns.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using testing_support::LoopbackServer;

// A push service on loopback: each accepted stream writes the lines the test
// queues and ends when the test drops it; `status` other than 200 refuses.
class ScriptedPushService {
public:
    explicit ScriptedPushService(int status = 200)
        : status_(status)
    {
        server_.server().Post("/push/connect", [this](const httplib::Request&, httplib::Response& response) {
            {
                std::lock_guard lock(mutex_);
                ++accepted_;
            }
            if (status_ != 200) {
                response.status = status_;
                response.set_content(R"({"result":false})", "application/json");
                return;
            }
            response.set_chunked_content_provider(
                "application/x-ndjson", [this](std::size_t offset, httplib::DataSink& sink) {
                    // Like the service, an empty line first: the stream is open.
                    if (offset == 0)
                        return sink.write("\n", 1);
                    std::unique_lock lock(mutex_);
                    changed_.wait_for(lock, std::chrono::milliseconds(50), [&] { return drop_ || !lines_.empty(); });
                    if (drop_) {
                        drop_ = false;
                        return false;
                    }
                    while (!lines_.empty()) {
                        std::string line = std::move(lines_.front());
                        lines_.pop_front();
                        if (!sink.write(line.data(), line.size()))
                            return false;
                    }
                    return true;
                });
        });
        server_.start();
    }

    std::string url() const { return server_.url("/push/connect"); }
    void write(const std::string& bytes)
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(bytes);
        changed_.notify_all();
    }
    void drop()
    {
        std::lock_guard lock(mutex_);
        drop_ = true;
        changed_.notify_all();
    }
    int accepted() const
    {
        std::lock_guard lock(mutex_);
        return accepted_;
    }
    LoopbackServer::Seen firstRequest() const { return server_.requests().at(0); }

private:
    int status_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> lines_;
    bool drop_ = false;
    int accepted_ = 0;
    LoopbackServer server_ { true };
};

// Takes this network namespace's loopback up or down.
bool setLoopbackUp(bool up)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request {};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool done = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (up)
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    else
        request.ifr_flags = static_cast<short>(request.ifr_flags & ~IFF_UP);
    done = done && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    if (fd >= 0)
        ::close(fd);
    return done;
}

// Set in the copy of the test binary that runs in a namespace of its own.
constexpr const char* kInOwnNetwork = "QM_TEST_IN_OWN_NETWORK";

class PushConnectionTest : public testing_support::EnvironmentTest {
protected:
    std::shared_ptr<PushConnection> connect(const std::string& url)
    {
        auto connection = PushConnection::create(
            loop(), url, [this](const DataItemPtr& notification) { received.push_back(notification); });
        connection->connect({ "10001", "token &=1", "0a1b" });
        return connection;
    }

    std::vector<DataItemPtr> received;
};

TEST_F(PushConnectionTest, HandsOnEachNotificationAndIgnoresMalformedLines)
{
    ScriptedPushService service;
    auto connection = connect(service.url());
    ASSERT_TRUE(runUntil([&] { return connection->isConnected(); }, 5));
    auto seen = service.firstRequest();
    EXPECT_EQ(seen.param("userId"), "10001");
    EXPECT_EQ(seen.param("userToken"), "token &=1");
    EXPECT_EQ(seen.param("deviceToken"), "0a1b");

    // Malformed lines of every shape, between two good ones; one good line
    // arrives split over two writes, and the last two share one write.
    service.write(R"({"msg":"{\"msgHomePage\":true}"})"
                  "\n");
    service.write("not json\n[1,2]\n{}\n{\"msg\":5}\n{\"msg\":");
    service.write("\"{\\\"classGroup\\\":{\\\"type\\\":8}}\"}\r\n\n");
    service.write(std::string("\xff\xfe\n", 3)
        + R"({"msg":"{}"})"
          "\n");
    ASSERT_TRUE(runUntil([&] { return received.size() >= 3; }, 5));
    runUntil([] { return false; }, 0.05);

    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0]->getString("msg"), R"({"msgHomePage":true})");
    EXPECT_EQ(received[1]->getString("msg"), R"({"classGroup":{"type":8}})");
    EXPECT_EQ(received[2]->getString("msg"), "{}");
    EXPECT_TRUE(connection->isConnected()) << "malformed lines do not end the stream";

    // An idle stream sets no alarm and no timer: nothing wakes the app until a line comes.
    runUntil([] { return false; }, 0.2);
    const double alarm = loop().nextAlarmIn();
    EXPECT_TRUE(alarm < 0 || alarm > 5) << alarm;
    EXPECT_LT(loop().nextDeadline(), 0);
}

TEST_F(PushConnectionTest, ADroppedStreamOpensAgainAfterGrowingWaits)
{
    ScriptedPushService service;
    auto connection = connect(service.url());
    int reopened = 0;
    connection->setReopenedHandler([&] { ++reopened; });
    ASSERT_TRUE(runUntil([&] { return connection->isConnected(); }, 5));
    runUntil([] { return false; }, 0.05);
    EXPECT_EQ(reopened, 0) << "the first stream missed nothing";

    service.drop();
    ASSERT_TRUE(runUntil([&] { return connection->isWaitingToRetry(); }, 5));
    EXPECT_FALSE(connection->isConnected());
    advance(PushConnection::kFirstRetrySeconds - 0.1);
    runUntil([] { return false; }, 0.05);
    EXPECT_EQ(service.accepted(), 1) << "not before the wait is over";
    advance(0.1);
    ASSERT_TRUE(runUntil([&] { return connection->isConnected(); }, 5));
    EXPECT_EQ(service.accepted(), 2);
    EXPECT_EQ(connection->openedCountForTesting(), 2);
    ASSERT_TRUE(runUntil([&] { return reopened == 1; }, 5)) << "what was written meanwhile is fetched";

    // What comes after the drop still arrives.
    service.write(R"({"msg":"{\"msgHomePage\":true}"})"
                  "\n");
    ASSERT_TRUE(runUntil([&] { return received.size() == 1; }, 5));

    // An opened stream starts the waits over: the next drop waits one second again.
    service.drop();
    ASSERT_TRUE(runUntil([&] { return connection->isWaitingToRetry(); }, 5));
    advance(PushConnection::kFirstRetrySeconds);
    ASSERT_TRUE(runUntil([&] { return connection->isConnected(); }, 5));
    EXPECT_EQ(service.accepted(), 3);
}

TEST_F(PushConnectionTest, AServiceThatIsDownIsTriedAgainWithDoublingWaitsUpToTheLongest)
{
    std::string url;
    {
        ScriptedPushService gone;
        url = gone.url();
    }
    auto connection = connect(url);
    // A service back after a cut is found within 5 s, however long the cut.
    for (double wait : { 1.0, 2.0, 4.0, 5.0, 5.0 }) {
        ASSERT_TRUE(runUntil([&] { return connection->isWaitingToRetry(); }, 5)) << wait;
        advance(wait - 0.01);
        EXPECT_TRUE(connection->isWaitingToRetry()) << "still waiting just before " << wait << " s";
        advance(0.01);
        EXPECT_FALSE(connection->isWaitingToRetry()) << "tried again at " << wait << " s";
    }
}

TEST_F(PushConnectionTest, ARefusedSessionIsNotTriedAgainAndNothingIsHandedOn)
{
    ScriptedPushService service(403);
    auto connection = connect(service.url());
    ASSERT_TRUE(runUntil([&] { return service.accepted() == 1; }, 5));
    runUntil([] { return false; }, 0.1);
    EXPECT_FALSE(connection->isConnected());
    EXPECT_FALSE(connection->isWaitingToRetry());
    advance(PushConnection::kLongestRetrySeconds * 2);
    runUntil([] { return false; }, 0.05);
    EXPECT_EQ(service.accepted(), 1);
    EXPECT_TRUE(received.empty()) << "the refusal's body is no notification";

    // New credentials open it again.
    connection->connect({ "10001", "fresh", "0a1b" });
    ASSERT_TRUE(runUntil([&] { return service.accepted() == 2; }, 5));
}

TEST_F(PushConnectionTest, DisconnectClosesTheStreamAndStopsRetrying)
{
    ScriptedPushService service;
    auto connection = connect(service.url());
    ASSERT_TRUE(runUntil([&] { return connection->isConnected(); }, 5));
    // The same account again keeps the open stream.
    connection->connect({ "10001", "token &=1", "0a1b" });
    EXPECT_TRUE(connection->isConnected());

    connection->disconnect();
    EXPECT_FALSE(connection->isConnected());
    service.write(R"({"msg":"{\"msgHomePage\":true}"})"
                  "\n");
    advance(PushConnection::kLongestRetrySeconds * 2);
    runUntil([] { return false; }, 0.1);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(service.accepted(), 1);
    EXPECT_FALSE(connection->isWaitingToRetry());
}

// The stream opens, idles, drops and opens again on every page left alone:
// none of it shows, so none of it repaints the window. A notification shows
// on a turn of its own, which does.
TEST_F(PushConnectionTest, AStreamThatDropsAndOpensAgainRepaintsNothing)
{
    using testing_support::ScreenTurns;
    ScriptedPushService service;
    std::shared_ptr<PushConnection> connection;
    ScreenTurns opening;
    connection = connect(service.url());
    ASSERT_TRUE(opening.runUntil(
        loop(), [&] { return connection->isConnected(); }, 5));
    EXPECT_EQ(opening.wholeFrames, 0);

    service.drop();
    ScreenTurns dropping;
    ASSERT_TRUE(dropping.runUntil(
        loop(), [&] { return connection->isWaitingToRetry(); }, 5));
    EXPECT_GE(dropping.wakeUps, 1);
    EXPECT_EQ(dropping.wholeFrames, 0) << "the dropped stream shows nothing";

    auto waiting = ScreenTurns::idle(loop(), clock(), PushConnection::kFirstRetrySeconds);
    EXPECT_EQ(waiting.wakeUps, 1);
    EXPECT_EQ(waiting.wholeFrames, 0) << "opening again shows nothing";
    ScreenTurns reopening;
    ASSERT_TRUE(reopening.runUntil(
        loop(), [&] { return connection->isConnected(); }, 5));
    EXPECT_EQ(reopening.wholeFrames, 0);

    service.write(R"({"msg":"{\"msgHomePage\":true}"})"
                  "\n");
    ScreenTurns notified;
    ASSERT_TRUE(notified.runUntil(
        loop(), [&] { return received.size() == 1; }, 5));
    EXPECT_GE(notified.wholeFrames, 1) << "what the notification shows is painted";
}

// A notification whose handler closes the stream drops the ones that came
// after it, even in the same bytes.
TEST_F(PushConnectionTest, AHandlerThatClosesTheStreamGetsNothingMoreFromIt)
{
    ScriptedPushService service;
    std::shared_ptr<PushConnection> connection
        = PushConnection::create(loop(), service.url(), [&](const DataItemPtr& notification) {
              received.push_back(notification);
              connection->disconnect();
          });
    connection->connect({ "10001", "token", "0a1b" });
    ASSERT_TRUE(runUntil([&] { return connection->isConnected(); }, 5));
    service.write(R"({"msg":"first"})"
                  "\n"
                  R"({"msg":"second"})"
                  "\n");
    ASSERT_TRUE(runUntil([&] { return !received.empty(); }, 5));
    runUntil([] { return false; }, 0.1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->getString("msg"), "first");
}

// A service that vanishes without closing the stream (its machine gone: no
// byte, no reset, no answer to the kernel's probes) is noticed within the
// keep-alive bound, and the stream waits to be opened again. Loopback cannot
// lose a peer, so the test runs again in a network namespace of its own
// (a user namespace makes that possible without privileges) and takes that
// loopback down once the stream is open; where the system allows no such
// namespace it is skipped.
TEST_F(PushConnectionTest, AServiceThatVanishesIsNoticedWithinTheKeepAliveBound)
{
    if (!std::getenv(kInOwnNetwork)) {
        char self[4096] = {};
        ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string command = std::string(kInOwnNetwork) + "=1 unshare --user --map-root-user --net '" + self
            + "' --gtest_filter=" + test->test_suite_name() + "." + test->name() + " 2>&1";
        std::string output;
        FILE* child = ::popen(command.c_str(), "r");
        ASSERT_NE(child, nullptr);
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, child))
            output += buffer;
        const int status = ::pclose(child);
        if (output.find("[ RUN      ]") == std::string::npos)
            GTEST_SKIP() << "no network namespace here: " << output;
        EXPECT_EQ(status, 0) << output;
        EXPECT_NE(output.find("[       OK ]"), std::string::npos) << output;
        return;
    }

    ASSERT_TRUE(setLoopbackUp(true));
    // Probes after 1 s of quiet, every second, two unanswered: 3 s.
    HttpEngine::KeepAlive quick { 1, 1, 2 };
    os::Environment::current().singleton<HttpEngine>()->setKeepAliveForTesting(quick);
    ScriptedPushService service;
    auto connection = connect(service.url());
    ASSERT_TRUE(runUntil([&] { return connection->isConnected(); }, 5));
    // Quiet for longer than the probes wait: a service that is there answers them.
    runUntil([] { return false; }, quick.boundSeconds() + 1.0);
    ASSERT_TRUE(connection->isConnected()) << "a quiet service that is there keeps its stream";

    ASSERT_TRUE(setLoopbackUp(false));
    const auto vanished = std::chrono::steady_clock::now();
    EXPECT_TRUE(runUntil([&] { return !connection->isConnected(); }, quick.boundSeconds() + 3.0));
    const double noticed = std::chrono::duration<double>(std::chrono::steady_clock::now() - vanished).count();
    EXPECT_LE(noticed, quick.boundSeconds() + 1.0);
    EXPECT_TRUE(connection->isWaitingToRetry());
    RecordProperty("noticed_after_seconds", std::to_string(noticed));
    ASSERT_TRUE(setLoopbackUp(true));
}

} // namespace
