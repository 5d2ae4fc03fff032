// The push stream on the service's side: an admitted stream stays open while
// it idles, it ends with its session whatever ended that, the kernel probes
// a peer that went quiet, and the streams of a device, an account and the
// whole service are bounded, so requests are answered beside them. Real
// time on 127.0.0.1, with bounds far from what a loaded machine needs.
#include "RawConnection.h"
#include "StandinFixture.h"

#include <netinet/tcp.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace standin_testing;

constexpr const char* kHeadmasterId = "10001";
constexpr const char* kWangId = "10002";

class StandinPushTest : public StandinTest {
protected:
    // The request that opens a stream for the pair and the device.
    static std::string streamRequest(const DataItemPtr& user, const std::string& device)
    {
        const std::string body = "userId=" + user->getString("userId") + "&userToken=" + user->getString("userToken")
            + "&deviceToken=" + device;
        return "POST /push/connect HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    // A stream the service admitted: its head and its empty first line (the
    // chunk "1\r\n\n\r\n") are in. nullptr, with a failure, when it was not.
    std::unique_ptr<RawConnection> openStream(const DataItemPtr& user, const std::string& device)
    {
        auto connection = std::make_unique<RawConnection>(server().port());
        if (!connection->waitConnected(5000) || !connection->send(streamRequest(user, device))) {
            ADD_FAILURE() << "no connection for device " << device;
            return nullptr;
        }
        const std::string head = connection->readUntil("\r\n\r\n1\r\n\n\r\n", 5000);
        if (!head.starts_with("HTTP/1.1 200")) {
            ADD_FAILURE() << "device " << device << " not admitted: " << head;
            return nullptr;
        }
        return connection;
    }

    // The HTTP status the service answers a stream request with.
    int refusedWith(const DataItemPtr& user, const std::string& device)
    {
        RawConnection connection(server().port());
        if (!connection.waitConnected(5000) || !connection.send(streamRequest(user, device)))
            return 0;
        const std::string head = connection.readUntil("\r\n", 5000);
        return head.size() > 12 ? std::stoi(head.substr(9, 3)) : 0;
    }
};

TEST_F(StandinPushTest, AnIdleStreamOutlivesTheRequestClockAndCarriesTheNextPush)
{
    StandinOptions options;
    options.requestReadTime = std::chrono::milliseconds(200);
    startServer(options);
    auto user = login(kHeadmasterPhone);
    auto stream = openStream(user, "0a");
    ASSERT_NE(stream, nullptr);

    // Many times the time a request may take to arrive, and nothing written.
    EXPECT_FALSE(stream->closedByServer(1500)) << "an admitted stream is not a slow request";
    EXPECT_EQ(server().pushStreamCountForTesting(kHeadmasterId), 1u);

    server().pushTo(kHeadmasterId, *DataItem::fromDictionary({ { "msgHomePage", true } }));
    EXPECT_NE(stream->readUntil("msgHomePage", 5000), "");

    // A device that closes its stream frees its worker without a push to write.
    stream.reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server().pushStreamCountForTesting(kHeadmasterId) > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(server().pushStreamCountForTesting(kHeadmasterId), 0u);
}

// Every road that ends a session ends that session's streams at once, and
// no stream of another session: of another account, and (where the road
// ends one session only) of the same account on another device.
TEST_F(StandinPushTest, EndingASessionEndsItsStreamsAtOnce)
{
    struct Road {
        const char* name;
        bool sameAccountStays; // the road ends that one session only
        std::function<void(const DataItemPtr& user)> end;
    };
    const Road roads[] = {
        { "sign-out", true,
            [this](const DataItemPtr& user) { EXPECT_FALSE(call("user/logout", withPair(user))->hasError()); } },
        { "password change", false,
            [this](const DataItemPtr& user) {
                auto reply = call("user/changePassword",
                    withPair(user, { { "oldPassword", kDemoPassword }, { "password", "qm654321" } }));
                EXPECT_FALSE(reply->hasError()) << reply->message();
            } },
        { "expiry", true,
            [this](const DataItemPtr& user) {
                server().advanceClockForTesting(std::chrono::seconds(30));
                EXPECT_TRUE(isRelogin(call("user/getUserInfo", withPair(user))));
            } },
        // Nothing uses the session again: its time running out ends it.
        { "expiry unused", true,
            [this](const DataItemPtr&) { server().advanceClockForTesting(std::chrono::seconds(30)); } },
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        startServer(StandinOptions());
        auto ending = login(kHeadmasterPhone);
        auto endingStream = openStream(ending, "0a");
        // The fixture's sessions live 60 s: on the expiry road the first
        // session is 30 s older than the others.
        server().advanceClockForTesting(std::chrono::seconds(31));
        auto sameAccount = login(kHeadmasterPhone);
        auto sameAccountStream = openStream(sameAccount, "0b");
        auto otherAccountStream = openStream(login(kTeacherWangPhone), "0c");
        ASSERT_TRUE(endingStream && sameAccountStream && otherAccountStream);

        const auto started = std::chrono::steady_clock::now();
        road.end(ending);
        EXPECT_TRUE(endingStream->closedByServer(2000));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));

        EXPECT_FALSE(otherAccountStream->closedByServer(200));
        EXPECT_EQ(server().pushStreamCountForTesting(kWangId), 1u);
        if (road.sameAccountStays) {
            EXPECT_FALSE(sameAccountStream->closedByServer(200));
            EXPECT_EQ(server().pushStreamCountForTesting(kHeadmasterId), 1u);
        }
        // The ended session cannot open a stream again.
        EXPECT_EQ(refusedWith(ending, "0a"), 403);
    }
}

TEST_F(StandinPushTest, ADeviceHoldsOneStreamAnAccountAFewTheServiceItsBound)
{
    StandinOptions options;
    options.pushStreamsPerAccount = 3;
    options.pushStreams = 4;
    startServer(options);
    auto headmaster = login(kHeadmasterPhone);

    // The same device again replaces its stream.
    auto first = openStream(headmaster, "01");
    auto again = openStream(headmaster, "01");
    ASSERT_TRUE(first && again);
    EXPECT_TRUE(first->closedByServer(2000));
    EXPECT_EQ(server().pushStreamCountForTesting(kHeadmasterId), 1u);

    // A device beyond the account's bound ends the account's oldest stream.
    std::vector<std::unique_ptr<RawConnection>> devices;
    for (const char* device : { "02", "03", "04" })
        devices.push_back(openStream(headmaster, device));
    EXPECT_TRUE(again->closedByServer(2000)) << "device 01 was the oldest";
    EXPECT_FALSE(devices.front()->closedByServer(200));
    EXPECT_EQ(server().pushStreamCountForTesting(kHeadmasterId), 3u);

    // The service's bound: a fourth stream in all, then a refusal the app
    // tries again later (not the relogin answer).
    auto wang = login(kTeacherWangPhone);
    auto wangStream = openStream(wang, "05");
    ASSERT_NE(wangStream, nullptr);
    EXPECT_EQ(refusedWith(login(kTeacherChenPhone), "06"), 503);
    EXPECT_EQ(server().pushStreamCountForTesting(), 4u);
}

TEST_F(StandinPushTest, TheKernelProbesTheDeviceOfAQuietStream)
{
    auto stream = openStream(login(kHeadmasterPhone), "0a");
    ASSERT_NE(stream, nullptr);
    int checked = 0;
    forEachServerConnection(server().port(), [&](int fd) {
        auto option = [fd](int level, int name) {
            int value = -1;
            socklen_t size = sizeof value;
            return ::getsockopt(fd, level, name, &value, &size) == 0 ? value : -1;
        };
        EXPECT_EQ(option(SOL_SOCKET, SO_KEEPALIVE), 1);
        // A vanished device is let go within 60 + 3 x 10 seconds.
        EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPIDLE), 60);
        EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPINTVL), 10);
        EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPCNT), 3);
        ++checked;
    });
    EXPECT_GE(checked, 1);
}

// 500 streams open and 300 clients sending their requests a byte at a time
// hold workers; a login on a new connection is answered beside them as
// quickly as on an idle server.
TEST_F(StandinPushTest, LoginsAreAnsweredBeside500StreamsAnd300DrippingClients)
{
    StandinOptions options;
    options.pushStreamsPerAccount = 500;
    startServer(options);
    auto timeLogin = [this] {
        httplib::Client fresh("127.0.0.1", server().port());
        const auto started = std::chrono::steady_clock::now();
        auto reply = fresh.Post("/1/user/login.do?productname=quillmere&version=100",
            httplib::Params { { "phone", kTeacherWangPhone }, { "password", kDemoPassword } });
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_TRUE(reply && reply->status == 200);
        return std::chrono::duration<double, std::milli>(took).count();
    };
    auto median = [&timeLogin] {
        std::vector<double> times;
        for (int i = 0; i < 5; ++i)
            times.push_back(timeLogin());
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    const double idle = median();

    auto user = login(kHeadmasterPhone);
    // Asked for all at once, then each one's head read.
    std::vector<std::unique_ptr<RawConnection>> streams;
    for (int i = 0; i < 500; ++i) {
        char device[8];
        std::snprintf(device, sizeof device, "%04x", i);
        streams.push_back(std::make_unique<RawConnection>(server().port()));
        ASSERT_TRUE(streams.back()->waitConnected(5000));
        ASSERT_TRUE(streams.back()->send(streamRequest(user, device)));
    }
    for (const auto& stream : streams)
        ASSERT_NE(stream->readUntil("\r\n\r\n1\r\n\n\r\n", 10000), "");
    ASSERT_EQ(server().pushStreamCountForTesting(kHeadmasterId), 500u);
    const std::string slow = "POST /1/user/getUserInfo.do HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    std::vector<std::unique_ptr<RawConnection>> drips;
    for (int i = 0; i < 300; ++i) {
        drips.push_back(std::make_unique<RawConnection>(server().port()));
        ASSERT_TRUE(drips.back()->waitConnected(5000));
        drips.back()->send(slow.substr(0, 1));
    }
    for (std::size_t at = 1; at < 3; ++at)
        for (const auto& drip : drips)
            drip->send(slow.substr(at, 1));

    const double loaded = median();
    RecordProperty("login_idle_ms", std::to_string(idle));
    RecordProperty("login_loaded_ms", std::to_string(loaded));
    // The goal is 100 ms on a release build; this build carries sanitizers
    // and shares the machine, so the bound here is the idle login's time
    // plus that goal.
    EXPECT_LT(loaded, idle + 100.0) << "idle " << idle << " ms";
    EXPECT_EQ(server().pushStreamCountForTesting(kHeadmasterId), 500u) << "every stream stayed open";
}

} // namespace
