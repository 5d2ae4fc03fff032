#pragma once

#include "platform/os/Reachability.h"

#include <memory>

namespace qtbackend {

// The machine's network state through Qt's QNetworkInformation: connected
// or not, and over a mobile (cellular) link or another one (counted as
// Wi-Fi). Made and used on the thread of the Qt application. Qt Network
// lives in a module of its own (network/NetworkCalls.h), loaded at `start`;
// without it the network counts as Wi-Fi.
class QtNetworkReachability final : public os::Reachability::Source {
public:
    // QNetworkInformation's reachability, in its order.
    enum class Link { Unknown, Disconnected, Local, Site, Online };

    QtNetworkReachability();
    ~QtNetworkReachability() override;

    // Reports the state now and on every change. Without a backend that
    // tells the state (no network manager), the network counts as Wi-Fi.
    void start(std::function<void(os::Reachability::Status)> report) override;
    // Whether a backend tells the state on this machine (after `start`).
    bool hasBackend() const { return hasBackend_; }

    // The state for a link and its medium. A link the backend cannot judge
    // counts as connected; one that reaches only this machine or its local
    // network is connected too (the service may live there).
    static os::Reachability::Status statusFor(Link link, bool cellular);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool hasBackend_ = false;
};

} // namespace qtbackend
