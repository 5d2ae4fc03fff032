/*
 * Records the notification types asked for and answers a registration with a 32-byte token derived
 * from the vendor id. The token travels through PushServiceReplies, so it waits while replies are
 * held back.
 */
#include "RemoteNotifications.h"

#include "PushServiceReplies.h"

#include "platform/os/Device.h"
#include "platform/os/Environment.h"

#include <functional>

namespace services {

RemoteNotifications& RemoteNotifications::shared()
{
    return *os::Environment::current().singleton<RemoteNotifications>();
}

void RemoteNotifications::registerUserNotificationSettings(unsigned types)
{
    enabledTypes_ = types & (Badge | Sound | Alert);
}

std::string RemoteNotifications::installationDeviceToken()
{
    // Stable per installation: the vendor id stretched to 32 bytes.
    std::string seed = os::Environment::current().device().identifierForVendor();
    std::string token;
    std::size_t h = std::hash<std::string> {}(seed);
    for (int i = 0; i < 32; ++i) {
        // A short seed repeats: with 10 bytes, step 12 mixes in byte 2. An empty seed mixes in the
        // step number, which also avoids a modulo by zero.
        h = h * 1099511628211ULL + static_cast<unsigned char>(seed.empty() ? i : seed[i % seed.size()]);
        token.push_back(static_cast<char>((h >> 24) & 0xFF));
    }
    return token;
}

void RemoteNotifications::registerForRemoteNotifications()
{
    registered_ = true;
    auto token = installationDeviceToken();
    PushServiceReplies::shared().post([token] {
        // The handler is looked up when the reply runs, so one set after registering still gets
        // the token.
        auto& self = shared();
        if (self.tokenHandler_)
            self.tokenHandler_(token);
    });
}

} // namespace services
