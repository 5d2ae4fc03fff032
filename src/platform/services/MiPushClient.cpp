/*
 * Answers push calls locally and posts the answers to a weakly held delegate. Each operation logs
 * itself through record first, then queues its reply through PushServiceReplies. registerMiPush
 * should come first, because it supplies both the delegate that later replies go to and the app id
 * that bindDeviceToken mixes into the registration id.
 */
#include "MiPushClient.h"

#include "PushServiceReplies.h"

#include "platform/os/Environment.h"

#include <cstdio>
#include <functional>

namespace services {

MiPushClient& MiPushClient::shared()
{
    return *os::Environment::current().singleton<MiPushClient>();
}

std::string MiPushClient::registrationIdFor(const std::string& appId, const std::string& deviceToken)
{
    // 44 characters, like the service's ids; stable for the same pair.
    std::string id;
    // The hash seeds a small generator that yields one character a round. std::hash promises equal
    // results only within one run of the program, so do not store an id and expect to compute it
    // again later.
    std::size_t h = std::hash<std::string> {}(appId + "|" + deviceToken);
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGH";
    for (int i = 0; i < 44; ++i) {
        h = h * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat quickly, so higher ones are used. kDigits holds
        // exactly 44 characters, which keeps the index in range.
        id.push_back(kDigits[(h >> 33) % 44]);
    }
    return id;
}

void MiPushClient::succeed(const std::string& selector, std::map<std::string, std::string> data)
{
    // Copied at the time of the call: a reply already queued still goes to the delegate it was
    // made for, even if registerMiPush sets another meanwhile.
    auto delegate = delegate_;
    PushServiceReplies::shared().post([delegate, selector, data = std::move(data)] {
        if (auto d = delegate.lock())
            d->miPushRequestSuccWithSelector(selector, data);
    });
}

void MiPushClient::record(std::string selector, std::string value)
{
    ++callCount_;
    // Dropping the oldest first holds the list at its limit while callCount_ runs on: after 70
    // calls, 64 are kept and the count is 70.
    if (calls_.size() >= kKeptCalls)
        calls_.pop_front();
    calls_.push_back({ std::move(selector), std::move(value) });
}

void MiPushClient::registerMiPush(std::weak_ptr<MiPushClientDelegate> delegate, unsigned types, bool connect,
    const std::string& appId, const std::string& appKey)
{
    (void)appKey; // the key is given to the service only; it is never kept
    // Must be set before succeed runs, since that copies delegate_ for the reply.
    delegate_ = std::move(delegate);
    appId_ = appId;
    registered_ = true;
    record("registerMiPush:", std::to_string(types) + (connect ? " connect" : ""));
    succeed("registerMiPush:", {});
}

void MiPushClient::unregisterMiPush()
{
    registered_ = false;
    record("unregisterMiPush", "");
    succeed("unregisterMiPush", {});
}

void MiPushClient::bindDeviceToken(const std::string& deviceToken)
{
    std::string hex;
    char byte[3];
    // With a signed char, a byte such as 0xff would widen to a negative int and print as more than
    // two digits. As written, the bytes 0x0a 0xff give "0aff".
    for (unsigned char c : deviceToken) {
        std::snprintf(byte, sizeof byte, "%02x", c);
        hex += byte;
    }
    record("bindDeviceToken:", hex);
    // An empty token is logged but gets no reply, and the previous regId_ stays.
    if (deviceToken.empty())
        return;
    regId_ = registrationIdFor(appId_, deviceToken);
    succeed("bindDeviceToken:", { { "regid", regId_ } });
}

void MiPushClient::setAlias(const std::string& alias)
{
    record("setAlias:", alias);
    succeed("setAlias:", { { "alias", alias } });
}

void MiPushClient::subscribe(const std::string& topic)
{
    record("subscribe:", topic);
    succeed("subscribe:", { { "topic", topic } });
}

void MiPushClient::handleReceiveRemoteNotification(const std::map<std::string, std::string>& userInfo)
{
    record("handleReceiveRemoteNotification:", "");
    if (userInfo.empty())
        return;
    auto delegate = delegate_;
    PushServiceReplies::shared().post([delegate, userInfo] {
        if (auto d = delegate.lock())
            d->miPushReceiveNotification(userInfo);
    });
}

} // namespace services
