#pragma once

#include <string>

namespace os {

class Keychain;

// What the phone knew about itself. The vendor id and advertising id are
// made once and kept in the keychain stand-in, so they survive restarts.
class Device {
public:
    explicit Device(Keychain& keychain);

    std::string identifierForVendor() const;
    std::string advertisingIdentifier() const;
    bool isAdvertisingTrackingEnabled() const { return advertisingTrackingEnabled_; }
    void setAdvertisingTrackingEnabled(bool enabled) { advertisingTrackingEnabled_ = enabled; }
    // The machine identifier ("x86_64" on the desktop).
    std::string model() const;
    std::string systemName() const { return "Linux"; }
    std::string systemVersion() const;
    std::string carrierName() const { return carrierName_; }
    void setCarrierName(std::string name) { carrierName_ = std::move(name); }
    // The proximity sensor (the screen goes dark at the ear); the desktop only keeps the switch.
    bool isProximityMonitoringEnabled() const { return proximityMonitoring_; }
    void setProximityMonitoringEnabled(bool enabled) { proximityMonitoring_ = enabled; }

    // A random RFC 4122 version 4 UUID in upper case, as the phone formatted them.
    static std::string makeUUID();

private:
    std::string persisted(const std::string& account) const;

    Keychain& keychain_;
    bool advertisingTrackingEnabled_ = true;
    std::string carrierName_;
    bool proximityMonitoring_ = false;
};

} // namespace os
