// The push registration: its check values and when it sends nothing.

#include "support/EnvironmentTest.h"
#include "support/ScriptedService.h"

#include "kit/constant/AppSettings.h"
#include "platform/os/Keychain.h"
#include "shared/api/ApiUtil.h"
#include "shared/util/UserInfo.h"

#include "ApiTestRows.h"

namespace {

using testing_support::ScriptedService;
using Fields = std::vector<ScriptedService::Field>;

// Calls ApiUtil::addRegTarget with a ScriptedService in place of a server. The constructor
// installs the service and signs in, so a test begins with a session. Each test then makes its
// calls and examines sent(), where the field order counts too.
class ApiUtilTest : public testing_support::EnvironmentTest {
protected:
    ApiUtilTest()
        : sender_(ScriptedService::install())
    {
        api_test::signIn();
    }

    std::shared_ptr<ScriptedService> sender_;
};

TEST_F(ApiUtilTest, CheckValuesMatchTheServersComputation)
{
    // A known device id, so the UUID is md5 of it: 7a3b1efa99183d93e609f37947304db9.
    env().keychain().setItem("app", "UDID", "0123456789abcdef0123456789abcdef01234567");
    // Set before the call, like the device id, so that the check values can be compared as
    // constants.
    AppSettings::current().pushCheckJoin = "|join|";
    AppSettings::current().pushCheckSuffix = "sfx";

    ApiUtil::addRegTarget("reg-1", "a1b2c3", {});

    ASSERT_EQ(sender_->sent().size(), 1u);
    EXPECT_EQ(ScriptedService::fields(sender_->sent()[0]),
        (Fields { { "userId", "u" }, { "userToken", "t" }, { "regCheck", "be3df04188f08e84d12748113ec60102" },
            { "regId", "reg-1" }, { "deviceTokenCheck", "74054263c73be19adb47bb6eac3af6dd" },
            { "deviceToken", "a1b2c3" }, { "clientType", "2" } }));
}

TEST_F(ApiUtilTest, NoRegistrationIdSendsNothing)
{
    // A missing and an empty id are treated alike: the call returns nullptr and no request is
    // recorded.
    EXPECT_EQ(ApiUtil::addRegTarget(std::nullopt, "a1b2c3", {}), nullptr);
    EXPECT_EQ(ApiUtil::addRegTarget("", "a1b2c3", {}), nullptr);
    EXPECT_TRUE(sender_->sent().empty());
}

TEST_F(ApiUtilTest, SignedOutRegistersWithoutTheSession)
{
    UserInfo::sharedUserInfo()->setLogined(false);
    ApiUtil::addRegTarget("reg-1", std::nullopt, {});
    ASSERT_EQ(sender_->sent().size(), 1u);
    const Fields sent = ScriptedService::fields(sender_->sent()[0]);
    // Of the seven fields in the signed-in case, the two of the session and the two for the absent
    // device token drop out, which leaves three.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].first, "regCheck");
    EXPECT_EQ(sent[1], (ScriptedService::Field { "regId", "reg-1" }));
    EXPECT_EQ(sent[2], (ScriptedService::Field { "clientType", "2" }));
}

} // namespace
