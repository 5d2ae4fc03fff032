#pragma once

#include "ApiRequest.h"

// Operations of the server module "mornexamina": the per-child morning health check,
// medicine records and leave-school scans; and the day's tally of checked children,
// kept in the user defaults under "KeyForStatistic".
class Apimornexamina {
public:
    Apimornexamina() = delete;

    static DataCenterPtr getMornExaminaList(
        const ApiText& classId, const ApiText& schoolId, std::int32_t status, ApiDelegate delegate);
    static DataSilentLoaderPtr qrcodeLeaveSchool(const ApiText& qrCode, ApiCallback callback);
    static DataSilentLoaderPtr updateMornByHealth(const ApiText& studentId, const ApiText& classId,
        const ApiText& schoolId, const ApiText& date, std::int32_t status, const ApiText& remark, ApiCallback callback);
    static DataSilentLoaderPtr updateMornInfoTag(const ApiText& classId, const ApiText& schoolId,
        const ApiText& studentIds, const ApiText& tag, const ApiText& type, ApiCallback callback);
    static DataSilentLoaderPtr saveMedRecordByHealth(const ApiText& studentId, const ApiText& classId,
        const ApiText& schoolId, const ApiText& imgUrls, ApiCallback callback);
    static DataCenterPtr getMedicineListWithStudentId(const ApiText& studentId, ApiDelegate delegate);
    static DataItemPtr getStatistic(const ApiText& date);
    static void saveStatistic(std::int32_t status, const std::string& studentNo, const ApiText& date);
};
