/*
 * Declares the courseware requests as static functions. The paged listings take a delegate and
 * return a DataCenterPtr; the rest take a callback and return a DataSilentLoaderPtr.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "courseware": the courseware library.
class ApiCourseware {
public:
    ApiCourseware() = delete;

    static DataSilentLoaderPtr getCoursewareHomePage(ApiCallback callback);
    // The school is not an argument because the implementation takes it from the session.
    static DataCenterPtr getCoursewareList(const ApiText& categoryId, const ApiText& rangeId, std::int32_t type,
        std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate);
    static DataCenterPtr getCoursewareRankList(
        std::int32_t type, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate);
    static DataCenterPtr getCoursewareFamousList(
        std::int32_t type, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate);
    static DataCenterPtr getMyCoursewareList(
        std::int32_t type, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate);
    // The callback belongs to the request for this id; no target path for a file is passed in.
    static DataSilentLoaderPtr downloadCourseware(const ApiText& coursewareId, ApiCallback callback);
    static DataSilentLoaderPtr getCoursewareInfo(const ApiText& coursewareId, ApiCallback callback);
};
