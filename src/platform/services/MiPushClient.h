#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace services {

// What the Xiaomi-like push client tells its delegate.
class MiPushClientDelegate {
public:
    virtual ~MiPushClientDelegate() = default;
    // An operation succeeded: its selector ("registerMiPush:", "bindDeviceToken:",
    // "unregisterMiPush", "setAlias:", "subscribe:") and the reply data.
    virtual void miPushRequestSuccWithSelector(
        const std::string& selector, const std::map<std::string, std::string>& data)
    {
        (void)selector;
        (void)data;
    }
    virtual void miPushRequestErrWithSelector(
        const std::string& selector, int error, const std::map<std::string, std::string>& data)
    {
        (void)selector;
        (void)error;
        (void)data;
    }
    // A notification the client delivered (its payload).
    virtual void miPushReceiveNotification(const std::map<std::string, std::string>& data) { (void)data; }
};

// The Xiaomi-like push client. The desktop has no push service: this stand-in
// keeps the newest calls it is given (every notification handed on is one,
// so a service that sends without end must not make the list grow) and
// answers as the service would, on the run
// loop: registering succeeds, binding a device token yields a registration id
// (the same for the same app id and token), aliases and topics succeed.
// A handed notification with a payload is delivered back to the delegate.
// Nothing contacts the network. One per environment.
class MiPushClient {
public:
    struct Call {
        std::string selector;
        std::string value;
    };

    static MiPushClient& shared();

    // Registers for the notification types (mask) with the app id and key.
    void registerMiPush(std::weak_ptr<MiPushClientDelegate> delegate, unsigned types, bool connect,
        const std::string& appId, const std::string& appKey);
    void unregisterMiPush();
    void bindDeviceToken(const std::string& deviceToken);
    void setAlias(const std::string& alias);
    void subscribe(const std::string& topic);
    // A remote notification handed on by the application.
    void handleReceiveRemoteNotification(const std::map<std::string, std::string>& userInfo);

    bool isRegistered() const { return registered_; }
    // The id handed back by the last binding; "" before one.
    const std::string& regId() const { return regId_; }
    // The newest calls, oldest first: at most kKeptCalls.
    const std::deque<Call>& calls() const { return calls_; }
    // Every call made since the start.
    std::size_t callCount() const { return callCount_; }
    static constexpr std::size_t kKeptCalls = 64;
    // The id a binding of `deviceToken` yields for `appId`.
    static std::string registrationIdFor(const std::string& appId, const std::string& deviceToken);

private:
    void succeed(const std::string& selector, std::map<std::string, std::string> data);
    void record(std::string selector, std::string value);

    std::weak_ptr<MiPushClientDelegate> delegate_;
    std::string appId_;
    bool registered_ = false;
    std::string regId_;
    std::deque<Call> calls_;
    std::size_t callCount_ = 0;
};

} // namespace services
