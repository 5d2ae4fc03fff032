/*
 * Turns each provider operation into one request: a path, a short list of entries and the caller's
 * receiver, handed to ApiRequest. Reads go through ApiRequest::list and answer a delegate;
 * importing a child and creating a teacher or relative go through ApiRequest::post and answer a
 * callback. Creating or saving a child carries a photo, so both share uploadChildInfo, which sends
 * a multipart request. Nothing is stored here between calls.
 */
#include "ApiProvider.h"

#include "ApiPaths.h"

#include "kit/data/model/DataItem.h"

using namespace api;

DataCenterPtr ApiProvider::getOtherCourseList(const ApiText& courseId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::provider::getOtherCourseList, { pair, { "id", courseId } }, std::move(delegate));
}

DataCenterPtr ApiProvider::getTeacherList(const ApiText& courseId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::provider::getTeacherList, { pair, { "id", courseId } }, std::move(delegate));
}

DataCenterPtr ApiProvider::getTeacherInfo(const ApiText& teacherId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::provider::getTeacherInfo, { pair, { "id", teacherId } }, std::move(delegate));
}

DataSilentLoaderPtr ApiProvider::createTeacherInfo(const DataItemPtr& item, ApiCallback callback)
{
    // No entries are added, not even the session pair, so the record goes out just as the caller
    // filled it; a null item would be sent as an empty form.
    return ApiRequest::post(ApiPath::provider::createTeacherInfo, item, {}, std::move(callback));
}

DataCenterPtr ApiProvider::getChildrenList(const ApiText& courseId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::provider::getChildrenList, { pair, { "id", courseId } }, std::move(delegate));
}

DataCenterPtr ApiProvider::getChildrenInfo(const ApiText& childId, const ApiText& courseId, ApiDelegate delegate)
{
    // Here "id" is the child and the course needs its own key, while in getChildrenList "id" is
    // the course.
    return ApiRequest::list(
        ApiPath::provider::getChildrenInfo, { pair, { "id", childId }, { "courseId", courseId } }, std::move(delegate));
}

DataSilentLoaderPtr ApiProvider::importChildren(const ApiText& studentId, const ApiText& courseId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::provider::importChildren,
        { pair, { "studentId", studentId }, { "courseId", courseId } }, std::move(callback));
}

DataCenterPtr ApiProvider::getRelativeList(const ApiText& courseId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::provider::getRelativeList, { pair, { "id", courseId } }, std::move(delegate));
}

void ApiProvider::createChildrenInfo(const DataItemPtr& item, const ApiData& imageData, ApiUploadCallback callback)
{
    uploadChildInfo(ApiPath::provider::createChildrenInfo, item, imageData, std::move(callback));
}

void ApiProvider::saveChildrenInfo(const DataItemPtr& item, const ApiData& imageData, ApiUploadCallback callback)
{
    uploadChildInfo(ApiPath::provider::saveChildrenInfo, item, imageData, std::move(callback));
}

// The photo travels as data, so it leaves the caller's record; the session comes last.
void ApiProvider::uploadChildInfo(
    const char* path, const DataItemPtr& item, const ApiData& imageData, ApiUploadCallback callback)
{
    // Must run before the upload, which turns the remaining fields into parts at once; an "image"
    // field left in would go out as a second part under the photo's key. The field is gone from
    // the caller's own record afterwards, and item must not be null.
    item->remove("image");
    ApiRequest::upload(
        path, ApiRequest::Address::Full, { data("image", imageData), textsOf(item), pair }, std::move(callback));
}

DataCenterPtr ApiProvider::getRelativeInfo(const ApiText& relativeId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::provider::getRelativeInfo, { pair, { "id", relativeId } }, std::move(delegate));
}

DataSilentLoaderPtr ApiProvider::createRelativeInfo(const DataItemPtr& item, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::provider::createRelativeInfo, item, {}, std::move(callback));
}
