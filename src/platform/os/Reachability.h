#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace os {

class NotificationCenter;
class RunLoop;

// The network state of the default route, as the network source tells it:
// the machine's own network in the app (Qt's network information), a script
// in tests. Without a source it counts as Wi-Fi. A change posts
// kReachabilityChangedNotification on the main loop.
class Reachability {
public:
    enum class Status { NotReachable, ViaWiFi, ViaWWAN };
    static constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

    // Where the state comes from. `start` hands over the reporter, which the
    // source calls with the state now and after every change, from any thread.
    class Source {
    public:
        virtual ~Source() = default;
        virtual void start(std::function<void(Status)> report) = 0;
    };

    Reachability(NotificationCenter& centre, RunLoop& loop);
    ~Reachability();

    Status currentReachabilityStatus() const { return status_.load(); }
    bool isReachable() const { return status_.load() != Status::NotReachable; }
    bool isReachableViaWiFi() const { return status_.load() == Status::ViaWiFi; }
    bool isReachableViaWWAN() const { return status_.load() == Status::ViaWWAN; }
    // Takes the state from `source` from now on (replacing any earlier one).
    void setSource(std::shared_ptr<Source> source);
    // Called on the main loop (sources report through it).
    void setStatus(Status status);

private:
    struct Link;

    NotificationCenter& centre_;
    RunLoop& loop_;
    std::atomic<Status> status_ { Status::ViaWiFi };
    std::shared_ptr<Source> source_;
    std::shared_ptr<Link> link_;
};

// A network the test scripts: `set` reports a new state, as the machine's
// network would on a change.
class ScriptedNetwork final : public Reachability::Source {
public:
    explicit ScriptedNetwork(Reachability::Status status = Reachability::Status::ViaWiFi)
        : status_(status)
    {
    }
    void start(std::function<void(Reachability::Status)> report) override;
    void set(Reachability::Status status);

private:
    Reachability::Status status_;
    std::function<void(Reachability::Status)> report_;
};

} // namespace os
