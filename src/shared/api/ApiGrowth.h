/*
 * Declares the growth record requests as static functions; the listings take a delegate, the
 * others a callback.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "growth": children's growth records.
class ApiGrowth {
public:
    ApiGrowth() = delete;

    // Use this form for the session's own student and the longer one for students chosen by the
    // caller.
    static DataSilentLoaderPtr sendGrowthRecord(
        std::int32_t type, const ApiText& messageContent, const ApiText& imgUrls, ApiCallback callback);
    static DataSilentLoaderPtr sendGrowthRecord(std::int32_t type, const ApiText& studentIds,
        const ApiText& messageContent, const ApiText& imgUrls, ApiCallback callback);
    // type is text here but an integer in sendGrowthRecord, so the two are not interchangeable.
    static DataCenterPtr getGrowthList(
        std::int32_t pageno, std::int32_t pagesize, const ApiText& type, ApiDelegate delegate);
    static DataCenterPtr getGrowthList(std::int32_t pageno, std::int32_t pagesize, const ApiText& studentId,
        const ApiText& type, ApiDelegate delegate);
    static DataSilentLoaderPtr getRelStudentIList(ApiCallback callback);
    static DataSilentLoaderPtr deleteGrowthRecord(
        const ApiText& studentId, const ApiText& relatedId, ApiCallback callback);
};
