/*
 * Declares static video calls in which lists report to a delegate and single operations to a
 * callback.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "video": live sessions and recorded videos.
class ApiVideo {
public:
    ApiVideo() = delete;

    // The school comes from the session, so it must be set before this call or getVideoList.
    static DataCenterPtr getLssVideoList(std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate);
    static DataCenterPtr getVideoList(std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate);
    // Expects imgUrl as a text, so the picture must have been uploaded beforehand.
    static DataSilentLoaderPtr createLssVideo(const ApiText& title, const ApiText& imgUrl, const ApiText& startTime,
        const ApiText& endTime, ApiCallback callback);
    static DataSilentLoaderPtr getLssVideoinfo(const ApiText& videoId, ApiCallback callback);
    static DataSilentLoaderPtr getVideoinfo(const ApiText& videoId, ApiCallback callback);
    static DataSilentLoaderPtr deleteLssVideo(const ApiText& videoId, ApiCallback callback);
};
