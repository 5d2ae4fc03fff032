#include "kit/message/ApplePushManager.h"
#include "kit/app/AppOpenTrace.h"

#include "platform/services/RemoteNotifications.h"

#include "support/EnvironmentTest.h"

namespace {

class ApplePushManagerTest : public testing_support::EnvironmentTest { };

TEST_F(ApplePushManagerTest, RequestAsksForAllTypesAndTheToken)
{
    EXPECT_FALSE(ApplePushManager::hasRemoteNotification());
    EXPECT_FALSE(AppOpenTrace::appActiveObject()->getBool("isPushOpened"));
    std::string token;
    services::RemoteNotifications::shared().setTokenHandler([&](const std::string& t) { token = t; });

    ApplePushManager::requestRemoteNotification();
    runUntilIdle();
    EXPECT_TRUE(ApplePushManager::hasRemoteNotification());
    EXPECT_TRUE(AppOpenTrace::appActiveObject()->getBool("isPushOpened"));
    EXPECT_EQ(token.size(), 32u);

    ApplePushManager::setRemoteNotificationEnabled(false);
    EXPECT_FALSE(ApplePushManager::hasRemoteNotification());
}

} // namespace
