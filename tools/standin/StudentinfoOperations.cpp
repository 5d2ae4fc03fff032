// The schools of a user, their classes and children, and the class members'
// changes: removing, moving to another class, moving a class up a grade and
// adding a child. The demo school's classes are in school.json; a further
// school (schools.json) lists the users who belong to it and holds its
// classes itself. Children of every school are in the one children list.
#include "OperationTable.h"

#include "AccessTable.h"
#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationBuilders.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

namespace {

using Access = OperationTable::Access;

constexpr const char* kClassEditorRole = "4";
constexpr std::size_t kMaxNameLength = 30;

// Grades in the order a class goes up (the ids of the grades dictionary).
const std::vector<std::vector<std::pair<std::string, std::string>>>& gradeLadders()
{
    static const std::vector<std::vector<std::pair<std::string, std::string>>> ladders = {
        { { "1101", "一年级" }, { "1102", "二年级" }, { "1103", "三年级" }, { "1104", "四年级" }, { "1105", "五年级" },
            { "1106", "六年级" } },
        { { "1111", "小班" }, { "1112", "中班" }, { "1113", "大班" } },
    };
    return ladders;
}

// The further schools the user belongs to.
std::vector<DataItemPtr> otherSchools(ApiCall& call)
{
    std::vector<DataItemPtr> found;
    auto schools = call.school.collection("schools");
    const std::string userId = call.user->getString("userId");
    for (std::size_t i = 0; i < schools->size(); ++i) {
        auto school = schools->getItem(i);
        auto members = school ? school->getDataItemArray("memberIds") : nullptr;
        for (std::size_t k = 0; members && k < members->size(); ++k) {
            if (members->getString(k) == userId) {
                found.push_back(school);
                break;
            }
        }
    }
    return found;
}

// The classes of a school the user belongs to; nullptr for any other school.
DataItemArrayPtr classesOfSchool(ApiCall& call, const std::string& schoolId)
{
    if (schoolId == call.school.schoolId())
        return call.school.classes();
    for (const auto& school : otherSchools(call)) {
        if (school->matchesValue(schoolId, "id")) {
            auto classes = school->getDataItemArray("classes");
            return classes ? classes : DataItemArray::create();
        }
    }
    return nullptr;
}

// A class of one of the user's schools (any class of the demo school), or nullptr.
DataItemPtr findClass(ApiCall& call, const std::string& classId)
{
    auto klass = call.school.classOfAnySchool(classId);
    if (!klass)
        return nullptr;
    const std::string schoolId = call.school.schoolOfClass(*klass);
    return schoolId == call.school.schoolId() || call.school.belongsTo(*call.user, schoolId) ? klass : nullptr;
}

// The class's teachers as stored: its own list, else its class teacher.
DataItemArrayPtr teacherList(ApiCall& call, DataItem& klass)
{
    if (auto list = klass.getDataItemArray("teachers"))
        return list;
    auto list = DataItemArray::create();
    std::string teacherId = klass.getString("teacherId");
    if (!teacherId.empty() && call.school.userById(teacherId))
        list->addObject(DataItem::fromDictionary({ { "userId", teacherId }, { "roleName", "班主任" } }));
    klass.setDataItemArray(list, "teachers");
    return list;
}

// A teacher as the class detail shows it; a user of the service gives their own name and phone.
DataItemPtr teacherRecord(ApiCall& call, const DataItem& entry)
{
    auto record = DataItem::fromDictionary({ { "userId", entry.getString("userId") },
        { "roleName", entry.getString("roleName") }, { "realName", entry.getString("realName") },
        { "phone", entry.getString("phone") }, { "nickName", "" }, { "headImgUrl", "" } });
    if (auto user = call.school.userById(entry.getString("userId"))) {
        record->setString(user->getString("realName"), "realName");
        record->setString(user->getString("phone"), "phone");
        record->setString(user->getString("nickName"), "nickName");
        record->setString(user->getString("headImgUrl"), "headImgUrl");
    }
    return record;
}

std::vector<std::string> idsOf(const std::string& text)
{
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto comma = text.find(',', start);
        std::string id = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!id.empty())
            ids.push_back(id);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return ids;
}

bool isMobileNumber(const std::string& text)
{
    return text.size() == 11 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Who may change a class: the headmaster, or a teacher of the class.
bool mayEdit(ApiCall& call, DataItem& klass)
{
    if (call.user->getString("roleId") == kClassEditorRole)
        return true;
    auto teachers = teacherList(call, klass);
    return teachers->firstItemMatchesValue(call.user->getString("userId"), "userId") != nullptr;
}

// The class named by `key`, of the school sent as "schoolId", that the caller may change.
DataResultPtr editableClass(ApiCall& call, const char* key, DataItemPtr& klass)
{
    if (call.param(key).empty())
        return ApiReply::failure(std::string("缺少参数：") + key);
    klass = findClass(call, call.param(key));
    if (!klass)
        return ApiReply::failure("班级信息有误");
    if (call.params->hasKey("schoolId") && call.param("schoolId") != call.school.schoolOfClass(*klass))
        return notYourSchool();
    if (!mayEdit(call, *klass))
        return ApiReply::failure("没有权限修改该班级");
    return nullptr;
}

// The children of the class among `ids`; an id of no child of it makes `unknown` true.
std::vector<DataItemPtr> childrenOf(ApiCall& call, const std::string& classId, const std::string& ids, bool& unknown)
{
    std::vector<DataItemPtr> found;
    const auto& all = call.school.children();
    for (const auto& id : idsOf(ids)) {
        auto child = all->firstItemMatchesValue(id, "id");
        if (!child || !child->matchesValue(classId, "classId")) {
            unknown = true;
            continue;
        }
        found.push_back(child);
    }
    return found;
}

// The teacher entries of the class among `ids`.
std::vector<DataItemPtr> teachersOf(ApiCall& call, DataItem& klass, const std::string& ids, bool& unknown)
{
    std::vector<DataItemPtr> found;
    auto list = teacherList(call, klass);
    for (const auto& id : idsOf(ids)) {
        auto entry = list->firstItemMatchesValue(id, "userId");
        if (!entry) {
            unknown = true;
            continue;
        }
        found.push_back(entry);
    }
    return found;
}

void removeTeachers(ApiCall& call, DataItem& klass, const std::vector<DataItemPtr>& entries)
{
    auto list = teacherList(call, klass);
    std::set<const DataItem*> gone;
    for (const auto& entry : entries)
        gone.insert(entry.get());
    list->removeIf([&](const DataValue& value) { return value.item() && gone.contains(value.item().get()); });
}

DataItemPtr classRow(ApiCall& call, const DataItem& source)
{
    std::string id = source.getString("id");
    const int count = call.school.childrenCount(id);
    return DataItem::fromDictionary({
        { "id", id },
        { "name", source.getString("name") },
        { "gradeName", source.getString("gradeName") },
        { "gradeId", source.getString("gradeId") },
        { "schoolId", call.school.schoolOfClass(source) },
        { "studentCount", count },
        { "count", count },
    });
}

// The user's schools: the demo school, then any further school they belong to.
DataResultPtr getSchoolList(ApiCall& call)
{
    auto rows = DataItemArray::create();
    // An account of no school has none to list.
    if (!call.school.isMember(*call.user))
        return ApiReply::rows(rows);
    rows->addObject(DataItem::fromDictionary({ { "id", call.school.schoolId() }, { "name", call.school.schoolName() },
        { "logoUrl", call.school.schoolLogoUrl() } }));
    for (const auto& school : otherSchools(call)) {
        rows->addObject(DataItem::fromDictionary({ { "id", school->getString("id") },
            { "name", school->getString("name") }, { "logoUrl", school->getString("logoUrl") } }));
    }
    return ApiReply::rows(rows);
}

// The classes of one of the user's schools that the user reaches (the
// class pickers open what they list: a class teacher's own classes, every
// class for the headmaster and the gate's staff); the demo school's own
// first for its class teachers.
DataResultPtr getClassList(ApiCall& call)
{
    std::string schoolId = call.param("schoolId");
    auto rows = DataItemArray::create();
    auto reached = [&](const DataItem& klass) {
        return AccessTable::reachesClass(call.school, *call.user, klass, AccessTable::Reach::Gate);
    };
    if (schoolId.empty() || schoolId == call.school.schoolId()) {
        auto reply = schoolClasses(call);
        if (reply->hasError())
            return reply;
        for (std::size_t i = 0; i < reply->getItemsCount(); ++i) {
            auto source = call.school.classById(reply->getItem(i)->getString("id"));
            if (source && reached(*source))
                rows->addObject(classRow(call, *source));
        }
        return ApiReply::rows(rows);
    }
    auto classes = classesOfSchool(call, schoolId);
    if (!classes)
        return notYourSchool();
    for (std::size_t i = 0; i < classes->size(); ++i) {
        if (reached(*classes->getItem(i)))
            rows->addObject(classRow(call, *classes->getItem(i)));
    }
    return ApiReply::rows(rows);
}

// The classes of one grade of one of the user's schools, as "id" and "value".
DataResultPtr getClassListByGrade(ApiCall& call)
{
    std::string schoolId = call.param("schoolId");
    auto classes = classesOfSchool(call, schoolId.empty() ? call.school.schoolId() : schoolId);
    if (!classes)
        return notYourSchool();
    std::string gradeId = call.param("gradeId");
    auto rows = DataItemArray::create();
    for (std::size_t i = 0; i < classes->size(); ++i) {
        auto klass = classes->getItem(i);
        if (gradeId.empty() || klass->matchesValue(gradeId, "gradeId"))
            rows->addObject(DataItem::fromDictionary({ { "id", klass->getString("id") },
                { "value", klass->getString("name") }, { "gradeId", klass->getString("gradeId") } }));
    }
    return ApiReply::rows(rows);
}

// A class: its name, grade and teachers as the record, its children as the rows.
DataResultPtr getClassInfo(ApiCall& call)
{
    if (!call.params->hasKey("classId"))
        return ApiReply::failure("缺少参数：classId");
    auto source = findClass(call, call.param("classId"));
    if (!source)
        return ApiReply::failure("班级信息有误");
    std::string classId = source->getString("id");
    auto teachers = DataItemArray::create();
    auto stored = teacherList(call, *source);
    for (std::size_t i = 0; i < stored->size(); ++i)
        teachers->addObject(teacherRecord(call, *stored->getItem(i)));
    auto detail = DataItem::fromDictionary(
        { { "id", classId }, { "className", source->getString("name") }, { "gradeStr", source->getString("gradeName") },
            { "gradeId", source->getString("gradeId") }, { "schoolId", call.school.schoolOfClass(*source) } });
    detail->setDataItemArray(teachers, "teachers");
    auto children = DataItemArray::create();
    const auto& all = call.school.children();
    for (std::size_t i = 0; i < all->size(); ++i) {
        auto child = all->getItem(i);
        if (!child->matchesValue(classId, "classId"))
            continue;
        auto row = child->copy();
        row->setString(child->getString("name"), "childName");
        children->addObject(row);
    }
    auto envelope = ApiReply::rows(children);
    envelope->detailinfo()->append(*detail);
    return envelope;
}

// Takes children and teachers out of a class; the children stay on record without a class.
DataResultPtr deleteClassMember(ApiCall& call)
{
    DataItemPtr klass;
    if (auto refused = editableClass(call, "classId", klass))
        return refused;
    if (call.param("studentIds").empty() && call.param("userIds").empty())
        return ApiReply::failure("请选择老师或小朋友");
    bool unknown = false;
    auto children = childrenOf(call, klass->getString("id"), call.param("studentIds"), unknown);
    auto teachers = teachersOf(call, *klass, call.param("userIds"), unknown);
    if (unknown)
        return ApiReply::failure("所选成员不在该班级");
    for (const auto& child : children)
        child->setString("", "classId");
    removeTeachers(call, *klass, teachers);
    return ApiReply::success("移除成功");
}

// Moves children and teachers to another class of the same school.
DataResultPtr changeClass(ApiCall& call)
{
    DataItemPtr from;
    if (auto refused = editableClass(call, "oldClassId", from))
        return refused;
    if (call.param("newClassId").empty())
        return ApiReply::failure("缺少参数：newClassId");
    auto to = findClass(call, call.param("newClassId"));
    if (!to || call.school.schoolOfClass(*to) != call.school.schoolOfClass(*from))
        return ApiReply::failure("班级信息有误");
    if (to == from)
        return ApiReply::failure("已在该班级，无需转班");
    if (call.param("studentIds").empty() && call.param("userIds").empty())
        return ApiReply::failure("请选择老师或小朋友");
    bool unknown = false;
    auto children = childrenOf(call, from->getString("id"), call.param("studentIds"), unknown);
    auto teachers = teachersOf(call, *from, call.param("userIds"), unknown);
    if (unknown)
        return ApiReply::failure("所选成员不在该班级");
    for (const auto& child : children)
        child->setString(to->getString("id"), "classId");
    auto target = teacherList(call, *to);
    for (const auto& entry : teachers) {
        if (!target->firstItemMatchesValue(entry->getString("userId"), "userId"))
            target->addObject(entry->copy());
    }
    removeTeachers(call, *from, teachers);
    return ApiReply::success("转班成功");
}

// Moves a class up to the next grade; its name follows when it starts with the grade.
DataResultPtr upgradeClass(ApiCall& call)
{
    DataItemPtr klass;
    if (auto refused = editableClass(call, "id", klass))
        return refused;
    if (call.param("gradeId").empty())
        return ApiReply::failure("缺少参数：gradeId");
    if (!klass->matchesValue(call.param("gradeId"), "gradeId"))
        return ApiReply::failure("年级信息有误");
    for (const auto& ladder : gradeLadders()) {
        for (std::size_t i = 0; i < ladder.size(); ++i) {
            if (ladder[i].first != call.param("gradeId"))
                continue;
            if (i + 1 == ladder.size())
                return ApiReply::failure("已是最高年级，不能升班");
            const auto& [oldId, oldName] = ladder[i];
            const auto& [newId, newName] = ladder[i + 1];
            std::string name = klass->getString("name");
            if (name.starts_with(oldName))
                klass->setString(newName + name.substr(oldName.size()), "name");
            else if (!name.empty() && name.find(oldName.substr(0, 3)) == 0)
                klass->setString(newName.substr(0, 3) + name.substr(3), "name");
            klass->setString(newId, "gradeId");
            klass->setString(newName, "gradeName");
            return ApiReply::success("升班成功");
        }
    }
    return ApiReply::failure("年级信息有误");
}

// Adds a new child to a class: a name and at least one guardian's phone.
DataResultPtr addStudentInfo(ApiCall& call)
{
    DataItemPtr klass;
    if (auto refused = editableClass(call, "classId", klass))
        return refused;
    std::string name = call.param("childName");
    if (name.empty())
        return ApiReply::failure("缺少参数：childName");
    if (name.size() > kMaxNameLength * 3)
        return ApiReply::failure("参数格式错误：childName");
    std::string keeper = call.param("keeperMobile");
    std::string other = call.param("othKeeperMobile");
    if (keeper.empty() && other.empty())
        return ApiReply::failure("两个电话号码不能同时为空。");
    if (!keeper.empty() && !isMobileNumber(keeper))
        return ApiReply::failure("参数格式错误：keeperMobile");
    if (!other.empty() && !isMobileNumber(other))
        return ApiReply::failure("参数格式错误：othKeeperMobile");
    std::string id = call.school.nextId();
    call.school.children()->addObject(DataItem::fromDictionary(
        { { "id", id }, { "classId", klass->getString("id") }, { "name", name }, { "sex", "" }, { "headImgUrl", "" },
            { "keeperName", "" }, { "keeperMobile", keeper }, { "othKeeperName", "" }, { "othKeeperMobile", other } }));
    return ApiReply::detail(DataItem::fromDictionary({ { "id", id } }), "添加学生成功。");
}

// The keys of each of the four parts of a student's file ("stepType" 1 to 4).
const std::vector<std::vector<std::string_view>>& fileKeys()
{
    static const std::vector<std::vector<std::string_view>> keys = {
        { "headImgUrl", "childName", "nameSpelling", "oldName", "identifyType", "identify", "sex", "birthdayStr",
            "admissionDateStr", "gradeId", "gradeStr", "classId", "className", "studyMode", "bloodType", "health",
            "height", "weight" },
        { "accountNature", "nonFarmType", "nation", "nationality", "nativePlace", "homeplace", "overseas",
            "censusRegister", "regCityStr", "regAddress", "nowCityStr", "nowAddress", "zipcode", "personHouseholds",
            "specialSkill", "regProvinceId", "regProvinceStr", "regCityId", "regDistrictId", "regDistrictStr",
            "regStreetId", "regStreetStr", "regCommitteeId", "regCommitteeStr", "nowProvinceId", "nowProvinceStr",
            "nowCityId", "nowDistrictId", "nowDistrictStr", "nowStreetId", "nowStreetStr", "nowCommitteeId",
            "nowCommitteeStr" },
        { "leftBehind", "isMilitaryChildren", "onlyChild", "specialCare", "militaryChildren", "workerChildren",
            "isBasicLiving", "orphan", "deformityChild", "isBoarder", "idiocrasy" },
        { "keeperName", "keeperRelation", "keeperIdentifyType", "keeperIdentify", "keeperPhone", "keeperMobile",
            "othKeeperName", "othKeeperRelation", "othKeeperIdentifyType", "othKeeperIdentify", "othKeeperMobile" },
    };
    return keys;
}

// The child's keys the class pages show, under their names in the file.
constexpr std::pair<const char*, const char*> kChildFileKeys[] = {
    { "name", "childName" },
    { "sex", "sex" },
    { "headImgUrl", "headImgUrl" },
    { "keeperName", "keeperName" },
    { "keeperMobile", "keeperMobile" },
    { "othKeeperName", "othKeeperName" },
    { "othKeeperMobile", "othKeeperMobile" },
};

// The child named by "id" and its class, when the caller's schools hold it.
DataResultPtr fileChild(ApiCall& call, DataItemPtr& child, DataItemPtr& klass)
{
    const std::string id = call.param("id");
    if (id.empty())
        return ApiReply::failure("缺少参数：id");
    child = call.school.children()->firstItemMatchesValue(id, "id");
    klass = child ? findClass(call, child->getString("classId")) : nullptr;
    if (!child || !klass)
        return ApiReply::failure("学生信息有误");
    // A class teacher keeps the files of their own class's children.
    if (call.user->getString("roleId") == "5" && child->getString("classId") != call.user->getString("classId"))
        return ApiReply::failure("只能查看自己班级的学生");
    return nullptr;
}

DataResultPtr fileStep(ApiCall& call, int& step)
{
    if (call.param("stepType").empty())
        return ApiReply::failure("缺少参数：stepType");
    step = call.intParam("stepType");
    if (step < 1 || step > int(fileKeys().size()))
        return ApiReply::failure("参数格式错误：stepType");
    return nullptr;
}

// One part of a student's file: what was saved, the child's own name,
// picture and guardians, and its class.
DataResultPtr getStudentInfo(ApiCall& call)
{
    DataItemPtr child;
    DataItemPtr klass;
    if (auto refused = fileChild(call, child, klass))
        return refused;
    int step = 0;
    if (auto refused = fileStep(call, step))
        return refused;
    auto file = child->getDataItem("file");
    auto whole = file ? file->copy() : DataItem::create();
    for (const auto& [childKey, fileKey] : kChildFileKeys)
        whole->setString(child->getString(childKey), fileKey);
    whole->setString(klass->getString("id"), "classId");
    whole->setString(klass->getString("name"), "className");
    if (!whole->hasKey("gradeId")) {
        whole->setString(klass->getString("gradeId"), "gradeId");
        whole->setString(klass->getString("gradeName"), "gradeStr");
    }
    auto detail = DataItem::create();
    for (auto key : fileKeys()[std::size_t(step - 1)]) {
        const std::string name(key);
        detail->setString(whole->getString(name), name);
    }
    return ApiReply::detail(detail);
}

// Saves one part of a student's file; the name, picture and guardians show
// on the class pages at once.
DataResultPtr updateStudentInfo(ApiCall& call)
{
    DataItemPtr child;
    DataItemPtr klass;
    if (auto refused = fileChild(call, child, klass))
        return refused;
    if (!mayEdit(call, *klass))
        return ApiReply::failure("没有权限修改该学生");
    int step = 0;
    if (auto refused = fileStep(call, step))
        return refused;
    const auto& keys = fileKeys()[std::size_t(step - 1)];
    if (step == 1 && call.param("childName").empty())
        return ApiReply::failure("缺少参数：childName");
    if (step == 1 && call.param("childName").size() > kMaxNameLength * 3)
        return ApiReply::failure("参数格式错误：childName");
    for (const char* phone : { "keeperMobile", "othKeeperMobile" }) {
        if (step == 4 && !call.param(phone).empty() && !isMobileNumber(call.param(phone)))
            return ApiReply::failure(std::string("参数格式错误：") + phone);
    }
    if (step == 1 && call.params->hasKey("classId") && call.param("classId") != klass->getString("id")) {
        auto target = findClass(call, call.param("classId"));
        if (!target || !mayEdit(call, *target))
            return ApiReply::failure("班级信息有误");
        child->setString(target->getString("id"), "classId");
    }
    auto file = child->getDataItem("file");
    if (!file) {
        file = DataItem::create();
        child->setDataItem(file, "file");
    }
    for (auto key : keys) {
        const std::string name(key);
        if (call.params->hasKey(name))
            file->setString(call.param(name), name);
    }
    for (const auto& [childKey, fileKey] : kChildFileKeys) {
        if (call.params->hasKey(fileKey)
            && std::find(keys.begin(), keys.end(), std::string_view(fileKey)) != keys.end())
            child->setString(call.param(fileKey), childKey);
    }
    return ApiReply::success("保存成功");
}

} // namespace

void addStudentinfoOperations(OperationTable& table)
{
    table.add(ApiPath::studentinfo::getClassList, Access::School, getClassList);
    table.add(ApiPath::studentinfo::getClassListByGrade, Access::School, getClassListByGrade);
    table.add(ApiPath::studentinfo::getSchoolList, Access::Session, getSchoolList);
    table.add(ApiPath::studentinfo::getClassInfo, Access::School, getClassInfo);
    table.add(ApiPath::studentinfo::getChildInfo, Access::School, Serve::byId("children", Scope::school));
    table.add(ApiPath::studentinfo::deleteClassMember, Access::School, deleteClassMember);
    table.add(ApiPath::studentinfo::changeClass, Access::School, changeClass);
    table.add(ApiPath::studentinfo::upgradeClass, Access::School, upgradeClass);
    table.add(ApiPath::studentinfo::addStudentInfo, Access::School, addStudentInfo);
    table.add(ApiPath::studentinfo::getStudentInfo, Access::School, getStudentInfo);
    table.add(ApiPath::studentinfo::updateStudentInfo, Access::School, updateStudentInfo);
}
