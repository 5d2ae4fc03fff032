#include "Device.h"

#include "Keychain.h"

#include <cstdio>
#include <random>
#include <sys/utsname.h>

namespace os {

namespace {
constexpr const char* kService = "os.device";
}

Device::Device(Keychain& keychain)
    : keychain_(keychain)
{
}

std::string Device::makeUUID()
{
    std::random_device rd;
    unsigned char b[16];
    for (auto& c : b)
        c = static_cast<unsigned char>(rd());
    b[6] = (b[6] & 0x0f) | 0x40;
    b[8] = (b[8] & 0x3f) | 0x80;
    char out[37];
    std::snprintf(out, sizeof out, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
        b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

std::string Device::persisted(const std::string& account) const
{
    if (auto v = keychain_.item(kService, account); v && !v->empty())
        return *v;
    std::string id = makeUUID();
    keychain_.setItem(kService, account, id);
    return id;
}

std::string Device::identifierForVendor() const
{
    return persisted("vendor");
}

std::string Device::advertisingIdentifier() const
{
    if (!advertisingTrackingEnabled_)
        return "00000000-0000-0000-0000-000000000000";
    return persisted("advertising");
}

std::string Device::model() const
{
    struct utsname u;
    if (::uname(&u) != 0)
        return "desktop";
    return u.machine;
}

std::string Device::systemVersion() const
{
    struct utsname u;
    if (::uname(&u) != 0)
        return "";
    return u.release;
}

} // namespace os
