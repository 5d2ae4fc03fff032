#pragma once

#include <atomic>

namespace os {

class NotificationCenter;

// The network state of the default route. The desktop reports Wi-Fi; tests
// set it. A change posts kReachabilityChangedNotification.
class Reachability {
public:
    enum class Status { NotReachable, ViaWiFi, ViaWWAN };
    static constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

    explicit Reachability(NotificationCenter& centre);

    Status currentReachabilityStatus() const { return status_.load(); }
    bool isReachable() const { return status_.load() != Status::NotReachable; }
    bool isReachableViaWiFi() const { return status_.load() == Status::ViaWiFi; }
    bool isReachableViaWWAN() const { return status_.load() == Status::ViaWWAN; }
    void setStatus(Status status);

private:
    NotificationCenter& centre_;
    std::atomic<Status> status_ {Status::ViaWiFi};
};

} // namespace os
