#include "Apistudentinfo.h"

#include "ApiPaths.h"

#include "kit/data/model/DataItem.h"

using namespace api;

DataSilentLoaderPtr Apistudentinfo::getClassInfo(const ApiText& classId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::studentinfo::getClassInfo, { { "classId", classId }, pair }, std::move(callback));
}

DataCenterPtr Apistudentinfo::getClassInfo(const ApiText& classId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::studentinfo::getClassInfo, { { "classId", classId }, pair }, std::move(delegate));
}

DataSilentLoaderPtr Apistudentinfo::getClassList(const ApiText& schoolId, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::studentinfo::getClassList, { { "schoolId", schoolId }, pair }, std::move(callback));
}

DataSilentLoaderPtr Apistudentinfo::addStudentInfo(const ApiText& classId, const ApiText& childName,
    const ApiText& keeperMobile, const ApiText& othKeeperMobile, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::studentinfo::addStudentInfo,
        { pair, { "classId", classId }, { "childName", childName }, { "keeperMobile", keeperMobile },
            { "othKeeperMobile", othKeeperMobile } },
        std::move(callback));
}

DataSilentLoaderPtr Apistudentinfo::getStudentInfo(
    const ApiText& studentId, std::int32_t stepType, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::studentinfo::getStudentInfo,
        { { "id", studentId }, { "stepType", stepType }, pair }, std::move(callback));
}

void Apistudentinfo::updateStudentInfo(const DataItemPtr& item, const ApiData& imageData, ApiUploadCallback callback)
{
    item->remove("image");
    ApiRequest::upload(ApiPath::studentinfo::updateStudentInfo, ApiRequest::Address::Relative,
        { data("image", imageData), pair, textsOf(item) }, std::move(callback));
}

DataCenterPtr Apistudentinfo::getSchoolList(ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::studentinfo::getSchoolList, { pair }, std::move(delegate));
}

DataSilentLoaderPtr Apistudentinfo::getSchoolListCB(ApiCallback callback)
{
    return ApiRequest::post(ApiPath::studentinfo::getSchoolList, { pair }, std::move(callback));
}

DataSilentLoaderPtr Apistudentinfo::deleteStudent(const ApiText& studentIds, const ApiText& userIds,
    const ApiText& classId, const ApiText& schoolId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::studentinfo::deleteStudent,
        { pair, { "studentIds", studentIds }, { "userIds", userIds }, { "classId", classId },
            { "schoolId", schoolId } },
        std::move(callback));
}

DataSilentLoaderPtr Apistudentinfo::getChildInfo(const ApiText& childId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::studentinfo::getChildInfo, { { "id", childId }, pair }, std::move(callback));
}

DataSilentLoaderPtr Apistudentinfo::changeClass(const ApiText& studentIds, const ApiText& userIds,
    const ApiText& newClassId, const ApiText& schoolId, const ApiText& oldClassId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::studentinfo::changeClass,
        { pair, { "studentIds", studentIds }, { "userIds", userIds }, { "newClassId", newClassId },
            { "schoolId", schoolId }, { "oldClassId", oldClassId } },
        std::move(callback));
}

DataSilentLoaderPtr Apistudentinfo::deleteClassMember(const ApiText& studentIds, const ApiText& userIds,
    const ApiText& classId, const ApiText& schoolId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::studentinfo::deleteClassMember,
        { pair, { "studentIds", studentIds }, { "userIds", userIds }, { "classId", classId },
            { "schoolId", schoolId } },
        std::move(callback));
}

DataSilentLoaderPtr Apistudentinfo::getClassListByGrade(
    const ApiText& gradeId, const ApiText& schoolId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::studentinfo::getClassListByGrade,
        { pair, { "gradeId", gradeId }, { "schoolId", schoolId } }, std::move(callback));
}

DataSilentLoaderPtr Apistudentinfo::upgradeClass(const ApiText& gradeId, const ApiText& classId, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::studentinfo::upgradeClass, { pair, { "gradeId", gradeId }, { "id", classId } }, std::move(callback));
}
