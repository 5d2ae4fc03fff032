/*
 * Builds the requests for live sessions and recorded videos, each carrying pair. The lists and
 * createLssVideo also take the school from the session, while calls on a single video name it by
 * "id" alone.
 */
#include "ApiVideo.h"

#include "ApiPaths.h"

using namespace api;

// The school is not a parameter: it is read from the session when the call is made, so a later
// change of school needs a new list.
DataCenterPtr ApiVideo::getLssVideoList(std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::video::getLssVideoList,
        { pair, session(SessionKey::schoolId), { "pageno", pageno }, { "pagesize", pagesize } }, std::move(delegate));
}

DataCenterPtr ApiVideo::getVideoList(std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::video::getVideoList,
        { pair, session(SessionKey::schoolId), { "pageno", pageno }, { "pagesize", pagesize } }, std::move(delegate));
}

// Both times are plain texts forwarded unparsed; their format and order are not checked here.
DataSilentLoaderPtr ApiVideo::createLssVideo(
    const ApiText& title, const ApiText& imgUrl, const ApiText& startTime, const ApiText& endTime, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::video::createLssVideo,
        { pair, session(SessionKey::schoolId), { "title", title }, { "imgUrl", imgUrl }, { "startTime", startTime },
            { "endTime", endTime } },
        std::move(callback));
}

DataSilentLoaderPtr ApiVideo::getLssVideoinfo(const ApiText& videoId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::video::getLssVideoinfo, { pair, { "id", videoId } }, std::move(callback));
}

DataSilentLoaderPtr ApiVideo::getVideoinfo(const ApiText& videoId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::video::getVideoinfo, { pair, { "id", videoId } }, std::move(callback));
}

// Sends only pair and the id; a list already on screen is not updated by this call.
DataSilentLoaderPtr ApiVideo::deleteLssVideo(const ApiText& videoId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::video::deleteLssVideo, { pair, { "id", videoId } }, std::move(callback));
}
