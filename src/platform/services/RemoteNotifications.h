#pragma once

#include <functional>
#include <string>

namespace services {

// The system's remote-notification service: the user's permission for badge,
// sound and alert, and the registration that yields the device token. The
// desktop grants what is asked and hands back a token made from the device
// id, on the run loop; nothing contacts the network. One per environment.
class RemoteNotifications {
public:
    enum Type : unsigned { None = 0, Badge = 1, Sound = 2, Alert = 4 };
    // Delivered with the token's bytes.
    using TokenHandler = std::function<void(const std::string& deviceToken)>;

    static RemoteNotifications& shared();

    // Records the types the user allows (the desktop allows what is asked).
    void registerUserNotificationSettings(unsigned types);
    // The types the user allows now.
    unsigned enabledTypes() const { return enabledTypes_; }
    // The user changes the permission (tests, a settings page).
    void setEnabledTypes(unsigned types) { enabledTypes_ = types; }

    // Asks for the device token; `setTokenHandler` receives it.
    void registerForRemoteNotifications();
    bool isRegistered() const { return registered_; }
    void setTokenHandler(TokenHandler handler) { tokenHandler_ = std::move(handler); }
    // The token this installation gets: 32 bytes.
    static std::string installationDeviceToken();

private:
    unsigned enabledTypes_ = None;
    bool registered_ = false;
    TokenHandler tokenHandler_;
};

} // namespace services
