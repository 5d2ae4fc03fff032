#pragma once

#include "ApiRequest.h"

// Operations of the server module "studentinfo": classes, students and schools.
class Apistudentinfo {
public:
    Apistudentinfo() = delete;

    static DataSilentLoaderPtr getClassInfo(const ApiText& classId, ApiCallback callback);
    static DataCenterPtr getClassInfo(const ApiText& classId, ApiDelegate delegate);
    static DataSilentLoaderPtr getClassList(const ApiText& schoolId, ApiCallback callback);
    static DataSilentLoaderPtr addStudentInfo(const ApiText& classId, const ApiText& childName,
        const ApiText& keeperMobile, const ApiText& othKeeperMobile, ApiCallback callback);
    static DataSilentLoaderPtr getStudentInfo(const ApiText& studentId, std::int32_t stepType, ApiCallback callback);
    static void updateStudentInfo(const DataItemPtr& item, const ApiData& imageData, ApiUploadCallback callback);
    static DataCenterPtr getSchoolList(ApiDelegate delegate);
    static DataSilentLoaderPtr getSchoolListCB(ApiCallback callback);
    static DataSilentLoaderPtr deleteStudent(const ApiText& studentIds, const ApiText& userIds, const ApiText& classId,
        const ApiText& schoolId, ApiCallback callback);
    static DataSilentLoaderPtr getChildInfo(const ApiText& childId, ApiCallback callback);
    static DataSilentLoaderPtr changeClass(const ApiText& studentIds, const ApiText& userIds, const ApiText& newClassId,
        const ApiText& schoolId, const ApiText& oldClassId, ApiCallback callback);
    static DataSilentLoaderPtr deleteClassMember(const ApiText& studentIds, const ApiText& userIds,
        const ApiText& classId, const ApiText& schoolId, ApiCallback callback);
    static DataSilentLoaderPtr getClassListByGrade(
        const ApiText& gradeId, const ApiText& schoolId, ApiCallback callback);
    static DataSilentLoaderPtr upgradeClass(const ApiText& gradeId, const ApiText& classId, ApiCallback callback);
};
