#include "kit/net/MultiPartRequest.h"

#include "kit/constant/AppSettings.h"
#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataCenter.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Reachability.h"

#include "support/EnvironmentTest.h"
#include "support/ExpectedText.h"
#include "support/LoopbackServer.h"
#include "support/RawTcpServer.h"

#include <gtest/gtest.h>
#include <mutex>

namespace {

using testing_support::LoopbackServer;
using testing_support::RawTcpServer;

class MultiPartRequestTest : public testing_support::EnvironmentTest {
protected:
    MultiPartRequestTest() { AppSettings::current().APP_CONNECT_TIMEOUT_SECONDS = 2; }

    struct Outcome {
        int success = 0, failed = 0, results = 0;
        std::vector<std::string> order;
        DataResultPtr result;
    };
    void watch(const MultiPartRequest::Ptr& request, Outcome& out)
    {
        request->setSuccessCallBack([&out](const auto&, const std::string&) {
            ++out.success;
            out.order.push_back("success");
        });
        request->setFailedCallBack([&out](const auto&, const HttpError&) {
            ++out.failed;
            out.order.push_back("failed");
        });
        request->setDataResultCallBack([&out](const auto&, const DataResultPtr& r) {
            ++out.results;
            out.order.push_back("result");
            out.result = r;
        });
    }
    void settle(Outcome& out)
    {
        runUntil([&] { return out.results > 0; }, 5);
        runUntil([] { return false; }, 0.05);
    }
};

TEST_F(MultiPartRequestTest, SendsThePartsInOrderAndReadsTheEnvelope)
{
    std::mutex mutex;
    std::string raw;
    RawTcpServer server([&](auto& c) {
        std::string request = c.readRequest();
        {
            std::lock_guard lock(mutex);
            raw = request;
        }
        std::string body = R"({"result":true,"detailinfo":{"url":"http://x/1.jpg"}})";
        c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    });
    AppSettings::current().apiBase = "http://127.0.0.1:" + std::to_string(server.port());
    std::string picture = std::string("\xff\xd8\xff\xe0 jpeg", 9);

    auto upload = std::make_shared<MultiPartRequest>();
    EXPECT_TRUE(upload->addPostFileData(picture, "image"));
    EXPECT_TRUE(upload->addPostString("1", "type"));
    EXPECT_TRUE(upload->addPostString("42", "userId"));
    EXPECT_TRUE(upload->addPostString("tok", "userToken"));
    Outcome out;
    watch(upload, out);
    std::weak_ptr<MultiPartRequest> weak = upload;
    upload->requestUrl("upload/getImageUrl");
    EXPECT_FALSE(upload->addPostString("late", "late"));
    upload->requestUrl("upload/getImageUrl");
    upload.reset();
    settle(out);

    EXPECT_EQ(out.order, (std::vector<std::string> { "success", "result" }));
    ASSERT_TRUE(out.result);
    EXPECT_FALSE(out.result->hasError());
    EXPECT_EQ(out.result->detailinfo()->getString("url"), "http://x/1.jpg");
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(server.connectionCount(), 1);

    std::lock_guard lock(mutex);
    EXPECT_EQ(raw.rfind("POST /1/upload/getImageUrl.do?productname=", 0), 0u) << raw.substr(0, 80);
    EXPECT_NE(raw.find("Content-Type: multipart/form-data; boundary="), std::string::npos);
    auto image = raw.find("name=\"image\"; filename=\"image.dat\"\r\nContent-Type: application/octet-stream");
    auto type = raw.find("name=\"type\"\r\n\r\n1\r\n");
    auto user = raw.find("name=\"userId\"\r\n\r\n42\r\n");
    auto token = raw.find("name=\"userToken\"\r\n\r\ntok\r\n");
    EXPECT_NE(image, std::string::npos);
    EXPECT_LT(image, type);
    EXPECT_LT(type, user);
    EXPECT_LT(user, token);
    EXPECT_NE(token, std::string::npos);
    EXPECT_EQ(raw.find("late"), std::string::npos);
    EXPECT_NE(raw.find(picture), std::string::npos);
}

// The service's word that the session ended: the upload's page hears of its
// failure first (its wait and flags end), then the session ends as for any
// request's relogin reply.
TEST_F(MultiPartRequestTest, AReloginReplyEndsTheUploadForItsPageThenEndsTheSession)
{
    RawTcpServer server([](auto& c) {
        c.readRequest();
        std::string body = R"({"result":false,"status":-2,"message":"登录已失效，请重新登录"})";
        c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    });
    AppSettings::current().apiBase = "http://127.0.0.1:" + std::to_string(server.port());
    Outcome out;
    auto token = env().notificationCenter().addObserver(
        DataCenter::kPleaseRelogin, nullptr, [&out](const os::Notification&) { out.order.push_back("relogin"); });
    auto upload = std::make_shared<MultiPartRequest>();
    EXPECT_TRUE(upload->addPostFileData(std::string("\xff\xd8\xff", 3), "image"));
    watch(upload, out);
    upload->requestUrl("upload/getImageUrl");
    upload.reset();
    settle(out);
    EXPECT_EQ(out.order, (std::vector<std::string> { "success", "result", "relogin" }));
    ASSERT_TRUE(out.result);
    EXPECT_TRUE(out.result->hasError());
}

TEST_F(MultiPartRequestTest, FilePartsNeedAnExistingFile)
{
    LoopbackServer server;
    server.reply("/1/upload/addImage.do", R"({"result":true})");
    server.start();
    AppSettings::current().apiBase = server.base();
    std::string path = root() + "/photo.PNG";
    ASSERT_TRUE(os::file::writeAtomically(path, "png bytes"));

    auto upload = std::make_shared<MultiPartRequest>();
    EXPECT_FALSE(upload->addPostFilePath(root() + "/missing.png", "image"));
    EXPECT_TRUE(upload->addPostFilePath(path, "image"));
    Outcome out;
    watch(upload, out);
    upload->requestUrl("upload/addImage");
    settle(out);
    ASSERT_EQ(out.success, 1);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    auto file = seen[0].files.find("image");
    ASSERT_NE(file, seen[0].files.end());
    EXPECT_EQ(file->second.filename, "photo.PNG");
    EXPECT_EQ(file->second.content_type, "image/png");
    EXPECT_EQ(file->second.content, "png bytes");
}

TEST_F(MultiPartRequestTest, FailuresBecomeLocalErrors)
{
    LoopbackServer server;
    server.reply("/1/up/fail.do", "oops", 500, "text/plain");
    server.reply("/1/up/html.do", "<html>proxy login</html>", 200, "text/html");
    server.start();
    AppSettings::current().apiBase = server.base();

    struct Case {
        const char* path;
        bool online;
        testing_support::ExpectedText message;
        int failed;
    } cases[] = {
        { "up/fail", true, "Expected status code in (200-299), got 500", 1 },
        { "up/fail", false, LibStrings::get_common_text_network_offline, 1 },
        { "up/html", true, "网络不给力...", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        env().reachability().setStatus(
            c.online ? os::Reachability::Status::ViaWiFi : os::Reachability::Status::NotReachable);
        auto upload = std::make_shared<MultiPartRequest>();
        upload->addPostString("x", "k");
        Outcome out;
        watch(upload, out);
        upload->requestUrl(c.path);
        settle(out);
        EXPECT_EQ(out.failed, c.failed);
        EXPECT_EQ(out.results, 1);
        ASSERT_TRUE(out.result);
        EXPECT_TRUE(out.result->hasError());
        EXPECT_TRUE(out.result->localError());
        EXPECT_EQ(out.result->message(), c.message());
    }
}

TEST_F(MultiPartRequestTest, StoppedUploadDeliversNothing)
{
    RawTcpServer server([](auto& c) {
        c.readRequest();
        c.pause(0.3);
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 15\r\n\r\n{\"result\":true}");
    });
    AppSettings::current().apiBase = "http://127.0.0.1:" + std::to_string(server.port());
    auto upload = std::make_shared<MultiPartRequest>();
    upload->addPostString("x", "k");
    Outcome out;
    watch(upload, out);
    std::weak_ptr<MultiPartRequest> weak = upload;
    upload->requestUrl("up/slow");
    runUntil([&] { return server.connectionCount() > 0; }, 5);
    upload->stopLoading();
    upload->stopLoading();
    upload.reset();
    runUntil([] { return false; }, 0.5);
    EXPECT_TRUE(out.order.empty());
    EXPECT_TRUE(weak.expired());

    // A request stopped before its start never starts: it would hold itself
    // with no stop left to let it go.
    auto unstarted = std::make_shared<MultiPartRequest>();
    unstarted->addPostString("x", "k");
    Outcome none;
    watch(unstarted, none);
    std::weak_ptr<MultiPartRequest> weakUnstarted = unstarted;
    unstarted->stopLoading();
    unstarted->requestUrl("up/slow");
    unstarted.reset();
    runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(none.order.empty());
    EXPECT_TRUE(weakUnstarted.expired());
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(MultiPartRequestTest, ProgressPercent)
{
    EXPECT_NEAR(MultiPartRequest::progressPercent(512'000, 0), 33.33f, 0.01f);
    EXPECT_FLOAT_EQ(MultiPartRequest::progressPercent(50, 200), 25.0f);
    EXPECT_FLOAT_EQ(MultiPartRequest::progressPercent(500, 200), 100.0f);
    EXPECT_FLOAT_EQ(MultiPartRequest::progressPercent(50, -1), 0.0f);
    EXPECT_EQ(MultiPartRequest::mimeTypeForPath("/a/b.JPG"), "image/jpeg");
    EXPECT_EQ(MultiPartRequest::mimeTypeForPath("/a.b/c"), "application/octet-stream");

    std::vector<float> sent;
    LoopbackServer server;
    server.reply("/1/up/big.do", R"({"result":true})");
    server.start();
    AppSettings::current().apiBase = server.base();
    auto upload = std::make_shared<MultiPartRequest>();
    upload->addPostFileData(std::string(400'000, 'p'), "blob");
    upload->setSendCallBack([&](const auto&, float percent) { sent.push_back(percent); });
    Outcome out;
    watch(upload, out);
    upload->requestUrl("up/big");
    // Progress callbacks set after the start are not observed.
    int lateRecv = 0;
    upload->setRecvCallBack([&](const auto&, float) { ++lateRecv; });
    settle(out);
    EXPECT_EQ(lateRecv, 0);
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
    EXPECT_FLOAT_EQ(sent.back(), 100.0f);
}

} // namespace
