/*
 * Declares static calls for the morning checks of a class or a school. Most report to a callback;
 * one query also has a delegate form. Calls without a schoolId parameter use the school of the
 * session.
 */
#pragma once

#include "ApiRequest.h"

// The arrival check (server module "morncheck") and the gate sign-in, overviews,
// confirmation and meal check of the server module "mornexamina".
class Apimorncheck {
public:
    Apimorncheck() = delete;

    // The school is the caller's choice here, not that of the session.
    static DataSilentLoaderPtr getMornCheckInfo(const ApiText& classId, const ApiText& schoolId, ApiCallback callback);
    static DataSilentLoaderPtr updateMornCheckInfo(const ApiText& studentIds, const ApiText& operType,
        const ApiText& classId, const ApiText& schoolId, ApiCallback callback);
    static DataSilentLoaderPtr signInByQR(const ApiText& qrCode, ApiCallback callback);
    // Shares its name with the next overload, so the last argument must clearly be an ApiCallback
    // or an ApiDelegate.
    static DataSilentLoaderPtr getMornExaminaInfo(const ApiText& classId, ApiCallback callback);
    static DataCenterPtr getMornExaminaInfo(const ApiText& classId, ApiDelegate delegate);
    static DataSilentLoaderPtr getTodayMornInfo(ApiCallback callback);
    static DataSilentLoaderPtr getMornExaminaData(ApiCallback callback);
    // No single status parameter exists; operTypes is one text for the whole class request.
    static DataSilentLoaderPtr updateMornByAdviser(
        const ApiText& classId, const ApiText& operTypes, ApiCallback callback);
    static DataSilentLoaderPtr updateFoodTag(const ApiText& classId, const ApiText& studentIds,
        const ApiText& otherStudentIds, std::int32_t tag, std::int32_t type, ApiCallback callback);
};
