#include "Apimorncheck.h"

using namespace api;

DataSilentLoaderPtr Apimorncheck::getMornCheckInfo(
    const ApiText& classId, const ApiText& schoolId, ApiCallback callback)
{
    return ApiRequest::post(
        "morncheck/getMornCheckInfo", { pair, { "classId", classId }, { "schoolId", schoolId } }, std::move(callback));
}

DataSilentLoaderPtr Apimorncheck::updateMornCheckInfo(const ApiText& studentIds, const ApiText& operType,
    const ApiText& classId, const ApiText& schoolId, ApiCallback callback)
{
    return ApiRequest::post("morncheck/updateMornCheckInfo",
        { pair, { "StudentIds", studentIds }, { "operType", operType }, { "classId", classId },
            { "schoolId", schoolId } },
        std::move(callback));
}

DataSilentLoaderPtr Apimorncheck::signInByQR(const ApiText& qrCode, ApiCallback callback)
{
    return ApiRequest::post(
        "mornexamina/signInByQR", { pair, session("schoolId"), { "qrCode", qrCode } }, std::move(callback));
}

DataSilentLoaderPtr Apimorncheck::getMornExaminaInfo(const ApiText& classId, ApiCallback callback)
{
    return ApiRequest::post(
        "mornexamina/getMornExaminaInfo", { pair, { "classId", classId }, session("schoolId") }, std::move(callback));
}

DataCenterPtr Apimorncheck::getMornExaminaInfo(const ApiText& classId, ApiDelegate delegate)
{
    return ApiRequest::list(
        "mornexamina/getMornExaminaInfo", { pair, { "classId", classId }, session("schoolId") }, std::move(delegate));
}

DataSilentLoaderPtr Apimorncheck::getTodayMornInfo(ApiCallback callback)
{
    return ApiRequest::post("mornexamina/getTodayMornInfo", { pair, session("schoolId") }, std::move(callback));
}

DataSilentLoaderPtr Apimorncheck::getMornExaminaData(ApiCallback callback)
{
    return ApiRequest::post("mornexamina/getMornExaminaData", { pair, session("schoolId") }, std::move(callback));
}

DataSilentLoaderPtr Apimorncheck::updateMornByAdviser(
    const ApiText& classId, const ApiText& operTypes, ApiCallback callback)
{
    return ApiRequest::post("mornexamina/updateMornByAdviser",
        { pair, session("schoolId"), { "classId", classId }, { "operTypes", operTypes } }, std::move(callback));
}

DataSilentLoaderPtr Apimorncheck::updateFoodTag(const ApiText& classId, const ApiText& studentIds,
    const ApiText& otherStudentIds, std::int32_t tag, std::int32_t type, ApiCallback callback)
{
    return ApiRequest::post("mornexamina/updateFoodTag",
        { pair, session("schoolId"), { "classId", classId }, { "studentIds", studentIds },
            { "otherStudentIds", otherStudentIds }, { "tag", tag }, { "type", type } },
        std::move(callback));
}
