/*
 * Judges an address by its form alone and records the accepted ones in memory and in the log.
 */
#include "ExternalOpener.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"

#include <cctype>

namespace services {

ExternalOpener& ExternalOpener::shared()
{
    return *os::Environment::current().singleton<ExternalOpener>();
}

bool ExternalOpener::canOpenURL(const std::string& url) const
{
    // A scheme is letters first, then letters, digits, "+", "-" or ".", ended by ":".
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        // The character tests are undefined for negative values, which a plain char may hold for
        // bytes above 127.
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    // Something must follow the colon: "tel:" is refused and "tel:1" accepted.
    return colon + 1 < url.size();
}

bool ExternalOpener::openURL(const std::string& url)
{
    if (!canOpenURL(url))
        return false;
    opened_.push_back(url);
    os::Environment::current().log().info("opened outside the application: " + url);
    return true;
}

} // namespace services
