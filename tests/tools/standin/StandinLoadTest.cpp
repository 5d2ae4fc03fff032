// The stand-in under load: slow clients, bursts of connections, kept-alive
// connections, many logins and pictures asked for again. These use real time
// on 127.0.0.1, with bounds far from what a loaded machine needs.
#include "RawConnection.h"
#include "StandinFixture.h"

#include "standin/SessionStore.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace standin_testing;

std::string crashReportRequest(bool keepAlive)
{
    std::string body = "data=x";
    return "POST /1/util/track_client_active.php.do HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n" + (keepAlive ? "" : "Connection: close\r\n") + "\r\n" + body;
}

class StandinLoadTest : public StandinTest { };

TEST_F(StandinLoadTest, SlowHeadersHoldNoneOfTheWorkersANormalRequestNeeds)
{
    // Each sends the start of its headers and then nothing.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server().port()));
        ASSERT_TRUE(slow.back()->waitConnected(5000));
        ASSERT_TRUE(slow.back()->send("POST /1/user/getUserInfo.do HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }

    // The fixture's client gives up after 5 s; the slow ones wait far longer.
    auto user = login(kHeadmasterPhone);
    EXPECT_FALSE(user->getString("userToken").empty());
    auto profile = call("user/getUserInfo", withPair(user));
    EXPECT_FALSE(profile->hasError()) << profile->message();

    // A connection that stalls inside its headers is let go after a short while.
    EXPECT_TRUE(slow.front()->closedByServer(15000));
}

// Clients that send their request a byte at a time, each byte well inside
// the read time-out: each is dropped once its request has taken longer than
// the server allows, and a normal request is answered all along.
TEST_F(StandinLoadTest, AClientThatDripsItsRequestIsDroppedWhenItsTimeIsUp)
{
    StandinOptions options;
    options.requestReadTime = std::chrono::milliseconds(1000);
    startServer(options);
    const std::string request
        = "POST /1/user/getUserInfo.do HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: " + std::string(4000, 'x');
    std::vector<std::unique_ptr<RawConnection>> drips;
    for (int i = 0; i < 24; ++i) {
        drips.push_back(std::make_unique<RawConnection>(server().port()));
        ASSERT_TRUE(drips.back()->waitConnected(5000));
    }
    std::vector<bool> dropped(drips.size(), false);
    std::size_t sent = 0;
    // A byte every 50 ms for as long as 30 s: without a bound on the whole
    // request the server never drops them.
    for (int round = 0; round < 600 && std::count(dropped.begin(), dropped.end(), false) > 0; ++round) {
        for (std::size_t i = 0; i < drips.size(); ++i) {
            if (dropped[i])
                continue;
            pollfd readable { drips[i]->fd(), POLLIN, 0 };
            char byte;
            const bool closed = ::poll(&readable, 1, 0) == 1 && ::recv(drips[i]->fd(), &byte, 1, 0) <= 0;
            if (closed || !drips[i]->send(request.substr(sent % request.size(), 1)))
                dropped[i] = true;
        }
        ++sent;
        if (round == 10) {
            auto user = login(kHeadmasterPhone);
            EXPECT_FALSE(user->getString("userToken").empty()) << "answered while the drips go on";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(std::count(dropped.begin(), dropped.end(), true), static_cast<long>(drips.size()));
    EXPECT_LT(sent, request.size()) << "dropped before their headers were in";
}

TEST_F(StandinLoadTest, ABurstOfConnectionsIsAcceptedWithoutRetries)
{
    // A connection the listen queue drops is retried by the client's kernel
    // after a second; with a real backlog every handshake completes at once.
    constexpr int kBurst = 200;
    std::vector<std::unique_ptr<RawConnection>> burst;
    for (int i = 0; i < kBurst; ++i)
        burst.push_back(std::make_unique<RawConnection>(server().port()));
    int connected = 0;
    for (const auto& connection : burst)
        connected += connection->waitConnected(900) ? 1 : 0;
    EXPECT_EQ(connected, kBurst);

    for (const auto& connection : burst)
        ASSERT_TRUE(connection->send(crashReportRequest(false)));
    int answered = 0;
    for (const auto& connection : burst)
        answered += connection->readResponse(20000).starts_with("HTTP/1.1 200") ? 1 : 0;
    EXPECT_EQ(answered, kBurst);
}

TEST_F(StandinLoadTest, OneConnectionCarriesSeveralRequests)
{
    RawConnection connection(server().port());
    ASSERT_TRUE(connection.waitConnected(5000));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(connection.send(crashReportRequest(true)));
        std::string response = connection.readResponse(10000);
        EXPECT_TRUE(response.starts_with("HTTP/1.1 200")) << response;
        EXPECT_EQ(response.find("Connection: close"), std::string::npos);
    }
}

TEST_F(StandinLoadTest, APictureIsDrawnOnceForEveryRequestOfIt)
{
    std::string first;
    for (int i = 0; i < 3; ++i) {
        auto reply = client().Get("/img/drawn-only-here.png");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->get_header_value("Content-Type"), "image/png");
        if (i == 0)
            first = reply->body;
        EXPECT_EQ(reply->body, first);
    }
    EXPECT_EQ(server().picturesDrawnForTesting(), 1u);
}

TEST(StandinSessionStoreTest, ManyLoginsSweepNowAndThenNotOnEachLogin)
{
    SessionStore store(std::chrono::seconds(60));
    for (int i = 0; i < 10000; ++i)
        store.open(std::to_string(i));
    EXPECT_EQ(store.size(), 10000u);
    // From 256 sessions on, a sweep each time the store has doubled.
    EXPECT_LE(store.sweepCountForTesting(), 7u);

    store.advanceForTesting(std::chrono::seconds(61));
    for (int i = 0; i < 10000; ++i)
        store.open("again" + std::to_string(i));
    // The expired ones went in a sweep along the way.
    EXPECT_LT(store.size(), 20000u);
    EXPECT_LE(store.sweepCountForTesting(), 10u);
}

} // namespace
