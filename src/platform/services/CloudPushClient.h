#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace services {

// The cloud push-channel client. The desktop has no push service: this
// stand-in keeps what it is handed (launch options, device tokens, the
// newest notifications and how many came) and answers its initialisation on
// the run loop with a device id of its own. Nothing contacts the network.
// One per environment.
class CloudPushClient {
public:
    static CloudPushClient& shared();

    void handleLaunching(const std::map<std::string, std::string>& launchOptions);
    void registerDevice(const std::string& deviceToken);
    void handleReceiveRemoteNotification(const std::map<std::string, std::string>& userInfo);
    // Starts the client; `onSuccess` runs on the run loop (it never fails here).
    void initCloudPush(std::function<void()> onSuccess, std::function<void(const std::string&)> onFailure);
    void setLogEnabled(bool enabled) { logEnabled_ = enabled; }

    // "" until initialised.
    const std::string& getDeviceId() const { return deviceId_; }
    bool isLogEnabled() const { return logEnabled_; }
    const std::vector<std::map<std::string, std::string>>& launchOptions() const { return launchOptions_; }
    const std::vector<std::string>& deviceTokens() const { return deviceTokens_; }
    // The newest notifications handed over, at most kKeptNotifications: a
    // service may send without end, and nothing reads older ones.
    const std::deque<std::map<std::string, std::string>>& notifications() const { return notifications_; }
    // Every notification handed over since the start.
    std::size_t notificationCount() const { return notificationCount_; }

    static constexpr std::size_t kKeptNotifications = 16;

private:
    std::string deviceId_;
    bool logEnabled_ = true;
    std::vector<std::map<std::string, std::string>> launchOptions_;
    std::vector<std::string> deviceTokens_;
    std::deque<std::map<std::string, std::string>> notifications_;
    std::size_t notificationCount_ = 0;
};

} // namespace services
