/*
 * Builds the requests of two server modules, both sending pair. The two morncheck calls take the
 * school from their caller, while the mornexamina calls read it from the session through
 * SessionKey::schoolId. A change of the session's school therefore affects only the second group.
 * Nothing is stored here; results go to the callback or delegate.
 */
#include "Apimorncheck.h"

#include "ApiPaths.h"

using namespace api;

DataSilentLoaderPtr Apimorncheck::getMornCheckInfo(
    const ApiText& classId, const ApiText& schoolId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::morncheck::getMornCheckInfo,
        { pair, { "classId", classId }, { "schoolId", schoolId } }, std::move(callback));
}

DataSilentLoaderPtr Apimorncheck::updateMornCheckInfo(const ApiText& studentIds, const ApiText& operType,
    const ApiText& classId, const ApiText& schoolId, ApiCallback callback)
{
    // The key here is "StudentIds" with a capital S, whereas updateFoodTag sends "studentIds". Do
    // not unify the spellings without checking what the server accepts.
    return ApiRequest::post(ApiPath::morncheck::updateMornCheckInfo,
        { pair, { "StudentIds", studentIds }, { "operType", operType }, { "classId", classId },
            { "schoolId", schoolId } },
        std::move(callback));
}

// The scanned text is forwarded as it is, without being parsed or checked; only the school from
// the session is added.
DataSilentLoaderPtr Apimorncheck::signInByQR(const ApiText& qrCode, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::mornexamina::signInByQR,
        { pair, session(SessionKey::schoolId), { "qrCode", qrCode } }, std::move(callback));
}

DataSilentLoaderPtr Apimorncheck::getMornExaminaInfo(const ApiText& classId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::mornexamina::getMornExaminaInfo,
        { pair, { "classId", classId }, session(SessionKey::schoolId) }, std::move(callback));
}

// Same path and fields as the callback overload; the type of the last argument selects between
// them. Change the fields of both together.
DataCenterPtr Apimorncheck::getMornExaminaInfo(const ApiText& classId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::mornexamina::getMornExaminaInfo,
        { pair, { "classId", classId }, session(SessionKey::schoolId) }, std::move(delegate));
}

// Takes no class, so the request is narrowed only by the session's school.
DataSilentLoaderPtr Apimorncheck::getTodayMornInfo(ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::mornexamina::getTodayMornInfo, { pair, session(SessionKey::schoolId) }, std::move(callback));
}

DataSilentLoaderPtr Apimorncheck::getMornExaminaData(ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::mornexamina::getMornExaminaData, { pair, session(SessionKey::schoolId) }, std::move(callback));
}

DataSilentLoaderPtr Apimorncheck::updateMornByAdviser(
    const ApiText& classId, const ApiText& operTypes, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::mornexamina::updateMornByAdviser,
        { pair, session(SessionKey::schoolId), { "classId", classId }, { "operTypes", operTypes } },
        std::move(callback));
}

// Carries two separate groups of children, studentIds and otherStudentIds, in one request. Since
// tag and type are both plain integers, swapped arguments would compile and be sent under the
// wrong keys.
DataSilentLoaderPtr Apimorncheck::updateFoodTag(const ApiText& classId, const ApiText& studentIds,
    const ApiText& otherStudentIds, std::int32_t tag, std::int32_t type, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::mornexamina::updateFoodTag,
        { pair, session(SessionKey::schoolId), { "classId", classId }, { "studentIds", studentIds },
            { "otherStudentIds", otherStudentIds }, { "tag", tag }, { "type", type } },
        std::move(callback));
}
