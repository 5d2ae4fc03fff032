/*
 * Maps the course operations onto form requests: the list answers a delegate, the others a
 * callback. Apart from saveOrUpdateCourse, each adds the session's userId and userToken, and where
 * one course is meant its key is "id".
 */
#include "ApiRecruit.h"

#include "ApiPaths.h"

using namespace api;

DataCenterPtr ApiRecruit::getCourseList(ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::recruit::getCourseList, { pair }, std::move(delegate));
}

// The title comes before the id here but after it in copyCourse; both are ApiText, so swapped
// arguments still compile.
DataSilentLoaderPtr ApiRecruit::updateCourseTitle(const ApiText& title, const ApiText& courseId, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::recruit::updateCourseTitle, { { "id", courseId }, { "title", title }, pair }, std::move(callback));
}

DataSilentLoaderPtr ApiRecruit::changeCourseStatus(const ApiText& courseId, bool isOpen, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::recruit::changeCourseStatus,
        { { "id", courseId }, { "status", flagText(isOpen) }, pair }, std::move(callback));
}

DataSilentLoaderPtr ApiRecruit::copyCourse(const ApiText& courseId, const ApiText& courseTitle, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::recruit::copyCourse, { { "id", courseId }, { "title", courseTitle }, pair }, std::move(callback));
}

// A new course has no id yet: the key goes only with one.
DataSilentLoaderPtr ApiRecruit::getCourseInfo(const ApiText& courseId, ApiCallback callback)
{
    // A nil text makes fill drop the key, which is how nonEmpty keeps "id" out of the form.
    return ApiRequest::post(
        ApiPath::recruit::getCourseInfo, { pair, { "id", nonEmpty(courseId) } }, std::move(callback));
}

DataSilentLoaderPtr ApiRecruit::saveOrUpdateCourse(const DataItemPtr& item, ApiCallback callback)
{
    // Sends the caller's own record with no entry added, so its fields alone decide what goes out.
    return ApiRequest::post(ApiPath::recruit::saveOrUpdateCourse, item, {}, std::move(callback));
}

DataSilentLoaderPtr ApiRecruit::deliverCourse(const ApiText& courseId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::recruit::deliverCourse, { pair, { "id", courseId } }, std::move(callback));
}
