/*
 * Registers the device for push messages and manages the do-not-disturb periods, each through one
 * request. The registration protects its id and token with check values from checkValue, which
 * mixes in the device's UUID and two texts from AppSettings. The period calls just forward their
 * texts with pair.
 */
#include "ApiUtil.h"

#include "ApiPaths.h"

#include "kit/category/NSString+Misc.h"
#include "kit/category/UIDevice+UUID.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"

using namespace api;

DataSilentLoaderPtr ApiUtil::addRegTarget(const ApiText& regId, const ApiText& deviceToken, ApiCallback callback)
{
    // Without a registration id nothing is sent: the result is a null pointer and the callback is
    // never called, so callers must not wait for it.
    if (!regId || regId->empty())
        return nullptr;
    auto record = DataItem::create();
    // The session pair is added only when logged in, so a device can also register before anyone
    // signs in.
    if (ApiSession::loggedIn())
        ApiRequest::fill(*record, { pair });
    // An empty token becomes a missing one, so the token and its check value are either both
    // present or both std::nullopt.
    const ApiText token = nonEmpty(deviceToken);
    return ApiRequest::post(ApiPath::util::addRegTarget, record,
        { { "regCheck", checkValue(*regId) }, { "regId", regId },
            { "deviceTokenCheck", token ? ApiText(checkValue(*token)) : std::nullopt }, { "deviceToken", token },
            { "clientType", 2 } },
        std::move(callback));
}

DataCenterPtr ApiUtil::getNoDisturbTime(ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::util::getNoDisturbTime, { pair }, std::move(delegate));
}

// Uses the same path and field as getNoDisturbTime, but answers through a callback instead of a
// delegate.
DataSilentLoaderPtr ApiUtil::getNoDisturbTimeCB(ApiCallback callback)
{
    return ApiRequest::post(ApiPath::util::getNoDisturbTime, { pair }, std::move(callback));
}

DataSilentLoaderPtr ApiUtil::setNoDisturbTime(const ApiText& startTime, const ApiText& endTime,
    const ApiText& noDisturbId, const ApiText& effect, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::util::setNoDisturbTime,
        { pair, { "startTime", startTime }, { "endTime", endTime }, { "id", noDisturbId }, { "effect", effect } },
        std::move(callback));
}

DataSilentLoaderPtr ApiUtil::delNoDisturbTime(const ApiText& noDisturbId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::util::delNoDisturbTime, { { "id", noDisturbId }, pair }, std::move(callback));
}

DataSilentLoaderPtr ApiUtil::newNoDisturbTime(const ApiText& startTime, const ApiText& endTime, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::util::newNoDisturbTime,
        { pair, { "startTime", startTime }, { "endTime", endTime } }, std::move(callback));
}

// The check value the server recomputes from the same shared texts:
// md5(md5(uuid + join + value) + suffix), lower-case hex.
std::string ApiUtil::checkValue(const std::string& value)
{
    const AppSettings& settings = AppSettings::current();
    // With uuid "U", join "-", value "R" and suffix "S", inner is md5("U-R") and the result is
    // md5(inner + "S"). A failed inner digest counts as empty text, which leaves md5("S").
    const std::string inner = NSStringMisc::md5(UUID::getUUID() + settings.pushCheckJoin + value).value_or("");
    return NSStringMisc::md5(inner + settings.pushCheckSuffix).value_or("");
}
