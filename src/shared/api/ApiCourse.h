/*
 * Declares the course requests as static functions. The kind of receiver decides the result: a
 * delegate comes with a DataCenterPtr, a callback with a DataSilentLoaderPtr. The course search is
 * offered both ways and takes the same filters in the same order.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "course": finding, rating, praising and buying courses.
class ApiCourse {
public:
    // The members are static, so deleting the constructor turns any attempt to create an object
    // into a compile error.
    ApiCourse() = delete;

    static DataCenterPtr getCourseList(const ApiText& categoryId, double lat, double lng, std::int32_t pageno,
        std::int32_t pagesize, const ApiText& businessId, const ApiText& filterId, ApiDelegate delegate);
    static DataSilentLoaderPtr getCourseList(const ApiText& categoryId, double lat, double lng, std::int32_t pageno,
        std::int32_t pagesize, const ApiText& businessId, const ApiText& filterId, ApiCallback callback);
    static DataSilentLoaderPtr clickCoursePraise(const ApiText& courseId, ApiCallback callback);
    static DataSilentLoaderPtr getCourseInfo(const ApiText& courseId, ApiCallback callback);
    // rate is passed on unchanged, so the caller must supply a value in the range the server
    // accepts.
    static DataSilentLoaderPtr saveCourseComment(
        const ApiText& courseId, std::int32_t rate, const ApiText& content, ApiCallback callback);
    static DataSilentLoaderPtr getProviderInfo(const ApiText& providerId, ApiCallback callback);
    static DataCenterPtr buyCourse(const ApiText& courseId, std::int32_t quantity, ApiDelegate delegate);
    static DataCenterPtr getCourseCondition(ApiDelegate delegate);

private:
    // Shared by both getCourseList forms so that their queries cannot drift apart; it is private
    // because it only prepares parameters and sends nothing.
    static DataItemPtr courseQuery(const ApiText& categoryId, double lat, double lng, std::int32_t pageno,
        std::int32_t pagesize, const ApiText& businessId, const ApiText& filterId);
};
