// How connections reach a worker: a connection holds one only while its
// request, in whole, is answered. Clients that send slowly wait beside the
// workers, a request that arrives in pieces or asks to go on before its body
// is answered, and the workers of a burst end again once idle. Bounded waits
// on conditions, no timing margins.
#include "RawConnection.h"
#include "StandinFixture.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace standin_testing;

class StandinFrontTest : public StandinTest {
protected:
    // Waits up to the time for the condition.
    template <class Condition> static bool eventually(Condition condition, std::chrono::milliseconds most)
    {
        const auto deadline = std::chrono::steady_clock::now() + most;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    static std::string loginRequest(const std::string& extraHeaders = "")
    {
        const std::string body = std::string("phone=") + kTeacherWangPhone + "&password=" + kDemoPassword
            + "&pad=" + std::string(2000, 'x');
        return "POST /1/user/login.do?productname=quillmere&version=100 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\n"
            + extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }
};

TEST_F(StandinFrontTest, SlowClientsWaitWithoutAWorker)
{
    const std::string slow = "POST /1/user/getUserInfo.do HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    std::vector<std::unique_ptr<RawConnection>> slowClients;
    for (int i = 0; i < 300; ++i) {
        slowClients.push_back(std::make_unique<RawConnection>(server().port()));
        ASSERT_TRUE(slowClients.back()->waitConnected(5000));
        ASSERT_TRUE(slowClients.back()->send(slow.substr(0, 10)));
    }
    ASSERT_TRUE(eventually([&] { return server().waitingConnectionsForTesting() >= 300; }, std::chrono::seconds(10)))
        << server().waitingConnectionsForTesting();
    EXPECT_LE(server().workerCountForTesting(), 16u) << "the slow clients hold no worker";
    auto reply = call("user/login", { { "phone", kTeacherWangPhone }, { "password", kDemoPassword } });
    EXPECT_FALSE(reply->hasError()) << reply->message();
}

TEST_F(StandinFrontTest, ARequestInPiecesAndOneThatWaitsToGoOnAreAnswered)
{
    const std::string request = loginRequest();
    RawConnection pieces(server().port());
    ASSERT_TRUE(pieces.waitConnected(5000));
    const std::size_t headEnd = request.find("\r\n\r\n");
    std::size_t sent = 0;
    for (std::size_t at : { std::size_t(5), headEnd - 3, headEnd + 2, headEnd + 900 }) {
        ASSERT_TRUE(pieces.send(request.substr(sent, at - sent)));
        sent = at;
        EXPECT_EQ(pieces.readUntil("HTTP/1.1", 50), "") << "nothing is answered before the request is in";
    }
    ASSERT_TRUE(pieces.send(request.substr(headEnd + 900)));
    EXPECT_NE(pieces.readResponse(5000).find("userToken"), std::string::npos);
    // The connection stays open for its next request.
    ASSERT_TRUE(pieces.send(request));
    EXPECT_NE(pieces.readResponse(5000).find("userToken"), std::string::npos);

    // A client that asks before sending its body (as curl does) is told to go on.
    const std::string asking = loginRequest("Expect: 100-continue\r\n");
    RawConnection waiting(server().port());
    ASSERT_TRUE(waiting.waitConnected(5000));
    const std::size_t askEnd = asking.find("\r\n\r\n") + 4;
    ASSERT_TRUE(waiting.send(asking.substr(0, askEnd)));
    EXPECT_NE(waiting.readUntil("100 Continue\r\n\r\n", 5000), "");
    ASSERT_TRUE(waiting.send(asking.substr(askEnd)));
    EXPECT_NE(waiting.readResponse(5000).find("userToken"), std::string::npos);
}

TEST_F(StandinFrontTest, TheWorkersOfABurstEndOnceIdle)
{
    StandinOptions options;
    options.workerIdleTime = std::chrono::milliseconds(200);
    options.pushStreamsPerAccount = 100;
    startServer(options);
    auto user = login(kHeadmasterPhone);
    const std::size_t before = server().workerCountForTesting();
    {
        // Each open push stream holds a worker.
        std::vector<std::unique_ptr<RawConnection>> streams;
        for (int i = 0; i < 100; ++i) {
            char device[8];
            std::snprintf(device, sizeof device, "%04x", i);
            const std::string body = "userId=" + user->getString("userId")
                + "&userToken=" + user->getString("userToken") + "&deviceToken=" + device;
            streams.push_back(std::make_unique<RawConnection>(server().port()));
            ASSERT_TRUE(streams.back()->waitConnected(5000));
            ASSERT_TRUE(streams.back()->send("POST /push/connect HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                             "application/x-www-form-urlencoded\r\nContent-Length: "
                + std::to_string(body.size()) + "\r\n\r\n" + body));
        }
        for (const auto& stream : streams)
            ASSERT_NE(stream->readUntil("\r\n\r\n1\r\n\n\r\n", 10000), "");
        EXPECT_GE(server().workerCountForTesting(), 100u);
    }
    EXPECT_TRUE(eventually([&] { return server().workerCountForTesting() <= before; }, std::chrono::seconds(20)))
        << server().workerCountForTesting() << " workers, " << before << " before the burst";
    EXPECT_FALSE(call("user/login", { { "phone", kTeacherWangPhone }, { "password", kDemoPassword } })->hasError());
}

} // namespace
