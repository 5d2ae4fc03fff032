// The stand-in against the client's operation table: every request an API
// operation builds either reaches an operation the stand-in serves, which
// answers a well-formed envelope, or its path is on the stand-in's one list
// of operations it does not serve yet. The list shrinks as pages are built.
#include "standin/OperationTable.h"
#include "standin/StandinServer.h"

#include "kit/app/NativeApi.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/data/parser/DataJson.h"
#include "shared/util/ServiceGeocoder.h"
#include "shared/util/UserInfo.h"

#include "shared/api/ApiTestRows.h"
#include "support/EnvironmentTest.h"
#include "support/ScriptedService.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <iostream>
#include <set>
#include <string>

namespace {

using testing_support::ScriptedService;

constexpr const char* kHeadmasterPhone = "13800000001";
constexpr const char* kContractDemoPassword = "qm123456";

class StandinContractTest : public testing_support::EnvironmentTest {
protected:
    StandinContractTest()
    {
        server_ = std::make_unique<StandinServer>(StandinOptions());
        auto error = server_->start();
        EXPECT_FALSE(error) << *error;
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
        client_->set_connection_timeout(5, 0);
        client_->set_read_timeout(10, 0);
        sender_ = ScriptedService::install();
    }

    // Signs the headmaster in at the stand-in and makes that the session
    // the operations read, in the demo school's first class.
    void signIn()
    {
        auto reply = client_->Post("/1/user/login.do",
            httplib::Params { { "phone", kHeadmasterPhone }, { "password", kContractDemoPassword } });
        ASSERT_TRUE(reply);
        auto user = DataResult::fromJSONString(reply->body)->detailinfo();
        ASSERT_FALSE(user->getString("userToken").empty());
        auto session = UserInfo::sharedUserInfo();
        session->setUserId(user->getString("userId"));
        session->setUserToken(user->getString("userToken"));
        session->setLogined(true);
        session->setUserItem(DataItem::fromDictionary(
            { { "schoolId", "2001" }, { "classId", "301" }, { "studentId", "5001" }, { "relativeFlag", "0" } }));
    }

    // Sends the request as the client built it, with the common query.
    httplib::Result send(const ApiRequest& request)
    {
        std::string address = "/1/" + request.path + ".do?productname=quillmere&partner=quillmere-desktop"
            + "&uuid=contract&version=100&userId=" + UserInfo::userId();
        switch (request.kind) {
        case ApiRequest::Kind::Get:
            return client_->Get(address.c_str());
        case ApiRequest::Kind::Post:
        case ApiRequest::Kind::List:
            return client_->Post(address.c_str(), request.form->toUriData(), "application/x-www-form-urlencoded");
        case ApiRequest::Kind::Multipart: {
            httplib::MultipartFormDataItems parts;
            for (const ApiRequest::Part& part : request.parts) {
                if (part.isData)
                    parts.push_back({ part.key, std::string(part.data.begin(), part.data.end()), part.key + ".dat",
                        "application/octet-stream" });
                else
                    parts.push_back({ part.key, part.text, "", "" });
            }
            return client_->Post(address.c_str(), parts);
        }
        }
        return client_->Get(address.c_str());
    }

    std::unique_ptr<StandinServer> server_;
    std::unique_ptr<httplib::Client> client_;
    std::shared_ptr<ScriptedService> sender_;
};

// A reply envelope as the client reads it: a JSON object with the result
// flags, the status, the message, the record and the rows.
::testing::AssertionResult isEnvelope(const std::string& body)
{
    auto value = DataJson::parse(body);
    auto envelope = value ? value->item() : nullptr;
    if (!envelope)
        return ::testing::AssertionFailure() << "not a JSON object: " << body.substr(0, 200);
    for (const char* key : { "result", "hasError", "status" }) {
        const DataValue* field = envelope->find(key);
        if (!field || !field->isNumber())
            return ::testing::AssertionFailure() << "no " << key << ": " << body.substr(0, 200);
    }
    const DataValue* message = envelope->find("message");
    if (!message || !message->isString())
        return ::testing::AssertionFailure() << "no message: " << body.substr(0, 200);
    if (!envelope->getDataItem("detailinfo") || !envelope->getDataItemArray("items"))
        return ::testing::AssertionFailure() << "no detailinfo or items: " << body.substr(0, 200);
    return ::testing::AssertionSuccess();
}

TEST_F(StandinContractTest, EveryClientOperationIsServedOrListedAsNotServed)
{
    signIn();
    const auto table = OperationTable::standard();
    const auto servedPaths = table.paths();
    const std::set<std::string> served(servedPaths.begin(), servedPaths.end());
    const std::set<std::string> notServed(OperationTable::notServed().begin(), OperationTable::notServed().end());
    EXPECT_EQ(notServed.size(), OperationTable::notServed().size()) << "a path is listed twice";

    std::set<std::string> clientPaths;
    auto rows = api_test::operationRows();
    auto variants = api_test::variantRows();
    rows.insert(rows.end(), variants.begin(), variants.end());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        sender_->clear();
        row.call();
        ASSERT_EQ(sender_->sent().size(), 1u);
        const ApiRequest& request = sender_->sent().front();
        clientPaths.insert(request.path);
        if (!served.contains(request.path)) {
            EXPECT_TRUE(notServed.contains(request.path)) << request.path << " is neither served nor listed";
            continue;
        }
        EXPECT_FALSE(notServed.contains(request.path)) << request.path << " is served and listed as not served";
        auto reply = send(request);
        ASSERT_TRUE(reply) << request.path;
        EXPECT_EQ(reply->status, 200) << request.path;
        EXPECT_TRUE(isEnvelope(reply->body)) << request.path;
        auto envelope = DataResult::fromJSONString(reply->body);
        EXPECT_NE(envelope->statusCode(), -404) << request.path;
        EXPECT_NE(envelope->statusCode(), -2) << request.path << " refused the signed-in session";
        // Signing out ends the session the next rows need.
        if (request.path == "user/logout")
            signIn();
    }

    // The kit's own calls are client operations as well.
    for (const char* path : { NativeApi::kTrackActivePath, NativeApi::kCheckVersionPath, NativeApi::kCrashReportPath })
        clientPaths.insert(path);
    // So is the desktop map's reverse lookup.
    clientPaths.insert(ServiceGeocoder::kPath);
    for (const auto& path : served)
        EXPECT_TRUE(clientPaths.contains(path)) << path << " is served but no client operation sends it";
    for (const auto& path : notServed)
        EXPECT_TRUE(clientPaths.contains(path)) << path << " is listed but no client operation sends it";

    std::cout << "[ standin  ] " << served.size() << " operations served, " << notServed.size()
              << " client operations not served yet\n";
    RecordProperty("notServed", static_cast<int>(notServed.size()));
}

} // namespace
