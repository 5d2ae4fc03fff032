#pragma once

#include "standin/StandinServer.h"
#include "support/DemoAccounts.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

namespace standin_testing {

using namespace testing_support::demo;

// A stand-in on a free port of 127.0.0.1 and a client talking to it.
class StandinTest : public ::testing::Test {
protected:
    void SetUp() override { startServer(StandinOptions()); }

    void startServer(StandinOptions options)
    {
        options.tokenTtl = std::chrono::seconds(60);
        server_ = std::make_unique<StandinServer>(std::move(options));
        auto error = server_->start();
        ASSERT_FALSE(error) << *error;
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
        client_->set_connection_timeout(2, 0);
        client_->set_read_timeout(5, 0);
    }

    StandinServer& server() { return *server_; }
    httplib::Client& client() { return *client_; }

    // Posts a URL-encoded form to "/1/<path>.do"; the parsed envelope, or an
    // empty one (with a test failure) when the server did not answer.
    DataResultPtr call(const std::string& path, const httplib::Params& form = {}, int* httpStatus = nullptr)
    {
        auto reply = client().Post(("/1/" + path + ".do?productname=quillmere&version=100").c_str(), form);
        return envelopeOf(reply, httpStatus);
    }

    DataResultPtr envelopeOf(const httplib::Result& reply, int* httpStatus = nullptr)
    {
        EXPECT_TRUE(reply) << "no reply";
        if (!reply)
            return DataResult::create();
        if (httpStatus)
            *httpStatus = reply->status;
        EXPECT_NE(reply->get_header_value("Content-Type").find("application/json"), std::string::npos);
        return DataResult::fromJSONString(reply->body);
    }

    // Signs in and answers the login reply's record (with "userToken").
    DataItemPtr login(const std::string& phone, const std::string& password = kDemoPassword)
    {
        auto reply = call("user/login", { { "phone", phone }, { "password", password } });
        EXPECT_FALSE(reply->hasError()) << reply->message();
        return reply->detailinfo();
    }

    // The session pair of a signed-in user plus the given keys.
    static httplib::Params withPair(const DataItemPtr& user, httplib::Params form = {})
    {
        form.emplace("userId", user->getString("userId"));
        form.emplace("userToken", user->getString("userToken"));
        return form;
    }

    static bool isRelogin(const DataResultPtr& reply)
    {
        return reply->hasError() && reply->statusCode() == -2 && reply->message().find("登录") != std::string::npos;
    }

private:
    std::unique_ptr<StandinServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

} // namespace standin_testing
