#include "kit/net/HttpTransfer.h"

#include "kit/net/CurlCalls.h"
#include "kit/net/DataHttpUri.h"
#include "kit/net/HttpEngine.h"
#include "platform/media/MediaModule.h"
#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"
#include "support/RawTcpServer.h"
#include "support/ScreenTurns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

using testing_support::LoopbackServer;
using testing_support::RawTcpServer;

class HttpTransferTest : public testing_support::EnvironmentTest {
protected:
    struct Outcome {
        std::vector<std::string> events;
        std::optional<HttpResponse> response;
        std::string body;
        std::optional<HttpError> error;
        bool done = false;
    };

    std::shared_ptr<HttpTransfer> run(HttpTransfer::Request request, Outcome& out, double seconds = 10)
    {
        auto t = start(std::move(request), out);
        EXPECT_TRUE(runUntil([&] { return out.done; }, seconds));
        return t;
    }
    std::shared_ptr<HttpTransfer> start(HttpTransfer::Request request, Outcome& out)
    {
        HttpTransfer::Handlers h;
        h.response = [&out](const HttpResponse& r) {
            out.events.push_back("response");
            out.response = r;
        };
        h.data = [&out](std::string chunk) {
            out.events.push_back("data");
            out.body += chunk;
        };
        h.complete = [&out](const std::optional<HttpError>& e) {
            out.events.push_back("complete");
            out.error = e;
            out.done = true;
        };
        return HttpTransfer::start(loop(), std::move(request), std::move(h));
    }
};

TEST_F(HttpTransferTest, GetAndPostReachTheServerWithTheUserAgent)
{
    LoopbackServer server;
    server.reply("/a", R"({"result":true})");
    server.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(300000, 'z'), "text/plain");
    });
    server.start();

    Outcome get;
    run({ server.url("/a"), std::nullopt, {}, "agent-x" }, get);
    EXPECT_FALSE(get.error);
    EXPECT_EQ(get.body, R"({"result":true})");
    ASSERT_TRUE(get.response);
    EXPECT_EQ(get.response->statusCode, 200);
    EXPECT_EQ(get.response->header("content-length"), "15");
    EXPECT_EQ(get.events.front(), "response");
    EXPECT_EQ(get.events.back(), "complete");

    Outcome post;
    run({ server.url("/a"), std::string("k=v&x=1"), {}, "agent-y" }, post);
    EXPECT_FALSE(post.error);

    Outcome big;
    run({ server.url("/big"), std::nullopt, {}, "a" }, big);
    EXPECT_EQ(big.body.size(), 300000u);

    // The server records a request once it has answered, so the order may vary.
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    auto find = [&](const std::string& agent) {
        for (const auto& r : seen)
            if (r.header("User-Agent") == agent)
                return r;
        return LoopbackServer::Seen {};
    };
    EXPECT_EQ(find("agent-x").method, "GET");
    auto sent = find("agent-y");
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, "k=v&x=1");
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent.header("Cookie"), "");
}

// libcurl loads from its module with the first transfer. Without the module
// a transfer fails through its own error on a later turn of the loop, and no
// service address is built.
TEST_F(HttpTransferTest, WithoutTheCurlModuleATransferFailsThroughItsOwnError)
{
    std::string error;
    const CurlCalls* curl = CurlCalls::load(&error);
    ASSERT_NE(curl, nullptr) << error;
#define QM_EXPECT_CALL(name) EXPECT_NE(curl->name, nullptr) << #name;
    QM_CURL_CALLS(QM_EXPECT_CALL)
#undef QM_EXPECT_CALL
    EXPECT_TRUE(DataHttpUri::buildFullURI("/api/x", false, DataHttpUri::kAppApi));

    testing_support::TempDir empty;
    media::MediaModule::setDirectoryForTesting(empty.path());
    struct Restore {
        ~Restore() { media::MediaModule::setDirectoryForTesting(""); }
    } restore;
    Outcome out;
    start({ "http://127.0.0.1:9/", std::nullopt, {}, "a" }, out);
    EXPECT_FALSE(out.done);
    EXPECT_TRUE(runUntil([&] { return out.done; }, 5));
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->localizedDescription, "The network library could not be loaded.");
    EXPECT_EQ(out.events, std::vector<std::string> { "complete" });
    EXPECT_FALSE(DataHttpUri::buildFullURI("/api/x", false, DataHttpUri::kAppApi));
}

// The desktop app holds the engine until its first frame is painted: what is
// asked for meanwhile waits, in order, counts as active and may be
// cancelled, and starts once the engine is let go.
TEST_F(HttpTransferTest, TransfersAskedForWhileTheEngineIsHeldStartWhenItIsLetGo)
{
    LoopbackServer server;
    server.reply("/a", "one", 200, "text/plain");
    server.reply("/b", "two", 200, "text/plain");
    server.start();
    auto engine = env().singleton<HttpEngine>();
    engine->hold();
    Outcome first, cancelled, second;
    start({ server.url("/a"), std::nullopt, {}, "a" }, first);
    auto dropped = start({ server.url("/b"), std::nullopt, {}, "a" }, cancelled);
    start({ server.url("/b"), std::nullopt, {}, "a" }, second);
    runUntilIdle();
    EXPECT_EQ(engine->activeCount(), 3u);
    EXPECT_TRUE(first.events.empty());
    dropped->cancel();
    EXPECT_EQ(engine->activeCount(), 2u);

    engine->letGo();
    EXPECT_TRUE(runUntil([&] { return first.done && second.done; }));
    EXPECT_FALSE(first.error);
    EXPECT_EQ(first.body, "one");
    EXPECT_EQ(second.body, "two");
    EXPECT_TRUE(cancelled.events.empty());
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(engine->activeCount(), 0u);
}

TEST_F(HttpTransferTest, StatusAtTheLimitEndsWithTheStatusError)
{
    LoopbackServer server;
    server.reply("/399", "fine", 399, "text/plain");
    server.reply("/404", "missing page body", 404, "text/html");
    server.start();

    Outcome ok;
    run({ server.url("/399"), std::nullopt, {}, "a" }, ok);
    EXPECT_FALSE(ok.error);
    EXPECT_EQ(ok.body, "fine");

    Outcome bad;
    run({ server.url("/404"), std::nullopt, {}, "a" }, bad);
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->code, 404);
    EXPECT_EQ(bad.error->localizedDescription, "HTTP 404 error: not found");
    EXPECT_EQ(bad.body, "");
    EXPECT_EQ(bad.events, (std::vector<std::string> { "response", "complete" }));
}

TEST_F(HttpTransferTest, RedirectsFollowHttpOnly)
{
    LoopbackServer server;
    server.reply("/target", "arrived", 200, "text/plain");
    server.server().Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/target"); });
    server.server().Get(
        "/file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    server.server().Get(
        "/ftp", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/x"); });
    server.start();

    Outcome hop;
    run({ server.url("/hop"), std::nullopt, {}, "a" }, hop);
    EXPECT_FALSE(hop.error);
    EXPECT_EQ(hop.body, "arrived");

    for (const char* path : { "/file", "/ftp" }) {
        Outcome out;
        run({ server.url(path), std::nullopt, {}, "a" }, out);
        ASSERT_TRUE(out.error) << path;
        EXPECT_EQ(out.error->localizedDescription, "unsupported URL");
        EXPECT_EQ(out.body.find("root"), std::string::npos);
    }
}

// The final reply's fields reach the handler lower-cased and trimmed, in the
// order they first came; a field that comes again (in any case) keeps its
// place and its last value, and an interim reply's fields are not kept.
TEST_F(HttpTransferTest, ReplyFieldsAreLowerCasedAndARepeatedOneKeepsItsLastValue)
{
    RawTcpServer server([](RawTcpServer::Connection& c) {
        c.readRequest();
        c.send("HTTP/1.1 100 Continue\r\nX-Interim: yes\r\n\r\n"
               "HTTP/1.1 200 OK\r\nX-Thing: first\r\nContent-Length: 2\r\n"
               "Server-Name: \t a long value with blanks inside \t\r\nx-THING: second\r\n\r\nok");
    });
    Outcome out;
    run({ server.url("/fields"), std::nullopt, {}, "a" }, out);
    EXPECT_FALSE(out.error);
    ASSERT_TRUE(out.response);
    const std::vector<std::pair<std::string, std::string>> expected {
        { "x-thing", "second" },
        { "content-length", "2" },
        { "server-name", "a long value with blanks inside" },
    };
    EXPECT_EQ(out.response->headers, expected);
    EXPECT_EQ(out.body, "ok");
    server.stop();
}

TEST_F(HttpTransferTest, CancelledTransferDeliversNothing)
{
    RawTcpServer server([](RawTcpServer::Connection& c) {
        c.readRequest();
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n12345");
        c.pause(5);
    });
    Outcome out;
    auto t = start({ server.url("/slow"), std::nullopt, {}, "a" }, out);
    runUntil([&] { return !out.events.empty(); }, 5);
    t->cancel();
    runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(out.done);
    server.stop();
}

TEST_F(HttpTransferTest, TimeOutEndsASilentTransfer)
{
    RawTcpServer server([](RawTcpServer::Connection& c) {
        c.readRequest();
        c.pause(5);
    });
    HttpTransfer::Request r { server.url("/"), std::nullopt, {}, "a" };
    r.timeoutSeconds = 0.3;
    Outcome out;
    run(r, out, 5);
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->localizedDescription, "The request timed out.");
    server.stop();
}

TEST_F(HttpTransferTest, NoHandlerRunsInsideStartAndASlowBodyLeavesTheLoopFree)
{
    std::atomic<bool> letGo { false };
    RawTcpServer server([&letGo](RawTcpServer::Connection& c) {
        c.readRequest();
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n12345");
        for (int i = 0; i < 500 && !letGo; ++i)
            c.pause(0.01);
        c.send("67890");
        c.pause(5);
    });
    Outcome out;
    auto t = start({ server.url("/slow"), std::nullopt, {}, "a" }, out);
    EXPECT_TRUE(out.events.empty());
    ASSERT_TRUE(runUntil([&] { return out.body == "12345"; }, 5));

    // The rest of the body is still on its way; the loop runs other work.
    bool other = false;
    loop().post([&] { other = true; });
    ASSERT_TRUE(runUntil([&] { return other; }, 5));
    EXPECT_FALSE(out.done);

    letGo = true;
    ASSERT_TRUE(runUntil([&] { return out.done; }, 5));
    EXPECT_FALSE(out.error);
    EXPECT_EQ(out.body, "1234567890");
    EXPECT_EQ(out.events, (std::vector<std::string> { "response", "data", "data", "complete" }));
    server.stop();
}

TEST_F(HttpTransferTest, HandlersMayCancelTheirOwnTransferOrStartTheNext)
{
    LoopbackServer server;
    server.reply("/a", "first", 200, "text/plain");
    server.reply("/b", "second", 200, "text/plain");
    server.reply("/c", "third", 200, "text/plain");
    server.start();

    // Cancelled from its own response handler: nothing more arrives.
    std::vector<std::string> cancelledEvents;
    std::shared_ptr<HttpTransfer> cancelled;
    HttpTransfer::Handlers own;
    own.response = [&](const HttpResponse&) {
        cancelledEvents.push_back("response");
        cancelled->cancel();
    };
    own.data = [&](std::string) { cancelledEvents.push_back("data"); };
    own.complete = [&](const std::optional<HttpError>&) { cancelledEvents.push_back("complete"); };
    cancelled = HttpTransfer::start(loop(), { server.url("/a"), std::nullopt, {}, "a" }, std::move(own));

    // Started from the completion of another.
    Outcome first, next;
    std::shared_ptr<HttpTransfer> followUp;
    HttpTransfer::Handlers chain;
    chain.data = [&](std::string chunk) { first.body += chunk; };
    chain.complete = [&](const std::optional<HttpError>& e) {
        first.error = e;
        first.done = true;
        followUp = start({ server.url("/c"), std::nullopt, {}, "a" }, next);
    };
    auto t = HttpTransfer::start(loop(), { server.url("/b"), std::nullopt, {}, "a" }, std::move(chain));

    ASSERT_TRUE(runUntil([&] { return next.done && !cancelledEvents.empty(); }, 10));
    EXPECT_EQ(cancelledEvents, (std::vector<std::string> { "response" }));
    EXPECT_FALSE(first.error);
    EXPECT_EQ(first.body, "second");
    EXPECT_FALSE(next.error);
    EXPECT_EQ(next.body, "third");
    EXPECT_EQ(next.events, (std::vector<std::string> { "response", "data", "complete" }));
}

// Transfers one after another run on the same libcurl handle: each sends
// only what it was given, nothing of the one before.
TEST_F(HttpTransferTest, AReusedHandleCarriesNothingOfTheTransferBefore)
{
    LoopbackServer server;
    server.reply("/a", "ok", 200, "text/plain");
    server.start();
    std::string withUser = "http://someone:secret@127.0.0.1:" + std::to_string(server.port()) + "/a";

    HttpTransfer::Request formPost { server.url("/a"), std::nullopt, {}, "agent-form" };
    formPost.parts.push_back({ "field", "value", {}, {}, {} });
    formPost.parts.push_back({ "file", "bytes", {}, "a.txt", "text/plain" });
    const HttpTransfer::Request sequence[] = {
        { withUser, std::string("k=v&x=1"), {}, "agent-post" },
        { server.url("/a"), std::nullopt, {}, "" },
        formPost,
        { server.url("/a"), std::nullopt, {}, "agent-get" },
        { server.url("/a"), std::string(""), {}, "agent-get" },
        { server.url("/a"), std::nullopt, {}, "agent-get" },
    };
    for (const auto& request : sequence) {
        Outcome out;
        run(request, out);
        ASSERT_FALSE(out.error) << request.url;
        EXPECT_EQ(out.body, "ok");
    }

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), std::size(sequence));
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, "k=v&x=1");
    EXPECT_NE(seen[0].header("Authorization"), "");
    EXPECT_EQ(seen[2].method, "POST");
    EXPECT_NE(seen[2].header("Content-Type").find("multipart/form-data"), std::string::npos);
    EXPECT_EQ(seen[4].method, "POST");
    EXPECT_EQ(seen[4].header("Content-Length"), "0");
    struct Wanted {
        std::size_t index;
        const char* userAgent;
    };
    for (auto [index, userAgent] : { Wanted { 1, "" }, Wanted { 3, "agent-get" }, Wanted { 5, "agent-get" } }) {
        const auto& get = seen[index];
        EXPECT_EQ(get.method, "GET") << index;
        EXPECT_EQ(get.body, "") << index;
        EXPECT_EQ(get.header("User-Agent"), userAgent) << index;
        for (const char* field : { "Authorization", "Content-Type", "Content-Length", "Cookie", "Expect" })
            EXPECT_EQ(get.header(field), "") << index << " " << field;
    }
}

// A handle that ran a transfer with a long time-out takes a short one, and
// the other way round.
TEST_F(HttpTransferTest, AReusedHandleTakesEachTransfersOwnTimeOut)
{
    RawTcpServer server([](RawTcpServer::Connection& c) {
        std::string request = c.readRequest();
        if (request.find("/silent") != std::string::npos) {
            c.pause(5);
            return;
        }
        c.pause(0.6);
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nlate");
    });
    struct Step {
        const char* path;
        double timeoutSeconds;
        const char* failure;
    };
    for (auto [path, timeoutSeconds, failure] :
        { Step { "/late", 5, "" }, Step { "/silent", 0.3, "The request timed out." }, Step { "/late", 5, "" } }) {
        HttpTransfer::Request r { server.url(path), std::nullopt, {}, "a" };
        r.timeoutSeconds = timeoutSeconds;
        Outcome out;
        run(r, out, 10);
        EXPECT_EQ(out.error ? out.error->localizedDescription : "", failure) << path;
        if (!*failure) {
            EXPECT_EQ(out.body, "late");
        }
    }
    server.stop();
}

// Transfers one after another share one kept connection; between them it
// waits in the loop's set, and the next transfer is served on it.
TEST_F(HttpTransferTest, TransfersOneAfterAnotherShareOneConnection)
{
    RawTcpServer server([](RawTcpServer::Connection& c) {
        for (int i = 0; i < 20; ++i) {
            if (c.readRequest().empty())
                return;
            c.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        }
    });
    for (int i = 0; i < 5; ++i) {
        Outcome out;
        run({ server.url("/a"), i % 2 ? std::optional<std::string>("k=v") : std::nullopt, {}, "a" }, out, 5);
        ASSERT_FALSE(out.error) << i << " " << out.error->localizedDescription;
        EXPECT_EQ(out.body, "ok");
    }
    EXPECT_EQ(server.connectionCount(), 1);
    server.stop();
}

// More transfers at once than one server gets connections: the ones past
// the limit wait for a connection, every one ends with its own reply, and
// their handles serve the next transfers as fresh ones (a GET after a POST
// sends no body).
TEST_F(HttpTransferTest, TransfersPastTheConnectionLimitAllEndAndTheirHandlesServeTheNext)
{
    LoopbackServer server;
    server.server().Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("get " + req.matches[1].str(), "text/plain");
    });
    server.server().Post(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("post " + req.matches[1].str() + " " + req.body, "text/plain");
    });
    server.start();
    constexpr int kAtOnce = 30;
    std::vector<Outcome> outs(kAtOnce);
    std::vector<std::shared_ptr<HttpTransfer>> transfers;
    for (int i = 0; i < kAtOnce; ++i) {
        auto path = "/n/" + std::to_string(i);
        transfers.push_back(start(
            { server.url(path), i % 2 ? std::optional<std::string>("b" + std::to_string(i)) : std::nullopt, {}, "a" },
            outs[i]));
    }
    ASSERT_TRUE(runUntil([&] { return std::all_of(outs.begin(), outs.end(), [](auto& o) { return o.done; }); }, 20));
    for (int i = 0; i < kAtOnce; ++i) {
        EXPECT_FALSE(outs[i].error) << i;
        EXPECT_EQ(
            outs[i].body, i % 2 ? "post " + std::to_string(i) + " b" + std::to_string(i) : "get " + std::to_string(i))
            << i;
    }
    auto engine = os::Environment::current().singleton<HttpEngine>();
    EXPECT_EQ(engine->activeCount(), 0u);

    for (int i = 0; i < 4; ++i) {
        Outcome out;
        run({ server.url("/n/" + std::to_string(100 + i)), std::nullopt, {}, "a" }, out, 5);
        EXPECT_EQ(out.body, "get " + std::to_string(100 + i));
    }
    for (const auto& seen : server.requests())
        if (seen.method == "GET")
            EXPECT_EQ(seen.body, "") << seen.path;
    // Sixteen of the burst's handles stay for the next transfers; the rest
    // go as they end, with no timer left to wake the app.
    EXPECT_EQ(engine->idleHandleCountForTesting(), 16u);
}

// A kept connection the server closes while it waits is let go at once (the
// loop does not keep serving it), and the next transfer opens a new one.
TEST_F(HttpTransferTest, AnIdleConnectionClosedByTheServerIsLetGo)
{
    std::atomic<bool> letGo { false };
    std::atomic<int> closed { 0 };
    RawTcpServer server([&](RawTcpServer::Connection& c) {
        c.readRequest();
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        for (int i = 0; i < 500 && !letGo; ++i)
            c.pause(0.01);
        c.closeNow();
        ++closed;
    });
    Outcome first;
    run({ server.url("/a"), std::nullopt, {}, "a" }, first);
    ASSERT_FALSE(first.error);
    letGo = true;
    ASSERT_TRUE(runUntil([&] { return closed.load() == 1; }, 5));
    EXPECT_TRUE(runUntil([&] { return loop().dispatchWatches() == 0; }, 5));

    Outcome second;
    run({ server.url("/a"), std::nullopt, {}, "a" }, second);
    EXPECT_FALSE(second.error);
    EXPECT_EQ(second.body, "ok");
    EXPECT_EQ(server.connectionCount(), 2);
    server.stop();
}

// Serving a transfer's socket repaints the window only when a handler that
// may change the screen got something: gathering a picture's bytes for the
// decoder, or letting go of a kept connection the server closed while it
// waited, asks for no frame.
TEST_F(HttpTransferTest, ServingASocketAsksForAFrameOnlyWhenAHandlerThatMayShowGotSomething)
{
    struct Case {
        const char* name;
        bool handlersShowNothing;
        bool wholeFrame;
    };
    const Case cases[] = {
        { "a reply to handlers that may show it", false, true },
        { "a picture's bytes gathered for the decoder", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> letGo { false };
        std::atomic<int> closed { 0 };
        RawTcpServer server([&](RawTcpServer::Connection& conn) {
            conn.readRequest();
            conn.send("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nbytes");
            for (int i = 0; i < 500 && !letGo; ++i)
                conn.pause(0.01);
            conn.closeNow();
            ++closed;
        });
        Outcome out;
        auto transfer = start({ server.url("/a"), std::nullopt, {}, "a" }, out);
        if (c.handlersShowNothing)
            env().singleton<HttpEngine>()->setHandlersShowNothing(transfer);

        testing_support::ScreenTurns reply;
        ASSERT_TRUE(reply.runUntil(loop(), [&] { return out.done; }));
        EXPECT_FALSE(out.error);
        EXPECT_EQ(out.body, "bytes");
        EXPECT_GE(reply.wakeUps, 1);
        EXPECT_EQ(reply.wholeFrames > 0, c.wholeFrame) << reply.wholeFrames << " whole frames";

        // The kept connection waits for the next transfer; the server closes it.
        letGo = true;
        testing_support::ScreenTurns close;
        ASSERT_TRUE(close.runUntil(loop(), [&] { return closed.load() == 1 && close.wakeUps > 0; }));
        EXPECT_EQ(close.wholeFrames, 0) << "the closed connection is only let go";
        server.stop();
    }
}

TEST_F(HttpTransferTest, TransferStartedOnAnotherThreadRunsItsHandlersOnTheLoop)
{
    LoopbackServer server;
    server.reply("/a", R"({"result":true})");
    server.start();

    std::string body;
    std::optional<HttpError> error;
    bool done = false;
    std::thread::id ranOn;
    std::shared_ptr<HttpTransfer> t;
    std::thread starter([&] {
        HttpTransfer::Handlers h;
        h.data = [&](std::string chunk) { body += chunk; };
        h.complete = [&](const std::optional<HttpError>& e) {
            error = e;
            ranOn = std::this_thread::get_id();
            done = true;
        };
        t = HttpTransfer::start(loop(), { server.url("/a"), std::nullopt, {}, "a" }, std::move(h));
    });
    starter.join();
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(error);
    EXPECT_EQ(body, R"({"result":true})");
}

} // namespace
