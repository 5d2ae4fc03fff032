#include "kit/net/DataSilentConnection.h"

#include "kit/constant/AppSettings.h"
#include "kit/net/ClientIdentity.h"
#include "platform/os/Log.h"
#include "platform/ui/Application.h"

#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"
#include "support/RawTcpServer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using testing_support::LoopbackServer;
using testing_support::RawTcpServer;

class DataSilentConnectionTest : public testing_support::EnvironmentTest {
protected:
    DataSilentConnectionTest() { AppSettings::current().APP_PRODUCT_NAME = "quillmere"; }

    struct Seen {
        int successes = 0;
        int errors = 0;
        std::string body;
        std::optional<HttpError> error;
        std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    };
    DataSilentConnection::Ptr start(const std::string& url, Seen& seen, const std::string& agent = "")
    {
        auto request = DataSilentConnection::postURL(url, std::nullopt, agent, [&seen](const auto&, const auto& b) {
            ++seen.successes;
            seen.body = b;
        });
        request->setErrorCallBack([&seen](const auto&, const HttpError& e) {
            ++seen.errors;
            seen.error = e;
        });
        request->setProgressCallBack(
            [&seen](const auto&, std::int64_t got, std::int64_t total) { seen.progress.emplace_back(got, total); });
        return request;
    }
    void settle(Seen& seen)
    {
        runUntil([&] { return seen.successes + seen.errors > 0; }, 5);
        runUntil([] { return false; }, 0.05);
    }
};

TEST_F(DataSilentConnectionTest, DeliversBytesWithTheProductsAgentUnlessGivenOne)
{
    LoopbackServer server;
    server.reply("/icon.png", std::string("\x89PNG\r\n\x1a\n", 8), 200, "image/png");
    server.start();

    Seen plain, custom;
    std::weak_ptr<DataSilentConnection> weak = start(server.url("/icon.png"), plain);
    settle(plain);
    start(server.url("/icon.png"), custom, "Other/1.0");
    settle(custom);

    EXPECT_EQ(plain.successes, 1);
    EXPECT_EQ(plain.errors, 0);
    EXPECT_EQ(plain.body, std::string("\x89PNG\r\n\x1a\n", 8));
    ASSERT_FALSE(plain.progress.empty());
    EXPECT_EQ(plain.progress.back(), std::make_pair(std::int64_t(8), std::int64_t(8)));
    EXPECT_TRUE(weak.expired());
    std::set<std::string> agents;
    for (const auto& r : server.requests())
        agents.insert(r.header("User-Agent"));
    EXPECT_EQ(agents, (std::set<std::string> { "quillmere-iphone-client", "Other/1.0" }));
}

TEST_F(DataSilentConnectionTest, StatusErrorCallsOnlyTheErrorCallbackOnce)
{
    LoopbackServer server;
    server.reply("/missing", "nope", 404, "text/plain");
    server.start();
    Seen seen;
    start(server.url("/missing"), seen);
    settle(seen);
    EXPECT_EQ(seen.successes, 0);
    EXPECT_EQ(seen.errors, 1);
    ASSERT_TRUE(seen.error);
    EXPECT_EQ(seen.error->localizedDescription, "HTTP 404 error: not found");
}

TEST_F(DataSilentConnectionTest, UnannouncedLengthReportsTotalZero)
{
    LoopbackServer server;
    server.server().Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
            sink.write("abc", 3);
            sink.done();
            return true;
        });
    });
    server.start();
    Seen seen;
    start(server.url("/chunked"), seen);
    settle(seen);
    EXPECT_EQ(seen.body, "abc");
    ASSERT_FALSE(seen.progress.empty());
    EXPECT_EQ(seen.progress.back().second, 0);
}

TEST_F(DataSilentConnectionTest, StoppedRequestReportsNothingMore)
{
    RawTcpServer server([](auto& c) {
        c.readRequest();
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nab");
        c.pause(0.3);
        c.send("cdef");
        c.pause(1);
    });
    Seen seen;
    auto request = start(server.url("/"), seen);
    std::weak_ptr<DataSilentConnection> weak = request;
    runUntil([&] { return !seen.progress.empty(); }, 5);
    request->stopLoading();
    request.reset();
    runUntil([] { return false; }, 0.6);
    EXPECT_EQ(seen.progress.size(), 1u);
    EXPECT_EQ(seen.successes + seen.errors, 0);
    EXPECT_TRUE(weak.expired());
}

} // namespace

namespace {

// The main thread counts its own asks at once; an ask from another thread
// is queued to it, and a give-back on the main thread waits behind it, so
// the indicator is never left on by a give-back counted first.
TEST_F(DataSilentConnectionTest, TheActivityIndicatorCountsAtOnceOnTheMainThreadAndInOrderFromOthers)
{
    auto& app = ui::Application::shared();
    ClientIdentity::showNetworkIndicator();
    EXPECT_TRUE(app.isNetworkActivityIndicatorVisible()) << "no turn of the loop needed";
    EXPECT_EQ(ClientIdentity::networkActivityCount(), 1);
    ClientIdentity::hiddenNetworkIndicator();
    EXPECT_FALSE(app.isNetworkActivityIndicatorVisible());

    std::thread worker([] { ClientIdentity::showNetworkIndicator(); });
    worker.join();
    EXPECT_FALSE(app.isNetworkActivityIndicatorVisible()) << "an ask from another thread waits for the loop";
    ClientIdentity::hiddenNetworkIndicator();
    runUntil([] { return false; }, 0.02);
    EXPECT_FALSE(app.isNetworkActivityIndicatorVisible());
    EXPECT_EQ(ClientIdentity::networkActivityCount(), 0);
}

TEST_F(DataSilentConnectionTest, RequestsShowTheActivityIndicatorAndCountAndLabelThemselvesUnderTheDebugSwitches)
{
    auto& settings = AppSettings::current();
    settings.APP_DEBUG_ENABLED = true;
    settings.APP_DEBUG_PRINT_REQUEST_COUNT = true;
    std::vector<std::string> lines;
    env().log().setLevel(os::Log::Level::Debug);
    env().log().setSink([&](os::Log::Level, const std::string&, const std::string& line) {
        if (line.find("Object Count") != std::string::npos)
            lines.push_back(line);
    });
    auto& app = ui::Application::shared();
    LoopbackServer server;
    // The reply waits until the test has looked at the indicator.
    std::atomic<bool> answer { false };
    auto held = [&](const httplib::Request&, httplib::Response& response) {
        while (!answer)
            std::this_thread::yield();
        response.set_content("abc", "text/plain");
    };
    server.server().Get("/a", held);
    server.server().Post("/a", held);
    server.start();

    Seen seen;
    start(server.url("/a"), seen);
    runUntil([&] { return app.isNetworkActivityIndicatorVisible(); }, 5);
    EXPECT_TRUE(app.isNetworkActivityIndicatorVisible()) << "shown while the request is out";
    answer = true;
    settle(seen);
    EXPECT_EQ(seen.successes, 1);
    EXPECT_FALSE(app.isNetworkActivityIndicatorVisible());
    EXPECT_EQ(ClientIdentity::networkActivityCount(), 0);
    EXPECT_EQ(lines,
        (std::vector<std::string> { "DataSilentConnection Object Count(++): 1",
            "DataHttpConnection Object Count(++): 1", "DataHttpConnection Object Count(--): 0",
            "DataSilentConnection Object Count(--): 0" }));

    // Stopped at once: no callback, and the indicator is given back once.
    Seen stopped;
    auto request = start(server.url("/a"), stopped);
    request->stopLoading();
    request.reset();
    runUntil([] { return false; }, 0.05);
    EXPECT_EQ(stopped.successes + stopped.errors, 0);
    EXPECT_FALSE(app.isNetworkActivityIndicatorVisible());
    EXPECT_EQ(ClientIdentity::networkActivityCount(), 0);

    // On Wi-Fi the debug switch labels every request.
    auto seenRequests = server.requests();
    ASSERT_GE(seenRequests.size(), 1u);
    const auto& labelled = seenRequests.front();
    EXPECT_EQ(labelled.header("Debug-ProductName"), "quillmere");
    EXPECT_EQ(labelled.header("Debug-IsWiFi"), "1");
    EXPECT_EQ(labelled.header("Debug-ClientName"), "quillmere-iphone-" + settings.versionName);
    EXPECT_EQ(labelled.header("Debug-UUID").size(), 32u);

    settings.APP_DEBUG_ENABLED = false;
    lines.clear();
    Seen quiet;
    start(server.url("/a"), quiet);
    settle(quiet);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(server.requests().back().header("Debug-ProductName"), "");
    env().log().setSink(nullptr);
}

} // namespace
