// Each kind of operation through the real transport to a loopback service:
// the address, the method and the fields the service receives.

#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataCenterDelegate.h"
#include "shared/api/ApiUpload.h"
#include "shared/api/ApiUser.h"

#include "ApiTestRows.h"

namespace {

using testing_support::LoopbackServer;

// Sends requests over a loopback connection and checks what arrives. The fixture signs in, sets a
// success reply for each path, starts the server and points apiBase at it. A test then calls an
// operation and waits in runUntil until the callback or delegate has stored a result. Only after
// that wait does it look at the requests the server recorded. Form values are read with param(),
// multipart parts with field().
class ApiTransportTest : public testing_support::EnvironmentTest {
protected:
    ApiTransportTest()
    {
        api_test::signIn();
        // Shorter than the five seconds the tests wait for a result.
        AppSettings::current().APP_CONNECT_TIMEOUT_SECONDS = 2;
        // The operations called below have their paths here; a test of a further one needs its
        // path added to get this reply.
        for (const char* path : { "/1/user/changePassword.do", "/1/user/getValidateImg.do",
                 "/1/user/getFeedbackList.do", "/1/upload/getImageUrl.do", "/1/user/updateUserInfo.do" })
            server_.reply(path, R"({"result":true,"message":"ok"})");
        server_.start();
        AppSettings::current().apiBase = server_.base();
    }

    // The count check does not end the test, so an empty record gives a blank Seen rather than a
    // call of front() on an empty vector. Requests add up during a test, so this fits only until a
    // second one is sent.
    LoopbackServer::Seen only()
    {
        auto seen = server_.requests();
        EXPECT_EQ(seen.size(), 1u);
        return seen.empty() ? LoopbackServer::Seen {} : seen.front();
    }
    static std::string field(const LoopbackServer::Seen& seen, const std::string& name)
    {
        auto it = seen.files.find(name);
        return it == seen.files.end() ? "<none>" : it->second.content;
    }

    LoopbackServer server_;
};

struct ListReceiver : DataCenterDelegate {
    void onReceived(DataCenter&, const DataResultPtr& reply) override { result = reply; }
    DataResultPtr result;
};

TEST_F(ApiTransportTest, ACallbackOperationPostsItsForm)
{
    DataResultPtr result;
    // A space and an ampersand have their own meaning in form encoding; sent unescaped, the &
    // would cut the new password to "new".
    ApiUser::changePassword("old pw", "new&pw", [&result](const auto&, const DataResultPtr& r) { result = r; });
    // Ends the test on a timeout, because result is dereferenced next.
    ASSERT_TRUE(runUntil([&] { return result != nullptr; }, 5));
    EXPECT_FALSE(result->hasError());

    auto seen = only();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/1/user/changePassword.do");
    EXPECT_EQ(seen.param("oldPassword"), "old pw");
    EXPECT_EQ(seen.param("password"), "new&pw");
    EXPECT_EQ(seen.param("userToken"), "t");
    EXPECT_EQ(seen.param("userId"), "u");
}

TEST_F(ApiTransportTest, AGetOperationSendsNoForm)
{
    DataResultPtr result;
    ApiUser::getValidateImg([&result](const auto&, const DataResultPtr& r) { result = r; });
    ASSERT_TRUE(runUntil([&] { return result != nullptr; }, 5));

    auto seen = only();
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.path, "/1/user/getValidateImg.do");
    EXPECT_TRUE(seen.body.empty());
    EXPECT_EQ(seen.param("userToken"), "");
}

TEST_F(ApiTransportTest, AListOperationAnswersItsDelegate)
{
    auto receiver = std::make_shared<ListReceiver>();
    ApiUser::getFeedbackList(2, 10, receiver);
    ASSERT_TRUE(runUntil([&] { return receiver->result != nullptr; }, 5));
    EXPECT_EQ(receiver->result->message(), "ok");

    auto seen = only();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.param("pageno"), "2");
    EXPECT_EQ(seen.param("pagesize"), "10");
}

TEST_F(ApiTransportTest, UploadsSendTheirPartsToTheFullAddressOrThePath)
{
    DataResultPtr picture;
    const DataBytes jpeg { 0xff, 0xd8, 0xff, 0x00, 0x01 };
    ApiUpload::getImageUrl(8, jpeg, [&picture](const auto&, const DataResultPtr& r) { picture = r; });
    ASSERT_TRUE(runUntil([&] { return picture != nullptr; }, 5));
    EXPECT_FALSE(picture->hasError());

    auto seen = only();
    EXPECT_EQ(seen.path, "/1/upload/getImageUrl.do");
    // The explicit length is needed because the bytes contain a zero: without it the string would
    // end after three of the five.
    EXPECT_EQ(field(seen, "image"), std::string("\xff\xd8\xff\x00\x01", 5));
    EXPECT_EQ(seen.files.find("image")->second.filename, "image.dat");
    EXPECT_EQ(field(seen, "type"), "8");
    EXPECT_EQ(field(seen, "userId"), "u");
    EXPECT_EQ(field(seen, "userToken"), "t");

    DataResultPtr profile;
    // No new picture is given, so the "old" text under image must not go out as a part.
    ApiUser::updateUserInfo(DataItem::fromDictionary({ { "nickName", "小明" }, { "image", "old" } }), std::nullopt,
        [&profile](const auto&, const DataResultPtr& r) { profile = r; });
    ASSERT_TRUE(runUntil([&] { return profile != nullptr; }, 5));
    // The first upload is still on record, so only() would fail here; the profile request is the
    // second entry.
    auto all = server_.requests();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].path, "/1/user/updateUserInfo.do");
    EXPECT_EQ(field(all[1], "nickName"), "小明");
    EXPECT_EQ(field(all[1], "image"), "<none>");
}

} // namespace
