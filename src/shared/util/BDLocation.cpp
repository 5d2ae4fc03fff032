#include "BDLocation.h"

#include "kit/category/NSString+NSError.h"
#include "kit/data/model/DataItem.h"
#include "kit/db/DataDbType.h"
#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"

#include <cmath>
#include <cstdio>

namespace {
const char* const kStoreType = "Index";
const char* const kStoreKey = "location";

const char* yesNo(bool value)
{
    return value ? "YES" : "NO";
}
} // namespace

BDLocation::BDLocation() = default;

std::shared_ptr<BDLocation> BDLocation::sharedBDLocation()
{
    return os::Environment::current().singleton<BDLocation>();
}

// The service is made on first use, since it needs this object as its delegate.
const std::shared_ptr<services::LocationService>& BDLocation::locService()
{
    std::lock_guard lock(mutex_);
    if (!locService_) {
        locService_ = services::LocationService::create();
        locService_->setDelegate(weak_from_this());
    }
    return locService_;
}

BDLocation::Coordinate BDLocation::lastLocation()
{
    auto self = sharedBDLocation();
    {
        std::lock_guard lock(self->mutex_);
        if (self->location_)
            return *self->location_;
    }
    if (auto stored = DataDbType::coreType(kStoreType)->getDataItem(kStoreKey)) {
        const double latitude = stored->getDouble("latitude");
        const double longitude = stored->getDouble("longitude");
        if (latitude != 0 && longitude != 0)
            return { latitude, longitude };
    }
    return kDefaultCoordinate;
}

void BDLocation::requestLocationNow()
{
    std::lock_guard lock(mutex_);
    if (locIsUpdating_)
        return;
    locDate_ = os::Environment::current().runLoop().wallTime();
    locIsUpdating_ = true;
    locService()->startLocating();
}

void BDLocation::autoRequestLocationNow()
{
    std::lock_guard lock(mutex_);
    const double now = os::Environment::current().runLoop().wallTime();
    if (locDate_ && std::fabs(now - *locDate_) <= kReuseSeconds) {
        postResult();
        return;
    }
    requestLocationNow();
}

void BDLocation::finishLocation(const std::optional<services::LocationFix>& fix)
{
    std::lock_guard lock(mutex_);
    if (!locIsUpdating_)
        return;
    if (fix) {
        location_ = Coordinate { fix->latitude, fix->longitude };
        isValid_ = true;
        auto record = DataItem::create();
        record->setDouble(fix->latitude, "latitude");
        record->setDouble(fix->longitude, "longitude");
        DataDbType::coreType(kStoreType)->setDataItem(record, kStoreKey);
    } else {
        isValid_ = false;
    }
    postResult();
    locIsUpdating_ = false;
}

void BDLocation::postResult()
{
    os::Environment::current().notificationCenter().post(kResultNotification);
}

bool BDLocation::isValid() const
{
    std::lock_guard lock(mutex_);
    return isValid_;
}

std::string BDLocation::message() const
{
    std::lock_guard lock(mutex_);
    return message_;
}

bool BDLocation::locIsUpdating() const
{
    std::lock_guard lock(mutex_);
    return locIsUpdating_;
}

std::optional<double> BDLocation::locDate() const
{
    std::lock_guard lock(mutex_);
    return locDate_;
}

bool BDLocation::locServiceEnabled()
{
    return locService()->authorization() != services::LocationAuthorization::Denied;
}

bool BDLocation::locServiceEnabledForThisApp()
{
    const auto a = locService()->authorization();
    return a != services::LocationAuthorization::Denied && a != services::LocationAuthorization::Restricted;
}

std::string BDLocation::description()
{
    char head[64];
    std::snprintf(head, sizeof head, "<%p> --> {\n", static_cast<const void*>(this));
    std::string text = std::string("BDLocation") + head;
    text += std::string("\tisValid: ") + yesNo(isValid()) + ", \n";
    text += "\tmessage: " + message() + ", \n";
    text += std::string("\tlocServiceEnabled: ") + yesNo(locServiceEnabled()) + ", \n";
    text += std::string("\tlocServiceEnabledForThisApp: ") + yesNo(locServiceEnabledForThisApp()) + ", \n";
    std::string where = "(null)";
    if (auto l = location()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "<%+.8f,%+.8f>", l->latitude, l->longitude);
        where = buf;
    }
    text += "\tlocation: " + where + ", \n";
    return text + "}\n";
}

void BDLocation::didUpdateHeading(const std::optional<services::LocationFix>& fix)
{
    if (fix)
        finishLocation(fix);
}

void BDLocation::didUpdateLocation(const std::optional<services::LocationFix>& fix)
{
    if (fix)
        finishLocation(fix);
}

void BDLocation::didFailToLocate(const std::string& errorText)
{
    {
        std::lock_guard lock(mutex_);
        message_ = NSStringNSError::fromError(errorText, "");
    }
    finishLocation(std::nullopt);
}
