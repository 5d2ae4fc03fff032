#pragma once

#include <functional>
#include <string>

namespace services {

// The outside clients the app only starts and keeps: the map service and the
// QQ link, whose session callbacks the app only logs. The desktop has
// neither: this stand-in records that they were started. One per environment.
class OutsideClients {
public:
    // The QQ link's session callbacks.
    struct QQSessionHandlers {
        std::function<void()> didLogin;
        std::function<void(bool cancelled)> didNotLogin;
        std::function<void()> didNotNetWork;
    };

    static OutsideClients& shared();

    void startMapService() { mapStarted_ = true; }
    bool isMapServiceStarted() const { return mapStarted_; }

    void createQQLink(const std::string& appId, QQSessionHandlers handlers)
    {
        qqAppId_ = appId;
        qqHandlers_ = std::move(handlers);
    }
    const std::string& qqAppId() const { return qqAppId_; }
    const QQSessionHandlers& qqHandlers() const { return qqHandlers_; }

private:
    bool mapStarted_ = false;
    std::string qqAppId_;
    QQSessionHandlers qqHandlers_;
};

} // namespace services
