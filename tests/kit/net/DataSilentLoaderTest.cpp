/*
 * Drives the loader end to end against small servers on the loopback interface and checks what
 * reaches the caller: the number of completions, the error flags and the message. The fixture
 * points the app settings at a server's port, and send() posts a request, runs the event loop
 * until something arrives and checks that the loader has gone. A table pairs server behaviours
 * with expected texts, and FaultTest runs its rows through a request, a picture download or an
 * upload, folding the outcome into one Delivery type. A server must be started before its port is
 * read, and settings must be changed before the request goes out.
 */
#include "kit/net/DataSilentLoader.h"

#include "kit/category/NSString+Misc.h"
#include "kit/constant/AppSettings.h"
#include "kit/constant/LibStrings.h"
#include "kit/data/encrypt/CQCompress.h"
#include "kit/data/encrypt/CQEncrypt.h"
#include "kit/data/encrypt/xxtea.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/db/AppCoreInfo.h"
#include "kit/external/WebImageManager.h"
#include "kit/net/DataHttpUri.h"
#include "kit/net/MultiPartRequest.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Reachability.h"

#include "support/EnvironmentTest.h"
#include "support/ExpectedText.h"
#include "support/GzipBomb.h"
#include "support/LoopbackServer.h"
#include "support/PeakMemory.h"
#include "support/RawTcpServer.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using testing_support::LoopbackServer;
using testing_support::RawTcpServer;

// The short form is what callers pass; the request arrives at the long form, with "/1/" in front
// and ".do" behind. A server has to register the long one, so "test/over" needs a handler at
// "/1/test/over.do".
const char* const kPath = "test/op";
const char* const kRoute = "/1/test/op.do";

class DataSilentLoaderTest : public testing_support::EnvironmentTest {
protected:
    DataSilentLoaderTest()
    {
        // The loader's own texts: the app's string tables (which the core
        // store installs when it opens) are taken out.
        AppCoreInfo::sharedAppCoreInfo();
        // This has to come after the store has opened, because the opening would otherwise put the
        // tables back and the messages compared below would change.
        LibStrings::sharedLibStrings()->setLocalizer(nullptr);
        // One second keeps the time-out cases short. Rows that need longer to send their bytes
        // raise it in raw(), which runs after this constructor.
        AppSettings::current().APP_CONNECT_TIMEOUT_SECONDS = 1;
        relogin_ = env().notificationCenter().addObserver(
            "PleaseRelogin", nullptr, [this](const os::Notification&) { ++reloginCount_; });
    }

    void pointAt(int port) { AppSettings::current().apiBase = "http://127.0.0.1:" + std::to_string(port); }

    // What one request came to. While calls is 0 nobody was called and result is null. The loader
    // handle is filled by the callback and emptied again before send() returns.
    struct Delivery {
        int calls = 0;
        DataResultPtr result;
        DataSilentLoaderPtr loader;
    };

    // Sends the request and waits for its completion, then a little longer,
    // so a second completion would be seen. The wait ends as soon as the
    // completion comes; its bound is generous because the faults that stream
    // up to the reply cap take seconds under the sanitizers on a loaded machine.
    Delivery send(std::optional<std::string> body = std::nullopt, const std::string& path = kPath)
    {
        Delivery d;
        // The callback writes into d by reference, so send() stays in the event loop until the
        // completion has come or its wait has run out.
        auto loader = DataSilentLoader::postURL(path, std::move(body), [&d](const auto& l, const auto& r) {
            ++d.calls;
            d.result = r;
            d.loader = l;
        });
        std::weak_ptr<DataSilentLoader> weak = loader;
        // From here the test holds no strong reference. The loader has to keep itself alive until
        // it delivers, and the weak pointer shows afterwards whether it let go.
        loader.reset();
        // A relogin reply gives no completion, so the counter ends the wait too; without it such a
        // test would sit here for the full 60 seconds.
        runUntil([&] { return d.calls > 0 || reloginCount_ > 0; }, 60);
        runUntil([] { return false; }, 0.05);
        // The callback stored a strong reference in d. It must be dropped first, or the check on
        // the next line would find the loader alive because of the test itself.
        d.loader.reset();
        EXPECT_TRUE(weak.expired()) << "the loader must let itself go once it has delivered";
        return d;
    }

    // send() stops waiting as soon as this is above zero, so a test that sends again after a
    // relogin signal must set it back to 0 first.
    int reloginCount_ = 0;
    os::NotificationCenter::Token relogin_;
};

// Packs JSON into the encrypted container form of a reply, with the password the app itself uses,
// so the loader can open it.
std::string container(const std::string& json)
{
    return *CQEncrypt::encrypt(json, true, CQEncrypt::getCQPass());
}

// Builds only the header, for rows that put their own payload behind it and must state that
// payload's length themselves.
std::string header(const char* magic, std::int32_t version, std::int32_t length)
{
    return CQEncrypt::containerHeader(magic, version, length);
}

// Who meets the fault: an API request, a picture download or the reply of
// a multipart upload; each keeps the body it receives.
enum class Client { Request, Picture, Upload };

// One row of the fault table. The name also becomes the test's name once everything but letters
// and digits is removed, so two rows must still differ after that.
struct FaultCase {
    const char* name;
    // Sets the scene when the row runs, writes the port to aim at and returns an owner that keeps
    // the server alive. Null is a valid return when nothing should be listening. A
    // shared_ptr<void> still destroys the real server type correctly.
    std::function<std::shared_ptr<void>(int& port)> serve;
    // Rows may give a literal or a function such as get_common_text_data_parser_error. The table
    // is built before a fixture exists, and the test reads the text through message() only when it
    // compares.
    testing_support::ExpectedText message;
    Client client = Client::Request;
};

std::vector<FaultCase> faultCases()
{
    using Body = std::function<std::string()>;
    auto http = [](int status, Body body) {
        return [status, body](int& port) -> std::shared_ptr<void> {
            auto server = std::make_shared<LoopbackServer>();
            // The body is made when the row runs, not when the table is built, so a large
            // container exists only during its own test. The handler then keeps a copy.
            std::string bytes = body();
            auto handler = [status, bytes](const httplib::Request&, httplib::Response& res) {
                res.status = status;
                res.set_content(bytes, "application/json");
            };
            server->server().Get(kRoute, handler);
            server->server().Post(kRoute, handler);
            server->start();
            port = server->port();
            return server;
        };
    };
    auto redirect = [](std::string to) {
        return [to](int& port) -> std::shared_ptr<void> {
            auto server = std::make_shared<LoopbackServer>();
            // The server answers properly and only the target is unusable, so the error has to
            // come from the client refusing to follow the new address.
            auto handler = [to](const httplib::Request&, httplib::Response& res) { res.set_redirect(to); };
            server->server().Get(kRoute, handler);
            server->server().Post(kRoute, handler);
            server->start();
            port = server->port();
            return server;
        };
    };
    // Runs a script on a bare TCP connection, for replies a proper HTTP server would not send. A
    // time-out of 0 leaves the fixture's one second in place.
    auto raw = [](RawTcpServer::Script script, unsigned timeoutSeconds = 0) {
        return [script, timeoutSeconds](int& port) -> std::shared_ptr<void> {
            // A case that must reach the reply cap gets the time to send it on a busy machine.
            if (timeoutSeconds)
                AppSettings::current().APP_CONNECT_TIMEOUT_SECONDS = timeoutSeconds;
            auto server = std::make_shared<RawTcpServer>(script);
            port = server->port();
            return server;
        };
    };
    auto text = [](std::string s) { return [s] { return s; }; };

    const std::string lost = "The network connection was lost.";
    const std::string tooLarge = "resource exceeds maximum size";
    constexpr std::size_t kGiB = 1024u * 1024 * 1024;
    const std::string timedOut = "The request timed out.";
    const std::string weak = "网络不给力...";
    return {
        { "connection refused",
            [](int& port) -> std::shared_ptr<void> {
                // The server lives only until this lambda returns. Its port was valid a moment ago
                // and now has no listener, so the connection is refused at once instead of timing
                // out.
                RawTcpServer closed([](RawTcpServer::Connection&) {});
                port = closed.port();
                return nullptr;
            },
            "Could not connect to the server." },
        { "accept then silence", raw([](auto& c) { c.pause(5); }), timedOut },
        { "reset during headers", raw([](auto& c) {
             c.readRequest();
             // The connection breaks inside a header name, before the client has a complete
             // response head.
             c.send("HTTP/1.1 200 OK\r\nContent-Le");
             c.reset();
         }),
            lost },
        { "reset mid-body", raw([](auto& c) {
             c.readRequest();
             c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"result\":");
             // The pause lets the head and the first bytes arrive before the reset. A reset can
             // make the receiver discard data it has not read yet, which would turn this row into
             // the previous one.
             c.pause(0.05);
             c.reset();
         }),
            lost },
        { "body shorter than Content-Length", raw([](auto& c) {
             c.readRequest();
             // The JSON is complete and valid but has 15 bytes where 100 were announced. The
             // client must go by the length and not accept the body because it happens to parse.
             c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"result\":true}");
             c.closeNow();
         }),
            lost },
        { "slow server, a byte a second", raw([](auto& c) {
             c.readRequest();
             c.send("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n");
             // All 20 bytes would take about 20 seconds. Data keeps arriving within the one-second
             // limit, so the time-out has to cover the whole request and not just the gaps.
             for (int i = 0; i < 20; ++i) {
                 c.send("{");
                 c.pause(1);
             }
         }),
            timedOut },
        { "garbage instead of HTTP", raw([](auto& c) {
             c.readRequest();
             // The length is given because the first byte is zero and a plain C string would end
             // there: 3 bytes, 7 of "garbage", 4 of line breaks and 4 of "more" make 18.
             c.send(std::string("\x00\xff\x13garbage\r\n\r\nmore", 18));
             c.closeNow();
         }),
            "cannot parse response" },
        { "HTTP 500", http(500, text("oops")), "HTTP 500 error: internal server error" },
        { "HTTP 502", http(502, text("oops")), "HTTP 502 error: bad gateway" },
        { "HTTP 503", http(503, text("oops")), "HTTP 503 error: service unavailable" },
        { "redirect to file:", redirect("file:///etc/passwd"), "unsupported URL" },
        { "redirect to another scheme", redirect("gopher://127.0.0.1/x"), "unsupported URL" },
        { "garbage body", http(200, text(std::string("\x01\x02<html>garbage", 15))), weak },
        { "container with a bad header",
            http(200,
                [] {
                    std::string box = container(R"({"result":true})");
                    // Offset 4 is the first byte after a four-character magic such as "CQEC".
                    box[4] = 2; // version 2
                    return box;
                }),
            weak },
        { "container with a wrong length",
            http(200,
                [] {
                    std::string box = container(R"({"result":true})");
                    // The header still states the old payload length, so the four extra bytes make
                    // the two disagree.
                    return box + "xxxx";
                }),
            weak },
        { "container with a tampered payload",
            http(200,
                [] {
                    std::string box = container(R"({"result":true,"message":"fine"})");
                    // Flips bits in the middle of the box and leaves its size unchanged, so the
                    // length check alone cannot catch it.
                    box[box.size() / 2] ^= 0x21;
                    return box;
                }),
            weak },
        { "gzip bomb in a container",
            http(200,
                [] {
                    // The output is 1024 bytes past the inflate cap while the bytes sent stay
                    // small, so the limit has to act during inflation and not on the size
                    // received.
                    auto bomb = testing_support::gzipBomb(CQCompress::kInflateCap + 1024);
                    std::string payload = xxtea_encrypt_bytes(bomb, CQEncrypt::getCQPass());
                    // The length is that of the encrypted payload, not of the inflated data, so
                    // the header is valid and the container gets as far as being opened.
                    return header("CQEC", 1, static_cast<std::int32_t>(payload.size())) + payload;
                }),
            tooLarge },
        { "container opening past the reply cap",
            http(200,
                [] {
                    // Under the inflate cap, over the reply cap.
                    auto bomb = testing_support::gzipBomb(24u * 1024 * 1024);
                    // The 24 MiB pass the inflate cap but not the 16 MiB allowed for a reply, so
                    // the opened text must be measured as well as the body received.
                    std::string payload = xxtea_encrypt_bytes(bomb, CQEncrypt::getCQPass());
                    return header("CQEC", 1, static_cast<std::int32_t>(payload.size())) + payload;
                }),
            tooLarge },
        { "plain body of 1 GiB", raw([](auto& c) {
             c.readRequest();
             // The announced length is already over the cap, so the client can refuse from the
             // head alone.
             c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kGiB) + "\r\n\r\n");
             c.stream(std::string(1 << 20, ' '), kGiB);
         }),
            tooLarge },
        { "plain body of 1 GiB without a length",
            raw(
                [](auto& c) {
                    c.readRequest();
                    // With no length, the body ends when the connection closes, and the client can
                    // find the excess only by counting bytes as they arrive. The 30 seconds below
                    // keep the one-second time-out from ending the request first with another
                    // message.
                    c.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
                    c.stream(std::string(1 << 20, ' '), kGiB);
                },
                30),
            tooLarge },
        { "picture of 1 GiB", raw([](auto& c) {
             c.readRequest();
             c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kGiB) + "\r\n\r\n");
             c.stream(std::string(1 << 20, '\xff'), kGiB);
         }),
            tooLarge, Client::Picture },
        { "picture of 1 GiB without a length",
            raw(
                [](auto& c) {
                    c.readRequest();
                    c.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
                    c.stream(std::string(1 << 20, '\xff'), kGiB);
                },
                30),
            tooLarge, Client::Picture },
        { "picture past its own cap",
            raw(
                [](auto& c) {
                    // Over the picture cap (20 MiB), which is above the reply cap.
                    c.readRequest();
                    c.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
                    // At 1 MiB past the picture cap this row holds the limit close to its value;
                    // the 1 GiB rows would pass with a much looser one.
                    c.stream(std::string(1 << 20, '\xff'), 21u * 1024 * 1024);
                },
                30),
            tooLarge, Client::Picture },
        { "upload reply of 1 GiB", raw([](auto& c) {
             c.readRequest();
             c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kGiB) + "\r\n\r\n");
             c.stream(std::string(1 << 20, ' '), kGiB);
         }),
            tooLarge, Client::Upload },
        { "upload reply of 1 GiB without a length",
            raw(
                [](auto& c) {
                    c.readRequest();
                    c.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
                    c.stream(std::string(1 << 20, ' '), kGiB);
                },
                30),
            tooLarge, Client::Upload },
        { "invalid JSON", http(200, text(R"({"result":tru)")), LibStrings::get_common_text_data_parser_error },
        { "JSON 100,000 levels deep", http(200, text(std::string(100000, '[') + std::string(100000, ']'))),
            LibStrings::get_common_text_data_parser_error },
        { "JSON that is not an object", http(200, text(R"([{"result":true}])")),
            LibStrings::get_common_text_data_format_error },
    };
}

// Adds the two other receivers to the fixture. Each reports through a Delivery, so one set of
// checks serves them all.
class FaultTest : public DataSilentLoaderTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // A picture download: one completion without a picture.
    Delivery fetchPicture(int port)
    {
        Delivery d;
        auto manager = WebImageManager::sharedManager();
        manager->loadImage("http://127.0.0.1:" + std::to_string(port) + "/big.png",
            [&d](ui::ImagePtr image, const std::optional<HttpError>& error, ImageCacheType, const std::string&) {
                ++d.calls;
                // Translates the picture callback into the fields the test reads: no image counts
                // as an error, and an HttpError counts as a local one and supplies the message.
                d.result = DataResult::create();
                d.result->setHasError(!image);
                d.result->setLocalError(static_cast<bool>(error));
                d.result->setMessage(error ? error->localizedDescription : std::string());
            });
        runUntil([&] { return d.calls > 0; }, 60);
        runUntil([] { return false; }, 0.05);
        EXPECT_EQ(manager->pendingCount(), 0u);
        return d;
    }
    // A multipart upload read through its envelope callback.
    Delivery upload()
    {
        Delivery d;
        auto request = std::make_shared<MultiPartRequest>();
        request->addPostFileData("jpeg bytes", "image");
        request->setDataResultCallBack([&d](const auto&, const DataResultPtr& r) {
            ++d.calls;
            d.result = r;
        });
        request->requestUrl(kPath);
        // The request has to stay alive without the test's handle until its reply has been
        // handled.
        request.reset();
        runUntil([&] { return d.calls > 0; }, 60);
        runUntil([] { return false; }, 0.05);
        return d;
    }
};

// Every outside fault ends in one completion with a local error and the
// system's own text, for every receiver that keeps a body.
TEST_P(FaultTest, EndsInOneLocalError)
{
    const auto& c = GetParam();
    int port = 0;
    // serve() fills in the port, so it runs before pointAt(). The returned owner is held to the
    // end of the test; dropping it earlier would take the server away in mid-request.
    auto server = c.serve(port);
    pointAt(port);
    testing_support::PeakMemory memory;
    Delivery d;
    switch (c.client) {
    case Client::Request:
        d = send(std::string("a=1"));
        break;
    case Client::Picture:
        d = fetchPicture(port);
        break;
    case Client::Upload:
        d = upload();
        break;
    }
    // Both of these stop the test on failure, because the lines after them read through the
    // result.
    ASSERT_EQ(d.calls, 1);
    ASSERT_TRUE(d.result);
    EXPECT_TRUE(d.result->hasError());
    EXPECT_TRUE(d.result->localError());
    EXPECT_EQ(d.result->message(), c.message());
    EXPECT_EQ(reloginCount_, 0);
    // No fault takes much more than its cap (16 MiB for replies, 20 MiB for
    // pictures), whatever it sends.
    EXPECT_LT(memory.growth(), 112u * 1024 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Transport, FaultTest, ::testing::ValuesIn(faultCases()), [](const ::testing::TestParamInfo<FaultCase>& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "HTTP 500"
        // becomes "HTTP500".
        for (char ch : std::string(info.param.name))
            if (std::isalnum(static_cast<unsigned char>(ch)))
                name += ch;
        return name;
    });

// A body that keeps coming, slowly enough to stay under the reply cap for a
// long while, still ends at the time-out (1 s here), not when it stops.
TEST_F(DataSilentLoaderTest, TimeOutHoldsWhileABodyIsArriving)
{
    constexpr std::size_t kBody = 1024u * 1024 * 1024;
    // The server's script writes these two while the test reads them, hence the atomics. They are
    // declared before the server, so they outlive the script that refers to them.
    std::atomic<std::size_t> streamed { 0 };
    std::atomic<bool> streaming { true };
    RawTcpServer server([&](auto& c) {
        c.readRequest();
        c.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        // Pieces of 16 KiB at 0.01 s apart make at most about 1.6 MiB in the one second allowed,
        // well under the 16 MiB cap, so only the time-out can end this. The count is stored when
        // stream() returns and before streaming turns false.
        streamed = c.stream(std::string(16 * 1024, ' '), kBody, 0.01);
        streaming = false;
    });
    pointAt(server.port());
    auto d = send();
    ASSERT_EQ(d.calls, 1);
    EXPECT_EQ(d.result->message(), "The request timed out.");
    // The body was still coming when the time-out ended the request.
    EXPECT_TRUE(streaming || streamed < kBody);
    // The count stays 0 while the stream is running, so it is read again once the server has been
    // stopped.
    server.stop();
    EXPECT_LT(streamed.load(), kBody);
}

// A reply exactly at the cap is delivered; one byte more is not.
TEST_F(DataSilentLoaderTest, ReplyCapIsTheLastByteAllowed)
{
    // A small cap keeps the bodies small and has to be set before the first request.
    AppSettings::current().replyBodyCap = 64 * 1024;
    std::string json = R"({"result":true,"detailinfo":{"blob":")";
    std::string tail = R"("}})";
    // The filler brings the text to exactly 65,536 bytes: 37 before it, 3 after it and 65,496 in
    // between.
    std::string atCap = json + std::string(64 * 1024 - json.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(atCap.size(), 64u * 1024);
    LoopbackServer server;
    server.reply(kRoute, atCap);
    // A trailing space is legal JSON, so size is the only reason to refuse these 65,537 bytes. The
    // boxed reply below opens to the same text.
    server.reply("/1/test/over.do", atCap + " ");
    server.reply("/1/test/box.do", container(atCap + " "), 200, "application/octet-stream");
    server.start();
    pointAt(server.port());
    auto fits = send();
    EXPECT_FALSE(fits.result->hasError()) << fits.result->message();
    for (const char* path : { "test/over", "test/box" }) {
        auto over = send(std::nullopt, path);
        EXPECT_EQ(over.result->message(), "resource exceeds maximum size") << path;
    }
}

TEST_F(DataSilentLoaderTest, SuccessfulReplyAndItsRequest)
{
    LoopbackServer server;
    server.reply(kRoute, R"({"result":true,"message":"","detailinfo":{"name":"Ann"}})");
    server.start();
    pointAt(server.port());
    AppSettings::current().APP_PRODUCT_NAME = "quillmere";

    // The body is already percent-encoded and must arrive byte for byte, neither decoded nor
    // encoded again.
    auto d = send(std::string("name=%E5%A5%BD&id=4"));
    ASSERT_EQ(d.calls, 1);
    EXPECT_FALSE(d.result->hasError());
    EXPECT_EQ(d.result->message(), "");
    EXPECT_EQ(d.result->detailinfo()->getString("name"), "Ann");

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u); // recorded before the reply reached the client
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, "name=%E5%A5%BD&id=4");
    EXPECT_EQ(seen[0].header("User-Agent"), "quillmere-iphone-client");
    // The body checked above holds none of these parameters, so the client has added them to the
    // request outside it.
    EXPECT_EQ(seen[0].param("productname"), "quillmere");
    EXPECT_EQ(seen[0].param("partner"), "quillmere-desktop");
    EXPECT_EQ(seen[0].param("uuid").size(), 32u);
    EXPECT_EQ(seen[0].param("version"), "100");

    auto get = DataSilentLoader::getURL(kPath);
    // No callback is given here, so the test waits for the server to record the second request
    // instead.
    runUntil([&] { return server.requestCount() == 2; }, 5);
    auto all = server.requests();
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& r) { return r.method == "GET"; }), 1);
}

// An address that cannot be read ends in one local "unsupported URL" and
// sends nothing, whatever reads it first.
TEST_F(DataSilentLoaderTest, UnreadableAddressEndsAsUnsupportedAndSendsNothing)
{
    LoopbackServer server;
    server.reply(kRoute, R"({"result":true})");
    server.start();
    pointAt(server.port());
    // In order: a space and a line break in a path, a port above 65535, an IPv6 bracket left open,
    // a space in a host name and a path of about 8 million characters.
    const std::string paths[] = {
        "test/with space",
        "test/with\nbreak",
        "http://127.0.0.1:99999/x",
        "http://[::1/x",
        "http://exa mple.com/x",
        "test/" + std::string(8u * 1000 * 1000, 'a'),
    };
    for (const auto& path : paths) {
        // Failure messages show at most 40 characters, or the last path would flood the log.
        std::string shown = path.substr(0, 40);
        ASSERT_FALSE(DataHttpUri::buildAppFullURI(path, false)) << shown;
        auto d = send(std::string("a=1"), path);
        ASSERT_EQ(d.calls, 1) << shown;
        EXPECT_TRUE(d.result->localError()) << shown;
        EXPECT_EQ(d.result->message(), "unsupported URL") << shown;
    }
    // The handles the refused addresses went through still serve the next.
    auto fine = send();
    EXPECT_FALSE(fine.result->hasError()) << fine.result->message();
    // Only the good request just sent was counted, so none of the refused ones reached the server.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(DataSilentLoaderTest, LargeContainerOpens)
{
    std::string json = R"({"result":true,"detailinfo":{"blob":")" + std::string(2'100'000, 'x') + R"("}})";
    LoopbackServer server;
    server.reply(kRoute, container(json), 200, "application/octet-stream");
    server.start();
    pointAt(server.port());
    auto d = send();
    ASSERT_EQ(d.calls, 1);
    EXPECT_FALSE(d.result->hasError()) << d.result->message();
    // Comparing the size shows that the long value came through decryption and parsing without
    // being cut.
    EXPECT_EQ(d.result->detailinfo()->getString("blob").size(), 2'100'000u);
}

TEST_F(DataSilentLoaderTest, ReloginReplyPostsTheSignalAndCallsNobody)
{
    LoopbackServer server;
    // Both replies carry status -2 and differ only in their message. This one raises the signal,
    // while "busy" goes to the caller as an ordinary error, so the status alone does not decide.
    server.reply(kRoute, R"({"result":false,"status":-2,"message":"请重新登录"})");
    server.reply("/1/test/other.do", R"({"result":false,"status":-2,"message":"busy"})");
    server.start();
    pointAt(server.port());

    auto d = send();
    EXPECT_EQ(d.calls, 0);
    EXPECT_EQ(reloginCount_, 1);

    reloginCount_ = 0;
    auto other = send(std::nullopt, "test/other");
    EXPECT_EQ(other.calls, 1);
    EXPECT_EQ(reloginCount_, 0);
    EXPECT_TRUE(other.result->hasError());
    // The server itself refused, so this is an error but not a local one.
    EXPECT_FALSE(other.result->localError());
    EXPECT_EQ(other.result->message(), "busy");
}

TEST_F(DataSilentLoaderTest, StoppedLoaderNeverCallsBack)
{
    RawTcpServer server([](auto& c) {
        c.readRequest();
        // Holds the reply back long enough for the test to stop the loader after the connection is
        // made but before an answer exists.
        c.pause(0.3);
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 15\r\n\r\n{\"result\":true}");
        c.pause(1);
    });
    pointAt(server.port());
    int calls = 0;
    auto loader = DataSilentLoader::postURL(kPath, std::nullopt, [&](auto&, auto&) { ++calls; });
    std::weak_ptr<DataSilentLoader> weak = loader;
    runUntil([&] { return server.connectionCount() > 0; }, 5);
    // Dropping the handle would not end the request, since a loader keeps itself alive until it
    // delivers, so it has to be stopped explicitly.
    loader->stopLoading();
    loader.reset();
    // Waits longer than the server's 0.3 seconds, so a late callback would have time to show up.
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(weak.expired());
}

TEST_F(DataSilentLoaderTest, OfflineTextReplacesAnyFailureButNoSuccess)
{
    LoopbackServer server;
    server.reply(kRoute, "<html>error page</html>", 200, "text/html");
    server.reply("/1/test/ok.do", R"({"result":true})");
    server.start();
    pointAt(server.port());
    // Only the reported status changes; the loopback server still answers. That lets one test see
    // both a failure whose text is replaced and a success that is left alone.
    env().reachability().setStatus(os::Reachability::Status::NotReachable);

    auto failed = send();
    EXPECT_EQ(failed.result->message(), LibStrings::get_common_text_network_offline());
    auto fine = send(std::nullopt, "test/ok");
    EXPECT_FALSE(fine.result->hasError());
    EXPECT_EQ(fine.result->message(), "");
}

TEST_F(DataSilentLoaderTest, ValidServerMessageIsTakenOutOfTheReply)
{
    std::string id = "m-42";
    // The flag is the id, a bar and the MD5 of the id in hex. Upper-case digits are accepted here,
    // while the second reply drops the first digit, leaving 31 of 32, and its message stays in the
    // reply.
    std::string md5 = *NSStringMisc::md5(id);
    std::string upper = md5;
    for (auto& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    auto reply = [](const std::string& flag) {
        return R"({"result":true,"detailinfo":{"keep":1,"push_msg":{"flag":")" + flag + R"(","content":"hi"}}})";
    };
    LoopbackServer server;
    server.reply(kRoute, reply(id + "|" + upper));
    server.reply("/1/test/short.do", reply(id + "|" + md5.substr(1)));
    server.start();
    pointAt(server.port());

    auto valid = send();
    EXPECT_FALSE(valid.result->detailinfo()->hasKey("push_msg"));
    EXPECT_EQ(valid.result->detailinfo()->getInt("keep"), 1);
    auto invalid = send(std::nullopt, "test/short");
    EXPECT_TRUE(invalid.result->detailinfo()->hasKey("push_msg"));
}

TEST(DataCenterParserTest, ParserDataCallsNobody)
{
    testing_support::TempDir dir;
    // There is no fixture here, so the test makes its own environment. The directory is declared
    // first and is therefore removed only after the environment has gone.
    os::Environment env({ os::Paths::underRoot(dir.path(), QM_RESOURCES_DIR), std::make_shared<os::VirtualClock>() });
    // The result is read straight after the call with no event loop running, so parsing has to
    // finish before parserData() returns.
    auto array = DataCenter::parserData(R"([1,2])");
    EXPECT_TRUE(array->getResult()->hasError());
    EXPECT_EQ(array->getResult()->message(), LibStrings::get_common_text_data_format_error());
    auto ok = DataCenter::parserData(R"({"result":true})");
    EXPECT_FALSE(ok->getResult()->hasError());
}

} // namespace
