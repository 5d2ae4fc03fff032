/*
 * Declares stateless calls whose last parameter goes with the result: an ApiCallback yields a
 * DataSilentLoaderPtr, an ApiDelegate a DataCenterPtr.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "leave": leave requests and their approval.
class ApiLeave {
public:
    ApiLeave() = delete;

    static DataSilentLoaderPtr getLeaveList(const ApiText& studentId, const ApiText& schoolId, ApiCallback callback);
    // Passing a delegate alone selects this overload, which takes its student from the session.
    static DataCenterPtr getLeaveList(ApiDelegate delegate);
    static DataSilentLoaderPtr requestForLeave(
        const DataItemPtr& item, const ApiText& studentId, const ApiText& schoolId, ApiCallback callback);
    // A nil leaveId or motifyType drops its key from the request; an empty string is still a
    // value.
    static DataSilentLoaderPtr modifyLeaveInfo(
        const DataItemPtr& item, const ApiText& leaveId, const ApiText& motifyType, ApiCallback callback);
    static DataCenterPtr getLeaveListForOrg(std::int32_t operType, ApiDelegate section);
    static DataCenterPtr classGroupGetLeaveListForOrg(
        const ApiText& classId, std::int32_t pageno, std::int32_t pagesize, ApiDelegate section);
    // ids is one text, passed on unsplit.
    static DataSilentLoaderPtr approvalLeave(const ApiText& ids, const ApiText& status, ApiCallback callback);
    static DataSilentLoaderPtr getLeaveInfo(const ApiText& leaveId, ApiCallback callback);
    static DataSilentLoaderPtr getTeacherList(ApiCallback callback);
    static DataCenterPtr getTeacherListForClassGroup(ApiDelegate delegate);
};
