#pragma once

#include "LocationService.h"

namespace services {

// The desktop has no position of its own. Started, this service answers on
// the next turn of the run loop with the scripted fix when one is set, else
// with the failure "no location fix on this device". Tests may also drive the
// delegate directly.
class StandInLocationService final : public LocationService {
public:
    static constexpr const char* kNoFixText = "no location fix on this device";

    void setDelegate(std::weak_ptr<LocationServiceDelegate> delegate) override { delegate_ = std::move(delegate); }
    void startLocating() override;
    void stopLocating() override;
    LocationAuthorization authorization() const override { return authorization_; }

    void setAuthorization(LocationAuthorization a) { authorization_ = a; }
    // The answer to each start: a fix, or nothing for the failure; answers
    // come by themselves unless `setAutoAnswer(false)`.
    void setScriptedFix(std::optional<LocationFix> fix) { scriptedFix_ = fix; }
    void setAutoAnswer(bool on) { autoAnswer_ = on; }

    void deliverLocation(const std::optional<LocationFix>& fix);
    void deliverHeading(const std::optional<LocationFix>& fix);
    void deliverFailure(const std::string& errorText);

    bool isLocating() const { return locating_; }
    int startCount() const { return startCount_; }

private:
    std::shared_ptr<LocationServiceDelegate> delegate() const { return delegate_.lock(); }

    std::weak_ptr<LocationServiceDelegate> delegate_;
    std::optional<LocationFix> scriptedFix_;
    LocationAuthorization authorization_ = LocationAuthorization::Authorized;
    bool autoAnswer_ = true;
    bool locating_ = false;
    int startCount_ = 0;
};

} // namespace services
