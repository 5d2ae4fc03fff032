/*
 * Turns each leave operation into one request: a path from ApiPath::leave, an entry list that
 * opens with the session pair, and the caller's callback or delegate moved along. Calls with a
 * callback go through ApiRequest::post, those with a delegate through ApiRequest::list. Nothing is
 * stored here, so student, school and class come from the arguments or from the session.
 */
#include "ApiLeave.h"

#include "ApiPaths.h"

using namespace api;

DataSilentLoaderPtr ApiLeave::getLeaveList(const ApiText& studentId, const ApiText& schoolId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::leave::getLeaveList,
        { pair, { "studentId", studentId }, { "schoolId", schoolId } }, std::move(callback));
}

DataCenterPtr ApiLeave::getLeaveList(ApiDelegate delegate)
{
    // Same path as the callback overload, but student and school are the session's, and classId is
    // added.
    return ApiRequest::list(ApiPath::leave::getLeaveList,
        { pair, session(SessionKey::studentId), session(SessionKey::schoolId), session(SessionKey::classId) },
        std::move(delegate));
}

// The caller's record goes with the added keys, and keeps them.
DataSilentLoaderPtr ApiLeave::requestForLeave(
    const DataItemPtr& item, const ApiText& studentId, const ApiText& schoolId, ApiCallback callback)
{
    // Student and school are the caller's choice, whereas classId is read from the session.
    return ApiRequest::post(ApiPath::leave::requestForLeave, item,
        { pair, { "studentId", studentId }, { "schoolId", schoolId }, session(SessionKey::classId) },
        std::move(callback));
}

DataSilentLoaderPtr ApiLeave::modifyLeaveInfo(
    const DataItemPtr& item, const ApiText& leaveId, const ApiText& motifyType, ApiCallback callback)
{
    // leaveId travels under the key "id".
    return ApiRequest::post(ApiPath::leave::modifyLeaveInfo, item,
        { pair, { "id", leaveId }, { "motifyType", motifyType } }, std::move(callback));
}

DataCenterPtr ApiLeave::getLeaveListForOrg(std::int32_t operType, ApiDelegate section)
{
    // operType is sent even when it is 0, because a plain integer entry cannot be nil.
    return ApiRequest::list(ApiPath::leave::getLeaveListForOrg, { pair, { "operType", operType } }, std::move(section));
}

DataCenterPtr ApiLeave::classGroupGetLeaveListForOrg(
    const ApiText& classId, std::int32_t pageno, std::int32_t pagesize, ApiDelegate section)
{
    // Shares its path with getLeaveListForOrg; classId and the paging keys take the place of
    // operType.
    return ApiRequest::list(ApiPath::leave::getLeaveListForOrg,
        { pair, { "classId", classId }, { "pageno", pageno }, { "pagesize", pagesize } }, std::move(section));
}

DataSilentLoaderPtr ApiLeave::approvalLeave(const ApiText& ids, const ApiText& status, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::leave::approvalLeave, { pair, { "ids", ids }, { "status", status } }, std::move(callback));
}

DataSilentLoaderPtr ApiLeave::getLeaveInfo(const ApiText& leaveId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::leave::getLeaveInfo, { pair, { "id", leaveId } }, std::move(callback));
}

DataSilentLoaderPtr ApiLeave::getTeacherList(ApiCallback callback)
{
    return ApiRequest::post(ApiPath::leave::getTeacherList,
        { pair, session(SessionKey::studentId), session(SessionKey::schoolId) }, std::move(callback));
}

DataCenterPtr ApiLeave::getTeacherListForClassGroup(ApiDelegate delegate)
{
    // Same path and entries as getTeacherList, answered through a delegate.
    return ApiRequest::list(ApiPath::leave::getTeacherList,
        { pair, session(SessionKey::studentId), session(SessionKey::schoolId) }, std::move(delegate));
}
