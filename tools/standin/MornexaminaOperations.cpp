// The morning health check at the gate: signing children in by their card,
// their day's status, the family's entrusted medicine and the dose photos,
// today's overview and signing out at leaving time. The day's checks are
// kept in memory ("morningChecks", one record a child and day).
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <ctime>

namespace mornexamina_ops {

using Access = OperationTable::Access;

// Seconds the check page waits before recording a child healthy, and the
// leave-school confirmation before it closes.
constexpr int kSignOutRuntime = 5;
constexpr int kSignInRuntime = 5;

std::tm localNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local;
}

std::string today()
{
    std::tm local = localNow();
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::string weekDay()
{
    static const char* const names[] = { "星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六" };
    return names[localNow().tm_wday % 7];
}

std::string clockText()
{
    std::tm local = localNow();
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

DataItemPtr findIn(const DataItemArrayPtr& list, const std::string& value, const char* key)
{
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        auto item = list->getItem(i);
        if (item && item->matchesValue(value, key))
            return item;
    }
    return nullptr;
}

// The child of a card's code, or nullptr.
DataItemPtr childOfCode(ApiCall& call, const std::string& code)
{
    auto card = findIn(call.school.collection("gatecards"), code, "qrCode");
    return card ? findIn(call.school.children(), card->getString("id"), "id") : nullptr;
}

// Today's check of the child, made when `create` is set.
DataItemPtr checkOf(ApiCall& call, const std::string& studentId, bool create)
{
    auto checks = call.school.collection("morningChecks");
    const std::string day = today();
    for (std::size_t i = 0; i < checks->size(); ++i) {
        auto check = checks->getItem(i);
        if (check->matchesValue(studentId, "studentId") && check->matchesValue(day, "dateStr"))
            return check;
    }
    if (!create)
        return nullptr;
    auto check = DataItem::fromDictionary({ { "id", call.school.nextId() }, { "studentId", studentId },
        { "dateStr", day }, { "status", 0 }, { "admissionTimeStr", "" }, { "leaveTimeStr", "" } });
    checks->addObject(check);
    return check;
}

DataItemArrayPtr entrustedMedicines(ApiCall& call, const std::string& studentId)
{
    auto mine = DataItemArray::create();
    auto all = call.school.collection("medicines");
    for (std::size_t i = 0; i < all->size(); ++i) {
        if (all->getItem(i)->matchesValue(studentId, "studentId"))
            mine->addObject(all->getItem(i));
    }
    return mine;
}

// The child as the gate pages see it (the morning-check record).
DataItemPtr childRecord(ApiCall& call, const DataItem& child)
{
    const std::string studentId = child.getString("id");
    auto klass = call.school.classById(child.getString("classId"));
    auto card = findIn(call.school.collection("gatecards"), studentId, "id");
    auto check = checkOf(call, studentId, false);
    auto record = DataItem::fromDictionary({ { "studentId", studentId }, { "classId", child.getString("classId") },
        { "studentName", child.getString("name") }, { "className", klass ? klass->getString("name") : "" },
        { "headImgUrl", child.getString("headImgUrl") }, { "dateStr", today() }, { "weekDay", weekDay() },
        { "status", check ? check->getInt("status") : 0 }, { "signOutRuntime", kSignOutRuntime },
        { "qrCode", card ? card->getString("qrCode") : "" } });
    if (card) {
        if (auto contacts = card->getDataItemArray("contacts"))
            record->setDataItemArray(contacts, "contacts");
        if (auto tags = card->getDataItemArray("healthTags"))
            record->setDataItemArray(tags, "healthTags");
    }
    if (check) {
        record->setString(check->getString("admissionTimeStr"), "admissionTimeStr");
        record->setString(check->getString("leaveTimeStr"), "leaveTimeStr");
        record->setString(check->getString("remark"), "remark");
        if (auto records = check->getDataItemArray("medicineRecord"))
            record->setDataItemArray(records, "medicineRecord");
    }
    if (klass) {
        if (auto teacher = call.school.userById(klass->getString("teacherId"))) {
            auto teachers = DataItemArray::create();
            teachers->addObject(DataItem::fromDictionary({ { "realName", teacher->getString("realName") },
                { "phone", teacher->getString("phone") }, { "userId", teacher->getString("userId") } }));
            record->setDataItemArray(teachers, "teachers");
        }
    }
    // Entrusted medicine waits for the health worker's decision once a day.
    const int status = check ? check->getInt("status") : 0;
    record->setBool(entrustedMedicines(call, studentId)->size() > 0 && status != 2 && status != 6, "hasMedicine");
    return record;
}

DataResultPtr missing(const char* key)
{
    return ApiReply::failure(std::string("缺少参数：") + key);
}

DataResultPtr signInByQR(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    const std::string code = call.param("qrCode");
    if (code.empty())
        return missing("qrCode");
    auto child = childOfCode(call, code);
    if (!child)
        return ApiReply::failure("无效的二维码，未找到对应的学生");
    auto check = checkOf(call, child->getString("id"), true);
    if (check->getString("admissionTimeStr").empty())
        check->setString(clockText(), "admissionTimeStr");
    return ApiReply::detail(childRecord(call, *child));
}

DataResultPtr updateMornByHealth(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    for (const char* key : { "status", "classId", "studentId" }) {
        if (call.param(key).empty())
            return missing(key);
    }
    const int status = call.intParam("status", -1);
    if (status < 0 || status > 6 || std::to_string(status) != call.param("status"))
        return ApiReply::failure("参数格式错误：status");
    auto child = findIn(call.school.children(), call.param("studentId"), "id");
    if (!child || !child->matchesValue(call.param("classId"), "classId"))
        return ApiReply::failure("学生信息有误");
    auto check = checkOf(call, call.param("studentId"), true);
    check->setInt(status, "status");
    check->setString(call.params->hasKey("remark") ? std::optional(call.param("remark")) : std::nullopt, "remark");
    check->setString(call.param("classId"), "classId");
    check->setString(call.user ? call.user->getString("userId") : "", "checkedBy");
    check->setString(nowText(), "checkTime");
    if (check->getString("admissionTimeStr").empty())
        check->setString(clockText(), "admissionTimeStr");
    return ApiReply::success("提交成功");
}

DataResultPtr getTodayMornInfo(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    auto rows = DataItemArray::create();
    auto checks = call.school.collection("morningChecks");
    const std::string day = today();
    for (std::size_t i = 0; i < checks->size(); ++i) {
        auto check = checks->getItem(i);
        if (!check->matchesValue(day, "dateStr") || check->getInt("status") == 0)
            continue;
        if (auto child = findIn(call.school.children(), check->getString("studentId"), "id"))
            rows->addObject(childRecord(call, *child));
    }
    auto envelope = ApiReply::rows(rows);
    envelope->detailinfo()->append(*DataItem::fromDictionary({ { "dateStr", day }, { "weekDay", weekDay() } }));
    return envelope;
}

DataResultPtr qrcodeLeaveSchool(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    const std::string code = call.param("qrCode");
    if (code.empty())
        return missing("qrCode");
    auto child = childOfCode(call, code);
    if (!child)
        return ApiReply::failure("无效的二维码，未找到对应的学生");
    auto check = checkOf(call, child->getString("id"), true);
    if (check->getString("admissionTimeStr").empty())
        return ApiReply::failure(child->getString("name") + "今天没有签到，无法签出");
    if (check->getString("leaveTimeStr").empty())
        check->setString(clockText(), "leaveTimeStr");
    auto record = childRecord(call, *child);
    record->setInt(kSignInRuntime, "signInRuntime");
    record->remove("signOutRuntime");
    return ApiReply::detail(record);
}

DataResultPtr getMedicineList(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    if (call.param("studentId").empty())
        return missing("studentId");
    return ApiReply::rows(entrustedMedicines(call, call.param("studentId")));
}

DataResultPtr saveMedRecordByHealth(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    for (const char* key : { "imgUrls", "classId", "studentId" }) {
        if (call.param(key).empty())
            return missing(key);
    }
    auto pictures = picturesFrom(call.param("imgUrls"));
    if (pictures->size() == 0)
        return ApiReply::failure("参数格式错误：imgUrls");
    auto child = findIn(call.school.children(), call.param("studentId"), "id");
    if (!child || !child->matchesValue(call.param("classId"), "classId"))
        return ApiReply::failure("学生信息有误");
    auto check = checkOf(call, call.param("studentId"), true);
    auto records = check->getDataItemArray("medicineRecord");
    if (!records) {
        records = DataItemArray::create();
        check->setDataItemArray(records, "medicineRecord");
    }
    auto record = DataItem::fromDictionary({ { "id", call.school.nextId() }, { "createTime", nowText() } });
    record->setDataItemArray(pictures, "pic");
    records->addObject(record);
    return ApiReply::detail(DataItem::fromDictionary({ { "id", record->getString("id") } }), "保存成功");
}

} // namespace mornexamina_ops

void addMornexaminaOperations(OperationTable& table)
{
    using namespace mornexamina_ops;
    table.add(ApiPath::mornexamina::signInByQR, Access::Session, signInByQR);
    table.add(ApiPath::mornexamina::updateMornByHealth, Access::Session, updateMornByHealth);
    table.add(ApiPath::mornexamina::getTodayMornInfo, Access::Session, getTodayMornInfo);
    table.add(ApiPath::mornexamina::qrcodeLeaveSchool, Access::Session, qrcodeLeaveSchool);
    table.add(ApiPath::mornexamina::getMedicineList, Access::Session, getMedicineList);
    table.add(ApiPath::mornexamina::saveMedRecordByHealth, Access::Session, saveMedRecordByHealth);
}
