/*
 * Records what the application hands over and answers initialisation later, through a posted reply
 * that sets the device id before it calls the success handler.
 */
#include "CloudPushClient.h"

#include "PushServiceReplies.h"

#include "platform/os/Device.h"
#include "platform/os/Environment.h"

namespace services {

CloudPushClient& CloudPushClient::shared()
{
    return *os::Environment::current().singleton<CloudPushClient>();
}

void CloudPushClient::handleLaunching(const std::map<std::string, std::string>& launchOptions)
{
    launchOptions_.push_back(launchOptions);
}

void CloudPushClient::registerDevice(const std::string& deviceToken)
{
    deviceTokens_.push_back(deviceToken);
}

void CloudPushClient::handleReceiveRemoteNotification(const std::map<std::string, std::string>& userInfo)
{
    ++notificationCount_;
    // The oldest entry goes first, so the 17th notification pushes out the first: 16 are kept
    // while the count reads 17.
    if (notifications_.size() >= kKeptNotifications)
        notifications_.pop_front();
    notifications_.push_back(userInfo);
}

void CloudPushClient::initCloudPush(std::function<void()> onSuccess, std::function<void(const std::string&)> onFailure)
{
    (void)onFailure;
    std::string id = os::Environment::current().device().identifierForVendor();
    // The vendor id is read at the call, but the client is looked up only when the reply runs.
    PushServiceReplies::shared().post([id, onSuccess = std::move(onSuccess)] {
        auto& self = shared();
        // The service's ids are 32 characters without dashes.
        std::string compact;
        // A 36-character id grouped 8-4-4-4-12 loses its four dashes and keeps 32 characters.
        for (char c : id)
            if (c != '-')
                compact.push_back(c);
        self.deviceId_ = compact.empty() ? std::string(32, '0') : compact;
        if (onSuccess)
            onSuccess();
    });
}

} // namespace services
