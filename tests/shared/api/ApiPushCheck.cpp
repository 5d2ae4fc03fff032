/*
 * Computes the push check value in two MD5 rounds: device UUID, join text and value first, then
 * that digest with the suffix.
 */
#include "ApiPushCheck.h"

#include "kit/category/NSString+Misc.h"
#include "kit/category/UIDevice+UUID.h"
#include "kit/constant/AppSettings.h"

namespace api_test {

std::string pushCheck(const std::string& value)
{
    const AppSettings& settings = AppSettings::current();
    const std::string first = UUID::getUUID() + settings.pushCheckJoin + value;
    return *NSStringMisc::md5(*NSStringMisc::md5(first) + settings.pushCheckSuffix);
}

} // namespace api_test
