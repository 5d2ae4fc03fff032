/*
 * Serves the device identifiers, keeping the two derived ones in a per-environment singleton. The
 * UDID comes from memory, then the keychain, then is newly made and stored; the UUID is computed
 * from it.
 */
#include "UIDevice+UUID.h"

#include "kit/category/NSString+Misc.h"
#include "platform/os/Device.h"
#include "platform/os/Environment.h"
#include "platform/os/Keychain.h"

#include <cstdio>
#include <mutex>
#include <random>

namespace {

// Identifiers of the environment, made on first use.
struct DeviceIds {
    // Recursive because getUUID holds it while calling getUDID, which locks it again; a plain
    // mutex would deadlock there.
    std::recursive_mutex mutex;
    std::string udid;
    std::string uuid;
};

std::string makeUDID()
{
    std::random_device random;
    char tail[9];
    std::snprintf(tail, sizeof tail, "%08x", static_cast<unsigned>(random()));
    // 32 digits of MD5 and 8 random ones make the 40.
    return NSStringMisc::md5(os::Device::makeUUID()).value_or("") + tail;
}

} // namespace

namespace UUID {

std::string getUDID()
{
    auto& env = os::Environment::current();
    auto ids = env.singleton<DeviceIds>();
    std::lock_guard lock(ids->mutex);
    if (!ids->udid.empty())
        return ids->udid;
    auto stored = env.keychain().item("app", "UDID");
    std::string udid = stored.value_or("");
    // An empty stored item counts as missing and is replaced.
    if (udid.empty()) {
        udid = makeUDID();
        env.keychain().setItem("app", "UDID", udid);
    }
    ids->udid = udid;
    return udid;
}

std::string getUUID()
{
    auto ids = os::Environment::current().singleton<DeviceIds>();
    std::lock_guard lock(ids->mutex);
    if (ids->uuid.empty())
        ids->uuid = NSStringMisc::md5(getUDID()).value_or("");
    return ids->uuid;
}

std::string getADID()
{
    auto& device = os::Environment::current().device();
    return device.advertisingIdentifier();
}

bool isAdTrackingEnabled()
{
    return os::Environment::current().device().isAdvertisingTrackingEnabled();
}

} // namespace UUID
