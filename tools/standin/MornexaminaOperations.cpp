// The morning health check at the gate: signing children in by their card,
// their day's status, the family's entrusted medicine and the dose photos,
// today's overview and signing out at leaving time; the class teacher's
// board, status lists, late and early marks and meals, and the school's
// statistics. The day's checks are kept in memory ("morningChecks", one
// record a child and day).
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <ctime>
#include <map>
#include <optional>
#include <vector>

namespace mornexamina_ops {

using Access = OperationTable::Access;

// Seconds the check page waits before recording a child healthy, and the
// leave-school confirmation before it closes.
constexpr int kSignOutRuntime = 5;
constexpr int kSignInRuntime = 5;
// The day's status of a child on leave, and an approved leave's state.
constexpr int kStatusLeave = 5;
// Belongs to the leave request's own states, not to the day's statuses, where 2 stands for another
// thing (see kGroupLabels).
constexpr int kLeaveApproved = 2;

// localtime_r fills the caller's own struct, where localtime would hand out a buffer shared by the
// whole process.
std::tm localNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local;
}

// The key of the day's checks. Year first and zero-padded, so that comparing two such texts as
// strings orders them as days; approvedLeave depends on this.
std::string today()
{
    std::tm local = localNow();
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// tm_wday counts from Sunday as 0, hence the order of the names.
std::string weekDay()
{
    static const char* const names[] = { "星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六" };
    return names[localNow().tm_wday % 7];
}

// "HH:MM" on the 24-hour clock, such as "08:05": five characters and the terminator, within the 8
// bytes.
std::string clockText()
{
    std::tm local = localNow();
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

// The first item whose `key` holds the value, or nullptr; a null list counts as empty and null
// items are passed over. The card, child and id-list lookups below go through it.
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
    // Two steps: the code finds the card, and the card's "id" is the child's own id. A card whose
    // child is not among the school's children gives nullptr as well.
    auto card = findIn(call.school.collection("gatecards"), code, "qrCode");
    return card ? findIn(call.school.children(), card->getString("id"), "id") : nullptr;
}

// The family's leave of the child that the class teacher approved and that
// covers the day ("yyyy-MM-dd"), or nullptr.
DataItemPtr approvedLeave(ApiCall& call, const std::string& studentId, const std::string& day)
{
    auto leaves = call.school.collection("leaves");
    for (std::size_t i = 0; i < leaves->size(); ++i) {
        auto leave = leaves->getItem(i);
        // Both ends count: a leave from the 4th to the 6th covers the 6th. The days are compared
        // as text, which holds as long as the leave's dates have the same zero-padded form as
        // `day`.
        if (leave && leave->getInt("status") == kLeaveApproved && leave->matchesValue(studentId, "studentId")
            && leave->getString("startDateStr") <= day && day <= leave->getString("endDateStr"))
            return leave;
    }
    return nullptr;
}

// A child on approved leave is on leave in the day's check until she comes
// through the gate or a teacher records her status: unchecked, she would
// count as not arrived.
void applyLeave(ApiCall& call, DataItem& check)
{
    // Any one of these shows that the day has already been decided: a status, an arrival time or a
    // recorder. The recorder matters for a recorded 0, which would otherwise look the same as
    // unchecked and turn into leave at the next lookup.
    if (check.getInt("status") != 0 || !check.getString("admissionTimeStr").empty()
        || !check.getString("checkedBy").empty())
        return;
    auto leave = approvedLeave(call, check.getString("studentId"), check.getString("dateStr"));
    if (!leave)
        return;
    check.setInt(kStatusLeave, "status");
    check.setString(leave->getString("typeStr") + "：" + leave->getString("content"), "leaveContent");
    // Marks the status as taken from a request. signInByQR uses it to tell such a leave from one a
    // teacher recorded, and getTodayMornInfo to pass over children who never arrived.
    check.setString(leave->getString("id"), "leaveId");
}

// Today's check of the child, made when `create` is set or when an approved
// leave covers the day.
DataItemPtr checkOf(ApiCall& call, const std::string& studentId, bool create)
{
    auto checks = call.school.collection("morningChecks");
    const std::string day = today();
    for (std::size_t i = 0; i < checks->size(); ++i) {
        auto check = checks->getItem(i);
        if (check->matchesValue(studentId, "studentId") && check->matchesValue(day, "dateStr")) {
            // Applied on each lookup and not just when the check is made, so a leave approved
            // later in the day still reaches a check that exists and is undecided.
            applyLeave(call, *check);
            return check;
        }
    }
    // So a plain read can add a record too, for a child on approved leave. For the others nullptr
    // comes back, which callers read as status 0.
    if (!create && !approvedLeave(call, studentId, day))
        return nullptr;
    // Status 0, no arrival time and no recorder is the state applyLeave asks for, so a covering
    // leave takes hold before the check is stored.
    auto check = DataItem::fromDictionary({ { "id", call.school.nextId() }, { "studentId", studentId },
        { "dateStr", day }, { "status", 0 }, { "admissionTimeStr", "" }, { "leaveTimeStr", "" } });
    applyLeave(call, *check);
    checks->addObject(check);
    return check;
}

// Matches by child alone: no day is looked at, so an entry counts for as long as it is in the
// collection.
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
    // Joins the child, the class, the card, today's check and the class teacher into one new
    // record. Class, card, check and teacher may each be missing: the name, code and status then
    // fall back to "" or 0, and the other fields are left out.
    const std::string studentId = child.getString("id");
    auto klass = call.school.classById(child.getString("classId"));
    // The way back from childOfCode: here the card is found by the child's id, and its code goes
    // into the record.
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
    // Without a check the record carries no times, remark or dose photos at all, rather than empty
    // ones.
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
    // True when something is entrusted and the status is neither 2 nor 6. With one medicine,
    // status 0 or 1 gives true; once the day is recorded as 2 it gives false, though the medicine
    // is still in the collection.
    record->setBool(entrustedMedicines(call, studentId)->size() > 0 && status != 2 && status != 6, "hasMedicine");
    return record;
}

DataResultPtr missing(const char* key)
{
    return ApiReply::failure(std::string("缺少参数：") + key);
}

// Signs the child in and answers with her gate record. Scanning the card again changes nothing:
// the first arrival time stays, and with it the status.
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
    if (check->getString("admissionTimeStr").empty()) {
        // Has to be stored before the status goes back to 0. childRecord below looks the check up
        // again, and without an arrival time applyLeave would put the child straight back on
        // leave.
        check->setString(clockText(), "admissionTimeStr");
        // A child on leave who comes after all is checked as any other.
        if (!check->getString("leaveId").empty() && check->getString("checkedBy").empty()) {
            // The case of a leave taken from a request. When a teacher has recorded a status,
            // "checkedBy" is filled and that status is left alone.
            check->setInt(0, "status");
            check->setString("", "leaveContent");
        }
    }
    return ApiReply::detail(childRecord(call, *child));
}

// Records the health worker's decision over whatever status the check held, a leave from a request
// included. All parameters are checked before checkOf may add a record.
DataResultPtr updateMornByHealth(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    for (const char* key : { "status", "classId", "studentId" }) {
        if (call.param(key).empty())
            return missing(key);
    }
    const int status = call.intParam("status", -1);
    // Comparing the number written back with the text sent refuses other spellings: "03" may read
    // as 3, but "3" is not "03". Text that is no number cannot match either.
    if (status < 0 || status > 6 || std::to_string(status) != call.param("status"))
        return ApiReply::failure("参数格式错误：status");
    auto child = findIn(call.school.children(), call.param("studentId"), "id");
    // The class sent must be the child's own, so a page showing an outdated class cannot record
    // for her.
    if (!child || !child->matchesValue(call.param("classId"), "classId"))
        return ApiReply::failure("学生信息有误");
    auto check = checkOf(call, call.param("studentId"), true);
    check->setInt(status, "status");
    // A remark that was not sent is passed on as nullopt, to tell it from one sent empty.
    check->setString(call.params->hasKey("remark") ? std::optional(call.param("remark")) : std::nullopt, "remark");
    check->setString(call.param("classId"), "classId");
    // With a recorder on the check, applyLeave no longer touches the status, even when the one
    // recorded is 0.
    check->setString(call.user ? call.user->getString("userId") : "", "checkedBy");
    check->setString(nowText(), "checkTime");
    // A child recorded without a card scan arrives at the moment of recording. An earlier scan
    // keeps its time, and qrcodeLeaveSchool can sign out either.
    if (check->getString("admissionTimeStr").empty())
        check->setString(clockText(), "admissionTimeStr");
    return ApiReply::success("提交成功");
}

// Lists today's decided checks in the order they were stored. A child who has signed in but still
// has status 0 is not among them.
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
        // A child on approved leave never came through the gate.
        if (!check->getString("leaveId").empty() && check->getString("admissionTimeStr").empty())
            continue;
        // A check whose child is no longer in the school's list is passed over. childRecord finds
        // the check this loop stands on, so it has no need to add one while the collection is
        // being walked.
        if (auto child = findIn(call.school.children(), check->getString("studentId"), "id"))
            rows->addObject(childRecord(call, *child));
    }
    auto envelope = ApiReply::rows(rows);
    envelope->detailinfo()->append(*DataItem::fromDictionary({ { "dateStr", day }, { "weekDay", weekDay() } }));
    return envelope;
}

// Signs the child out; this needs an arrival time, from the card or from updateMornByHealth. The
// status plays no part.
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
    // A second scan keeps the first leaving time and is answered as a success again.
    if (check->getString("leaveTimeStr").empty())
        check->setString(clockText(), "leaveTimeStr");
    auto record = childRecord(call, *child);
    // childRecord fills in the wait of the sign-in page; the leave-school page gets its own under
    // the other key, and not both.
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
    // An id that no medicine belongs to, an unknown child's included, gives an empty list and not
    // a refusal.
    return ApiReply::rows(entrustedMedicines(call, call.param("studentId")));
}

// Adds one dose, with its pictures and time, to the child's check of the day. The status stays as
// it is: recording the decision is left to updateMornByHealth.
DataResultPtr saveMedRecordByHealth(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    for (const char* key : { "imgUrls", "classId", "studentId" }) {
        if (call.param(key).empty())
            return missing(key);
    }
    auto pictures = picturesFrom(call.param("imgUrls"));
    // Tested before the child and the check, so a text without one usable picture leaves no check
    // behind.
    if (pictures->size() == 0)
        return ApiReply::failure("参数格式错误：imgUrls");
    auto child = findIn(call.school.children(), call.param("studentId"), "id");
    if (!child || !child->matchesValue(call.param("classId"), "classId"))
        return ApiReply::failure("学生信息有误");
    auto check = checkOf(call, call.param("studentId"), true);
    auto records = check->getDataItemArray("medicineRecord");
    // The day's first dose finds no list and makes it; later ones are added to that list, each
    // with its own id.
    if (!records) {
        records = DataItemArray::create();
        check->setDataItemArray(records, "medicineRecord");
    }
    auto record = DataItem::fromDictionary({ { "id", call.school.nextId() }, { "createTime", nowText() } });
    record->setDataItemArray(pictures, "pic");
    records->addObject(record);
    return ApiReply::detail(DataItem::fromDictionary({ { "id", record->getString("id") } }), "保存成功");
}

// Status codes by the board's groups: 0 to 4 each, every other code on leave.
int boardGroup(int status)
{
    // 3 stays 3, while 5 and 6 both give 5. The result is from 0 to 5 for any status, which makes
    // it a valid index for the six counts and labels.
    return status >= 0 && status <= 4 ? status : 5;
}

// Labels and keys are both indexed by board group, so the two tables must keep the same order and
// length: 2 is "给药" on the board and "dose" in a request.
constexpr const char* kGroupLabels[] = { "未到", "健康", "给药", "观察", "劝回", "请假" };
constexpr const char* kGroupKeys[] = { "nocome", "health", "dose", "watch", "back", "leave" };
// Indexed by the meal's tag less 3, see updateFoodTag.
constexpr const char* kMealFlags[] = { "breakfastTag", "lunchTag", "dinnerTag" };

DataItemArrayPtr childrenOfClass(ApiCall& call, const std::string& classId)
{
    auto mine = DataItemArray::create();
    auto all = call.school.children();
    for (std::size_t i = 0; i < all->size(); ++i) {
        if (all->getItem(i)->matchesValue(classId, "classId"))
            mine->addObject(all->getItem(i));
    }
    return mine;
}

// Today's status, with 0 for a child without a check. Since it goes through checkOf, a child on
// approved leave already reads 5 here.
int statusToday(ApiCall& call, const std::string& studentId)
{
    auto check = checkOf(call, studentId, false);
    return check ? check->getInt("status") : 0;
}

// The child as the class lists see it: the gate record with the day's marks,
// meals and reasons.
DataItemPtr classRecord(ApiCall& call, const DataItem& child)
{
    auto record = childRecord(call, child);
    auto check = checkOf(call, child.getString("id"), false);
    // The marks are kept as text and absent until first set; anything but "1" is sent as "0", so
    // the class page finds both keys in each record.
    record->setString(check && check->getString("lateTag") == "1" ? "1" : "0", "lateTag");
    record->setString(check && check->getString("leaveEarlyTag") == "1" ? "1" : "0", "leaveEarlyTag");
    record->setString(check ? check->getString("leaveContent") : "", "leaveContent");
    for (const char* flag : kMealFlags)
        record->setBool(check && check->getBool(flag), flag);
    return record;
}

// A comma-separated list of children of the school, or nothing when one is unknown.
std::optional<std::vector<DataItemPtr>> childrenOf(ApiCall& call, const std::string& ids, const std::string& classId)
{
    std::vector<DataItemPtr> found;
    std::size_t start = 0;
    // For "7,8" the first turn takes "7" and moves `start` to 2, the second finds no comma, takes
    // "8" and stops. After a trailing comma `start` equals the size, where substr still gives an
    // empty text instead of throwing.
    while (start <= ids.size() && !ids.empty()) {
        std::size_t comma = ids.find(',', start);
        std::string id = ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto child = findIn(call.school.children(), id, "id");
        if (!child || (!classId.empty() && !child->matchesValue(classId, "classId")))
            return std::nullopt;
        found.push_back(child);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return found;
}

// The class of the request, checked against the school.
DataItemPtr requestedClass(ApiCall& call)
{
    return call.school.classById(call.param("classId"));
}

// The children of one class whose status today is the one asked for. Status 0 brings those without
// any check, since statusToday reads them as 0.
DataResultPtr getMornExaminaList(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    for (const char* key : { "classId", "status" }) {
        if (call.param(key).empty())
            return missing(key);
    }
    const int status = call.intParam("status", -1);
    if (std::to_string(status) != call.param("status") || status < 0 || status > 6)
        return ApiReply::failure("参数格式错误：status");
    if (!requestedClass(call))
        return ApiReply::failure("班级信息有误");
    auto rows = DataItemArray::create();
    auto children = childrenOfClass(call, call.param("classId"));
    for (std::size_t i = 0; i < children->size(); ++i) {
        const int own = statusToday(call, children->getItem(i)->getString("id"));
        // The exact code is compared, not the board group: a child with status 6 is listed when 6
        // is asked for, not under 5.
        if (own == status)
            rows->addObject(classRecord(call, *children->getItem(i)));
    }
    return ApiReply::rows(rows);
}

// Sets (type "1") or clears (type "0") one mark for several children: tag "1" is late, tag "2" is
// leaving early. The status is not touched.
DataResultPtr updateMornInfoTag(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    for (const char* key : { "studentIds", "tag", "type" }) {
        if (call.param(key).empty())
            return missing(key);
    }
    const std::string tag = call.param("tag");
    const std::string type = call.param("type");
    if (tag != "1" && tag != "2")
        return ApiReply::failure("参数格式错误：tag");
    if (type != "0" && type != "1")
        return ApiReply::failure("参数格式错误：type");
    // "classId" is optional here; without it the children may come from different classes. The
    // whole list is resolved before the first mark is written.
    auto children = childrenOf(call, call.param("studentIds"), call.param("classId"));
    if (!children)
        return ApiReply::failure("学生信息有误");
    for (const auto& child : *children)
        checkOf(call, child->getString("id"), true)->setString(type, tag == "1" ? "lateTag" : "leaveEarlyTag");
    return ApiReply::success("保存成功");
}

// The day's counts of the class by the board's groups, as the strip shows them.
DataItemArrayPtr groupCounts(ApiCall& call, const DataItemArrayPtr& children)
{
    // One count for each board group. The children come in from the caller, so the six add up to
    // the size of that list.
    int counts[6] = {};
    for (std::size_t i = 0; i < children->size(); ++i)
        ++counts[boardGroup(statusToday(call, children->getItem(i)->getString("id")))];
    auto list = DataItemArray::create();
    // The strip's own order, not that of the codes: 劝回, 给药, 未到, 观察, 请假, 健康. With 20 healthy
    // children the last entry reads "20人".
    for (int g : { 4, 2, 0, 3, 5, 1 })
        list->addObject(DataItem::fromDictionary(
            { { "status", kGroupLabels[g] }, { "content", std::to_string(counts[g]) + "人" } }));
    return list;
}

// The class board: a record for each child whatever her status, and the day's counts by group in
// the reply's detail.
DataResultPtr getMornExaminaInfo(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    if (call.param("classId").empty())
        return missing("classId");
    if (!requestedClass(call))
        return ApiReply::failure("班级信息有误");
    auto children = childrenOfClass(call, call.param("classId"));
    auto rows = DataItemArray::create();
    for (std::size_t i = 0; i < children->size(); ++i)
        rows->addObject(classRecord(call, *children->getItem(i)));
    auto envelope = ApiReply::rows(rows);
    // The day goes out under "dataStr" here, while the children's records and the other replies
    // use "dateStr".
    auto info = DataItem::fromDictionary({ { "dataStr", today() }, { "weekDay", weekDay() } });
    info->setDataItemArray(groupCounts(call, children), "list");
    envelope->detailinfo()->append(*info);
    return envelope;
}

// Moves children between the board's groups. "operTypes" is a JSON object of group keys with lists
// of child ids: {"health":[12,15],"leave":[9]} gives 12 and 15 status 1 and 9 status 5. The moves
// are gathered first and written once all of them have passed.
DataResultPtr updateMornByAdviser(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    for (const char* key : { "classId", "operTypes" }) {
        if (call.param(key).empty())
            return missing(key);
    }
    if (!requestedClass(call))
        return ApiReply::failure("班级信息有误");
    auto moves = DataItem::fromJSONString(call.param("operTypes"));
    std::vector<std::pair<DataItemPtr, int>> changes;
    for (const auto& key : moves->allKeys()) {
        // Stays -1 for a key that is not in kGroupKeys, which refuses the request. The position
        // found is the status to store, so status 6 cannot be set this way.
        int status = -1;
        for (int g = 0; g < 6; ++g) {
            if (key == kGroupKeys[g])
                status = g;
        }
        auto ids = moves->getDataItemArray(key);
        if (status < 0 || !ids)
            return ApiReply::failure("参数格式错误：operTypes");
        for (std::size_t i = 0; i < ids->size(); ++i) {
            const DataValue value = ids->getObject(i);
            // Ids must be JSON integers: 12 is looked up, "12" in quotes is refused.
            const bool number = std::holds_alternative<std::int64_t>(value.variant());
            auto child = number ? findIn(call.school.children(), ids->getString(i), "id") : nullptr;
            if (!child || !child->matchesValue(call.param("classId"), "classId"))
                return ApiReply::failure("参数格式错误：operTypes");
            // A child named in two groups is kept twice, and the later entry decides, in the order
            // allKeys gives.
            changes.emplace_back(child, status);
        }
    }
    if (changes.empty())
        return ApiReply::failure("参数格式错误：operTypes");
    for (const auto& [child, status] : changes) {
        auto check = checkOf(call, child->getString("id"), true);
        // No arrival time is set here, unlike in updateMornByHealth, so the child still has to
        // scan her card before she can be signed out.
        check->setInt(status, "status");
        check->setString(call.user ? call.user->getString("userId") : "", "checkedBy");
        // A reason already there, such as the one applyLeave copied from the family's request, is
        // kept; the standard text fills in just for a leave without one.
        if (status == 5 && check->getString("leaveContent").empty())
            check->setString("班主任登记请假", "leaveContent");
    }
    return ApiReply::success("提交成功");
}

// Records one meal for a class from two lists, the children who did not eat and those who did.
// Children in neither list keep the flag they had.
DataResultPtr updateFoodTag(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    for (const char* key : { "classId", "tag", "type" }) {
        if (call.param(key).empty())
            return missing(key);
    }
    const int tag = call.intParam("tag", -1);
    if (tag < 3 || tag > 5 || std::to_string(tag) != call.param("tag"))
        return ApiReply::failure("参数格式错误：tag");
    if (call.param("type") != "0")
        return ApiReply::failure("参数格式错误：type");
    if (!requestedClass(call))
        return ApiReply::failure("班级信息有误");
    // One list may be empty, as when the whole class has eaten, but not both.
    if (call.param("studentIds").empty() && call.param("otherStudentIds").empty())
        return missing("studentIds");
    auto notEaten = childrenOf(call, call.param("studentIds"), call.param("classId"));
    auto eaten = childrenOf(call, call.param("otherStudentIds"), call.param("classId"));
    if (!notEaten || !eaten)
        return ApiReply::failure("学生信息有误");
    // Tags 3, 4 and 5 give 0, 1 and 2: tag 4 sets "lunchTag". The range check above keeps the
    // index within the table.
    const char* flag = kMealFlags[tag - 3];
    for (const auto& child : *notEaten)
        checkOf(call, child->getString("id"), true)->setBool(false, flag);
    // Written after the others, so a child named in both lists ends up as having eaten.
    for (const auto& child : *eaten)
        checkOf(call, child->getString("id"), true)->setBool(true, flag);
    return ApiReply::success("保存成功");
}

// A share of a whole as the statistics write it: "25%", "0%" for none.
std::string rate(int part, int whole)
{
    // Also keeps an empty grade from dividing by zero.
    if (whole <= 0 || part <= 0)
        return "0%";
    // Adding half the whole before dividing rounds to the nearest percent: 2 of 3 is (200 + 1) / 3
    // = 67, 1 of 3 is 33. Each share is rounded by itself, so three thirds add up to 99.
    return std::to_string((part * 100 + whole / 2) / whole) + "%";
}

// One line of a chart. Flag "1" marks a value to draw and "0" one that is just listed.
DataItemPtr entry(const char* status, const std::string& rateText, const char* flag = "1")
{
    return DataItem::fromDictionary({ { "status", status }, { "rate", rateText }, { "flag", flag } });
}

DataItemPtr chart(const char* name, const DataItemArrayPtr& list)
{
    auto row = DataItem::fromDictionary({ { "name", name } });
    row->setDataItemArray(list, "list");
    return row;
}

// One grade's charts: the day's statuses, then arrivals against late and early leaving.
DataItemArrayPtr gradeCharts(ApiCall& call, const std::vector<DataItemPtr>& children)
{
    int counts[6] = {};
    int late = 0;
    int early = 0;
    for (const auto& child : children) {
        auto check = checkOf(call, child->getString("id"), false);
        const int status = check ? check->getInt("status") : 0;
        ++counts[boardGroup(status)];
        // Marks count for children in the groups that arrived, so neither `late` nor `early` can
        // exceed `arrived` below. The status also shows that `check` is not null, as a missing one
        // reads 0.
        if (status >= 1 && status <= 4) {
            late += check->getString("lateTag") == "1" ? 1 : 0;
            early += check->getString("leaveEarlyTag") == "1" ? 1 : 0;
        }
    }
    const int total = int(children.size());
    const int checked = total - counts[0];
    // Children with a recorded status from 1 to 4. One who has scanned her card but has not been
    // checked yet is still in group 0.
    const int arrived = counts[1] + counts[2] + counts[3] + counts[4];
    auto statuses = DataItemArray::create();
    for (int g = 0; g < 6; ++g)
        statuses->addObject(entry(kGroupLabels[g], rate(counts[g], total)));
    // The two summary rates are listed, not drawn.
    statuses->addObject(entry("已检", rate(checked, total), "0"));
    statuses->addObject(entry("晨检率", rate(checked, total - counts[5]), "0"));
    // Shares of the whole grade, as the day's statuses are: attendance beside
    // "未到" adds up, and what neither chart slice covers is the absence.
    auto lateChart = DataItemArray::create();
    // Late children are taken out of attendance so that the slices do not overlap: of 20 children
    // with 16 arrived and 2 late, 14 make 70% and the late ones 10%. The early chart is built the
    // same way.
    lateChart->addObject(entry("出勤", rate(arrived - late, total)));
    lateChart->addObject(entry("迟到", rate(late, total)));
    auto earlyChart = DataItemArray::create();
    earlyChart->addObject(entry("出勤", rate(arrived - early, total)));
    earlyChart->addObject(entry("早退", rate(early, total)));
    auto charts = DataItemArray::create();
    charts->addObject(chart("晨检统计", statuses));
    charts->addObject(chart("缺勤率-迟到", lateChart));
    charts->addObject(chart("缺勤率-早退", earlyChart));
    return charts;
}

DataResultPtr getMornExaminaData(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    // Keeps the grades in the order the classes first name them; the map alone would sort them by
    // their text.
    std::vector<std::string> grades;
    std::map<std::string, std::vector<DataItemPtr>> byGrade;
    auto classes = call.school.classes();
    for (std::size_t i = 0; i < classes->size(); ++i) {
        auto klass = classes->getItem(i);
        const std::string grade = klass->getString("gradeName");
        // Must come before the lookup below, since operator[] adds the missing grade and the test
        // would then never find a new one.
        if (!byGrade.count(grade))
            grades.push_back(grade);
        auto& members = byGrade[grade];
        // Classes of one grade pour their children into the same list. A grade whose classes are
        // empty still gets its row, with each rate "0%".
        auto children = childrenOfClass(call, klass->getString("id"));
        for (std::size_t c = 0; c < children->size(); ++c)
            members.push_back(children->getItem(c));
    }
    auto rows = DataItemArray::create();
    for (const auto& grade : grades) {
        auto row = DataItem::fromDictionary({ { "grade", grade } });
        row->setDataItemArray(gradeCharts(call, byGrade[grade]), "mlist");
        rows->addObject(row);
    }
    auto envelope = ApiReply::rows(rows);
    envelope->detailinfo()->append(*DataItem::fromDictionary({ { "dateStr", today() }, { "weekDay", weekDay() } }));
    return envelope;
}

} // namespace mornexamina_ops

void addMornexaminaOperations(OperationTable& table)
{
    using namespace mornexamina_ops;
    // Each of these operations is open at the School access level and, besides that, begins with
    // its own ownSchool check; a new one needs both.
    table.add(ApiPath::mornexamina::signInByQR, Access::School, signInByQR);
    table.add(ApiPath::mornexamina::updateMornByHealth, Access::School, updateMornByHealth);
    table.add(ApiPath::mornexamina::getTodayMornInfo, Access::School, getTodayMornInfo);
    table.add(ApiPath::mornexamina::qrcodeLeaveSchool, Access::School, qrcodeLeaveSchool);
    table.add(ApiPath::mornexamina::getMedicineList, Access::School, getMedicineList);
    table.add(ApiPath::mornexamina::saveMedRecordByHealth, Access::School, saveMedRecordByHealth);
    table.add(ApiPath::mornexamina::getMornExaminaList, Access::School, getMornExaminaList);
    table.add(ApiPath::mornexamina::updateMornInfoTag, Access::School, updateMornInfoTag);
    table.add(ApiPath::mornexamina::getMornExaminaInfo, Access::School, getMornExaminaInfo);
    table.add(ApiPath::mornexamina::updateMornByAdviser, Access::School, updateMornByAdviser);
    table.add(ApiPath::mornexamina::updateFoodTag, Access::School, updateFoodTag);
    table.add(ApiPath::mornexamina::getMornExaminaData, Access::School, getMornExaminaData);
}
