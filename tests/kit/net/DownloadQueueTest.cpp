/*
 * Checks how the download queue shares connections between listeners. Adding a listener to an
 * address already being fetched joins the running connection, removing the last one stops it, and
 * a finished connection leaves the queue. The listeners only count their callbacks, and settle()
 * runs the event loop until the expected ones have come.
 */
#include "kit/net/DownloadQueue.h"

#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"
#include "support/RawTcpServer.h"

#include <gtest/gtest.h>

namespace {

using testing_support::LoopbackServer;
using testing_support::RawTcpServer;

// Counts callbacks and keeps the last body, so one instance can serve several requests in a test
// and its counts add up.
class Listener : public DataHttpConnectionDelegate {
public:
    int received = 0, errors = 0, progress = 0;
    std::string body;
    void onError(DataHttpConnection&, const HttpError&) override { ++errors; }
    void onReceived(DataHttpConnection&, const std::string& data) override
    {
        ++received;
        body = data;
    }
    void onDownloadedSize(DataHttpConnection&, std::int64_t) override { ++progress; }
};

// Answers no progress: it still gets the reply.
class QuietListener : public DataHttpConnectionDelegate {
public:
    int received = 0;
    void onError(DataHttpConnection&, const HttpError&) override { }
    void onReceived(DataHttpConnection&, const std::string&) override { ++received; }
};

class DownloadQueueTest : public testing_support::EnvironmentTest {
protected:
    // Waits up to 5 seconds, then a little longer so that a surplus callback would be counted.
    // Running out of time is not a failure in itself; the checks after it decide.
    void settle(const std::function<bool()>& done)
    {
        runUntil(done, 5);
        runUntil([] { return false; }, 0.05);
    }
};

TEST_F(DownloadQueueTest, ListenersShareOneConnection)
{
    LoopbackServer server;
    server.reply("/pic", "bytes", 200, "image/png");
    server.reply("/form", "posted", 200, "text/plain");
    server.start();
    auto a = std::make_shared<Listener>();
    auto b = std::make_shared<QuietListener>();
    auto first = DownloadQueue::addRequestURL(server.url("/pic"), a);
    auto second = DownloadQueue::addRequestURL(server.url("/pic"), b);
    EXPECT_EQ(first, second);
    settle([&] { return a->received && b->received; });
    EXPECT_EQ(a->received, 1);
    EXPECT_EQ(a->body, "bytes");
    EXPECT_GE(a->progress, 1);
    EXPECT_EQ(b->received, 1);
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(DownloadQueue::sharedDownloadQueue()->connectionCount(), 0u);

    // The first connection has ended and left the queue, so the same address now needs a new one
    // and a second request reaches the server.
    auto third = DownloadQueue::addRequestURL(server.url("/pic"), a);
    EXPECT_NE(third, first);
    settle([&] { return a->received == 2; });
    EXPECT_EQ(server.requestCount(), 2u);

    // Another body is another request.
    auto p1 = DownloadQueue::addRequestURL(server.url("/form"), std::string("x=1"), a);
    auto p2 = DownloadQueue::addRequestURL(server.url("/form"), std::string("x=2"), a);
    EXPECT_NE(p1, p2);
    // Two replies for the picture and one for each form body make 4.
    settle([&] { return a->received == 4; });
    EXPECT_EQ(a->received, 4);
}

TEST_F(DownloadQueueTest, LastListenerLeavingStopsTheConnection)
{
    RawTcpServer server([](auto& c) {
        c.readRequest();
        c.pause(0.3);
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        c.pause(0.5);
    });
    auto queue = DownloadQueue::sharedDownloadQueue();
    auto a = std::make_shared<Listener>();
    auto b = std::make_shared<Listener>();
    auto twice = std::make_shared<Listener>();
    std::string url = server.url("/slow");
    DownloadQueue::addRequestURL(url, a);
    DownloadQueue::addRequestURL(url, b);
    DownloadQueue::addRequestURL(url, twice);
    // The same listener is added twice but removed once below, and it must still hear nothing, so
    // additions are not counted.
    DownloadQueue::addRequestURL(url, twice);
    DownloadQueue::removeRequestURL(url, twice);
    DownloadQueue::removeRequestURL(url, a);
    EXPECT_EQ(queue->connectionCount(), 1u);
    settle([&] { return b->received > 0; });
    EXPECT_EQ(b->received, 1);
    EXPECT_EQ(a->received + twice->received, 0);

    // The earlier connection has finished, so this opens a new one, and removing its only listener
    // has to empty the queue at once.
    DownloadQueue::addRequestURL(url, a);
    DownloadQueue::removeRequestURL(url, a);
    EXPECT_EQ(queue->connectionCount(), 0u);
    // Stopping an address that was never requested must do nothing.
    DownloadQueue::stopRequestURL(server.url("/never"));
    // Outlasts the server's 0.3-second pause, so a reply to the stopped request would be noticed.
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(a->received + a->errors, 0);
}

TEST_F(DownloadQueueTest, EndedListenerIsSkippedAndErrorsReachTheOthers)
{
    LoopbackServer server;
    server.reply("/gone", "no", 404, "text/plain");
    server.start();
    auto kept = std::make_shared<Listener>();
    {
        // The listener is destroyed at the end of this block while its request is under way, so
        // the queue must not keep it alive or call it.
        auto ended = std::make_shared<Listener>();
        DownloadQueue::addRequestURL(server.url("/gone"), ended);
    }
    DownloadQueue::addRequestURL(server.url("/gone"), kept);
    settle([&] { return kept->errors > 0; });
    EXPECT_EQ(kept->errors, 1);
    EXPECT_EQ(DownloadQueue::sharedDownloadQueue()->connectionCount(), 0u);
}

} // namespace
