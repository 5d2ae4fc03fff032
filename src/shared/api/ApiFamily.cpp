/*
 * Builds the requests that read and extend a child's family list; the caller names the student in
 * both, so neither depends on a student held in the session.
 */
#include "ApiFamily.h"

#include "ApiPaths.h"

using namespace api;

DataSilentLoaderPtr ApiFamily::getFamilyList(const ApiText& studentId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::family::getFamilyList, { pair, { "studentId", studentId } }, std::move(callback));
}

DataSilentLoaderPtr ApiFamily::addFamily(const ApiText& nickName, const ApiText& phone, std::int32_t flag,
    const ApiText& studentId, const ApiText& studentName, const ApiText& schoolId, ApiCallback callback)
{
    // The phone passes through phoneNumber before it is sent, as in ApiGroup::addFriend; the other
    // values go out as given.
    return ApiRequest::post(ApiPath::family::addFamily,
        { pair, { "nickName", nickName }, { "phone", phoneNumber(phone) }, { "flag", flag }, { "studentId", studentId },
            { "studentName", studentName }, { "schoolId", schoolId } },
        std::move(callback));
}
