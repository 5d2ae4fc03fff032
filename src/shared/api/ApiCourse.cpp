/*
 * Turns course operations into ApiRequest calls, with the caller's values placed under the
 * server's field names. The course search exists in two forms, one for a delegate and one for a
 * callback, and both get their parameters from courseQuery. The other methods write their short
 * parameter lists in place, where the id of the course or provider travels simply as "id".
 */
#include "ApiCourse.h"

#include "ApiPaths.h"

#include "kit/data/model/DataItem.h"

using namespace api;

DataCenterPtr ApiCourse::getCourseList(const ApiText& categoryId, double lat, double lng, std::int32_t pageno,
    std::int32_t pagesize, const ApiText& businessId, const ApiText& filterId, ApiDelegate delegate)
{
    // The empty braces stand where further parameters could go; courseQuery has already put
    // reversedPair into the item, so nothing is left to add.
    return ApiRequest::list(ApiPath::course::getCourseList,
        courseQuery(categoryId, lat, lng, pageno, pagesize, businessId, filterId), {}, std::move(delegate));
}

// The type of the last argument selects this form over the delegate one. Path and query are the
// same, so a new filter belongs in courseQuery, where both forms pick it up.
DataSilentLoaderPtr ApiCourse::getCourseList(const ApiText& categoryId, double lat, double lng, std::int32_t pageno,
    std::int32_t pagesize, const ApiText& businessId, const ApiText& filterId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::course::getCourseList,
        courseQuery(categoryId, lat, lng, pageno, pagesize, businessId, filterId), {}, std::move(callback));
}

// lat and lng are adjacent doubles and pageno and pagesize adjacent integers, so only the order
// tells them apart: 2, 10 means page number 2 with a size of 10, the reverse of
// ApiComment::getCommentList.
DataItemPtr ApiCourse::courseQuery(const ApiText& categoryId, double lat, double lng, std::int32_t pageno,
    std::int32_t pagesize, const ApiText& businessId, const ApiText& filterId)
{
    // A fresh item for each call keeps one search's filters out of the next.
    auto query = DataItem::create();
    ApiRequest::fill(*query,
        { { "categoryId", categoryId }, { "lat", lat }, { "lng", lng }, { "pageno", pageno }, { "pagesize", pagesize },
            { "businessId", businessId }, { "filterId", filterId }, reversedPair });
    return query;
}

DataSilentLoaderPtr ApiCourse::clickCoursePraise(const ApiText& courseId, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::course::clickCoursePraise, { { "id", courseId }, reversedPair }, std::move(callback));
}

DataSilentLoaderPtr ApiCourse::getCourseInfo(const ApiText& courseId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::course::getCourseInfo, { { "id", courseId }, reversedPair }, std::move(callback));
}

DataSilentLoaderPtr ApiCourse::saveCourseComment(
    const ApiText& courseId, std::int32_t rate, const ApiText& content, ApiCallback callback)
{
    // Course ratings have their own path and a single rate, unlike the three stars of
    // ApiComment::addCoursewareComment.
    return ApiRequest::post(ApiPath::course::saveCourseComment,
        { { "id", courseId }, { "content", content }, { "rate", rate }, reversedPair }, std::move(callback));
}

DataSilentLoaderPtr ApiCourse::getProviderInfo(const ApiText& providerId, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::course::getProviderInfo, { { "id", providerId }, reversedPair }, std::move(callback));
}

DataCenterPtr ApiCourse::buyCourse(const ApiText& courseId, std::int32_t quantity, ApiDelegate delegate)
{
    // Although this is a purchase, it goes through list, so its outcome reaches a delegate and not
    // a callback.
    return ApiRequest::list(ApiPath::course::buyCourse, { { "id", courseId }, reversedPair, { "quantity", quantity } },
        std::move(delegate));
}

DataCenterPtr ApiCourse::getCourseCondition(ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::course::getCourseCondition, { reversedPair }, std::move(delegate));
}
