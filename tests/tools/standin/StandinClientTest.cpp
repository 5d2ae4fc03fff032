// The app's own transport against the stand-in: the kit's loader sends the
// common query and URL-encoded forms, and reads the replies by its rules.
#include "standin/StandinServer.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataSilentLoader.h"
#include "platform/os/NotificationCenter.h"

#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>

namespace {

// The server and the loader meet through AppSettings: the constructor starts a server and points
// apiBase at it, and each request then goes over a real connection. A request can end in two ways,
// with a delivered reply or with a PleaseRelogin notification, and send waits for either.
class StandinClientTest : public testing_support::EnvironmentTest {
protected:
    StandinClientTest()
    {
        StandinOptions options;
        options.tokenTtl = std::chrono::seconds(60);
        server_ = std::make_unique<StandinServer>(options);
        auto error = server_->start();
        // The message is read only when the expectation fails, which is just when error holds a
        // value.
        EXPECT_FALSE(error) << *error;
        AppSettings::current().apiBase = server_->baseUrl();
        AppSettings::current().APP_CONNECT_TIMEOUT_SECONDS = 5;
        relogin_ = env().notificationCenter().addObserver(
            "PleaseRelogin", nullptr, [this](const os::Notification&) { ++reloginCount_; });
    }

    // Sends the form through the kit's loader; the delivered reply, or
    // nullptr when none came (the relogin road delivers none).
    DataResultPtr send(const std::string& path, const DataItemPtr& form)
    {
        DataResultPtr delivered;
        // The count before sending is kept, so that a relogin from an earlier request does not end
        // this wait at once.
        int relogins = reloginCount_;
        DataSilentLoader::postURL(
            path, form->toUriString(), [&](const auto&, const DataResultPtr& result) { delivered = result; });
        runUntil([&] { return delivered || reloginCount_ > relogins; }, 10);
        return delivered;
    }

    // Returns only userId and userToken, the pair that signed-in requests carry in their form.
    DataItemPtr signIn()
    {
        auto reply
            = send("user/login", DataItem::fromDictionary({ { "phone", "13800000002" }, { "password", "qm123456" } }));
        EXPECT_TRUE(reply && !reply->hasError());
        // After a failed login the pair is built from an empty record, so the test reports the
        // expectation above instead of reading through null.
        auto user = reply ? reply->detailinfo() : DataItem::create();
        return DataItem::fromDictionary(
            { { "userId", user->getString("userId") }, { "userToken", user->getString("userToken") } });
    }

    std::unique_ptr<StandinServer> server_;
    int reloginCount_ = 0;
    // Declared after the counter and therefore destroyed before it, as the observer writes to that
    // counter.
    os::NotificationCenter::Token relogin_;
};

TEST_F(StandinClientTest, SignedInRequestsAnswerTheirRecords)
{
    auto pair = signIn();
    EXPECT_EQ(pair->getString("userToken").size(), 32u);
    auto home = send("home/getProviderHomePage", pair);
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->hasError()) << home->message();
    EXPECT_TRUE(home->isValidListData());
    EXPECT_TRUE(home->detailinfo()->getDataItemArray("modules"));
    EXPECT_EQ(reloginCount_, 0);
}

TEST_F(StandinClientTest, ExpiredTokenTakesTheReloginRoad)
{
    auto pair = signIn();
    // Moves the server's clock by the whole token life set in the constructor, 60 seconds, so the
    // test need not wait for it.
    server_->advanceClockForTesting(std::chrono::seconds(60));
    EXPECT_FALSE(send("user/getUserInfo", pair));
    // The notification came once for the one refused request. Together with the null reply it
    // shows that the page's callback was not used.
    EXPECT_EQ(reloginCount_, 1);
}

TEST_F(StandinClientTest, ServiceErrorsReachThePageWithTheirMessage)
{
    auto wrong = send("user/login", DataItem::fromDictionary({ { "phone", "13800000002" }, { "password", "nope" } }));
    ASSERT_TRUE(wrong);
    EXPECT_TRUE(wrong->hasError());
    // The refusal came from the server and must not be taken for a failure on the device, so the
    // page can show the server's own message.
    EXPECT_FALSE(wrong->localError());
    EXPECT_EQ(wrong->getServerErrorMessage(), "手机号或密码错误");

    // The pair is valid here, so the error is about the path and not the sign-in; the relogin
    // count below stays at zero.
    auto unknown = send("user/noSuchThing", signIn());
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(unknown->hasError());
    EXPECT_FALSE(unknown->localError());
    EXPECT_EQ(reloginCount_, 0);
}

} // namespace
