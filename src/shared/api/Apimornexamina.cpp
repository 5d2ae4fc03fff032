/*
 * Sends the per-child health checks and related requests, and keeps a local tally of one day's
 * checks as JSON in the user defaults. updateMornByHealth feeds the tally through saveStatistic,
 * which loads it with getStatistic, moves the child to the list of its new status and writes
 * everything back. Only one day is held at a time: saving for another date replaces the stored
 * tally. The load, change and store steps take no lock here, so calls must not overlap.
 */
#include "Apimornexamina.h"

#include "ApiPaths.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/Environment.h"
#include "platform/os/UserDefaults.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

using namespace api;

namespace {

const char* const kStatisticKey = "KeyForStatistic";

// The list of each status 1 to 4, with the key of its count.
struct StatusList {
    const char* list;
    const char* count;
};
// The position matters: status s uses entry s - 1, so status 3 belongs to "statusIsRemindArr" and
// "Remind". Reordering the rows would file children under the wrong status.
constexpr std::array<StatusList, 4> kStatusLists { {
    { "statusIsGoodArr", "Good" },
    { "statusIsDoseArr", "Dose" },
    { "statusIsRemindArr", "Remind" },
    { "statusIsRejectArr", "Reject" },
} };

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    // Passing both end iterators makes texts of different length unequal instead of reading past
    // the shorter one. The unsigned char parameters keep std::tolower within its valid range for
    // bytes above 127.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// A missing list gives an empty vector, so a fresh tally needs no special case.
std::vector<std::string> textsOfList(const DataItem& tally, const char* key)
{
    std::vector<std::string> texts;
    if (auto list = tally.getDataItemArray(key)) {
        for (std::size_t i = 0; i < list->size(); ++i)
            texts.push_back(list->getString(i));
    }
    return texts;
}

// Builds a new list and sets it under the key, so the stored list always mirrors the whole vector,
// even when that is empty.
void storeList(DataItem& tally, const char* key, const std::vector<std::string>& texts)
{
    auto list = DataItemArray::create();
    for (const std::string& text : texts)
        list->addObject(text);
    tally.setDataItemArray(list, key);
}

} // namespace

DataCenterPtr Apimornexamina::getMornExaminaList(
    const ApiText& classId, const ApiText& schoolId, std::int32_t status, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::mornexamina::getMornExaminaList,
        { pair, { "classId", classId }, { "schoolId", schoolId }, { "status", status } }, std::move(delegate));
}

DataSilentLoaderPtr Apimornexamina::qrcodeLeaveSchool(const ApiText& qrCode, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::mornexamina::qrcodeLeaveSchool,
        { pair, session(SessionKey::schoolId), { "qrCode", qrCode } }, std::move(callback));
}

// The date goes to the day's tally, not to the server. The child is counted
// before the request leaves: the tally counts what this device sent.
DataSilentLoaderPtr Apimornexamina::updateMornByHealth(const ApiText& studentId, const ApiText& classId,
    const ApiText& schoolId, const ApiText& date, std::int32_t status, const ApiText& remark, ApiCallback callback)
{
    // The child's key joins school, class and student: "12", "3" and "45" give "12345". Missing
    // parts count as empty text. The order must stay fixed, or a child already in the tally would
    // be counted again.
    saveStatistic(status, schoolId.value_or("") + classId.value_or("") + studentId.value_or(""), date);
    return ApiRequest::post(ApiPath::mornexamina::updateMornByHealth,
        { pair, { "status", status }, { "remark", remark }, { "classId", classId }, { "schoolId", schoolId },
            { "studentId", studentId } },
        std::move(callback));
}

DataSilentLoaderPtr Apimornexamina::updateMornInfoTag(const ApiText& classId, const ApiText& schoolId,
    const ApiText& studentIds, const ApiText& tag, const ApiText& type, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::mornexamina::updateMornInfoTag,
        { pair, { "classId", classId }, { "schoolId", schoolId }, { "studentIds", studentIds }, { "tag", tag },
            { "type", type } },
        std::move(callback));
}

DataSilentLoaderPtr Apimornexamina::saveMedRecordByHealth(const ApiText& studentId, const ApiText& classId,
    const ApiText& schoolId, const ApiText& imgUrls, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::mornexamina::saveMedRecordByHealth,
        { pair, { "imgUrls", imgUrls }, { "classId", classId }, { "schoolId", schoolId }, { "studentId", studentId } },
        std::move(callback));
}

// The path is getMedicineList, and the school comes from the session, not from the caller as in
// saveMedRecordByHealth.
DataCenterPtr Apimornexamina::getMedicineListWithStudentId(const ApiText& studentId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::mornexamina::getMedicineList,
        { pair, session(SessionKey::schoolId), { "studentId", studentId } }, std::move(delegate));
}

// Only reads the user defaults: a new or cleared tally is returned without being stored. A fresh
// one holds just "dateStr", so readers must expect the counts and lists to be absent.
DataItemPtr Apimornexamina::getStatistic(const ApiText& date)
{
    auto stored = os::Environment::current().userDefaults().stringForKey(kStatisticKey);
    if (!stored || stored->empty()) {
        auto tally = DataItem::create();
        tally->setString(date, "dateStr");
        return tally;
    }
    auto tally = DataItem::fromJSONString(*stored);
    // Without a date, whatever day is stored is accepted as it is.
    if (!date || equalsIgnoringCase(tally->getString("dateStr"), *date))
        return tally;
    // Another day's tally: start the asked day afresh (stored by the next save).
    tally->clear();
    tally->setString(date, "dateStr");
    return tally;
}

// A child appears once in "allStatusArr" and in at most one status list. If a child is saved with
// status 1 and then 3, "Good" falls back to 0, "Remind" becomes 1 and "Total" stays 1.
void Apimornexamina::saveStatistic(std::int32_t status, const std::string& studentNo, const ApiText& date)
{
    auto tally = getStatistic(date);
    std::vector<std::string> all = textsOfList(*tally, "allStatusArr");
    std::array<std::vector<std::string>, kStatusLists.size()> byStatus;
    for (std::size_t i = 0; i < kStatusLists.size(); ++i)
        byStatus[i] = textsOfList(*tally, kStatusLists[i].list);

    // A known child is first taken out of every status list, so a repeated check moves it instead
    // of counting it twice. Only a new child is added to the total list.
    if (std::find(all.begin(), all.end(), studentNo) != all.end()) {
        for (auto& list : byStatus)
            std::erase(list, studentNo);
    } else {
        all.push_back(studentNo);
    }
    // The range check guards the index. A status outside 1 to 4, such as 0, leaves the child in
    // the total but in no status list.
    if (status >= 1 && status <= static_cast<std::int32_t>(kStatusLists.size()))
        byStatus[status - 1].push_back(studentNo);

    // The counts are derived from the list sizes on each save, not incremented, so they cannot
    // drift from the lists.
    tally->setInt(static_cast<std::int32_t>(all.size()), "Total");
    for (std::size_t i = 0; i < kStatusLists.size(); ++i) {
        storeList(*tally, kStatusLists[i].list, byStatus[i]);
        tally->setInt(static_cast<std::int32_t>(byStatus[i].size()), kStatusLists[i].count);
    }
    storeList(*tally, "allStatusArr", all);
    // Nothing before this line is kept: the tally changes in memory only until the whole JSON text
    // replaces the stored one.
    os::Environment::current().userDefaults().setString(tally->toJSONString(), kStatisticKey);
}
