// The members of a provider's courses: students (with their photos, sent as
// multipart), their parents and the courses' teachers; importing a student
// from another course of the institution.
#include "OperationTable.h"

#include "ApiReply.h"
#include "CourseRecords.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"
#include "PngPicture.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/Text.h"
#include "platform/services/PhoneNumber.h"
#include "shared/api/ApiPaths.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace course_members_ops {

using Access = OperationTable::Access;
using namespace CourseRecords;

// The three collections share one layout: "providerId" names the owning institution and
// "courseIds" lists the courses. Students and parents also point at each other, through
// "parentIds" on the student and "childIds" on the parent, and both sides must be written
// together.
constexpr const char* kStudents = "courseStudents";
constexpr const char* kParents = "courseParents";
constexpr const char* kTeachers = "courseTeachers";
// Name and remark limits count UTF-16 units, as os::utf16Length does: a common Chinese character
// is 1, most emoji are 2 or more.
constexpr std::size_t kMaxNameLength = 20;
constexpr std::size_t kMaxRemarkLength = 200;
// 4,194,304 bytes; a photo of exactly this size is still accepted.
constexpr std::size_t kMaxPhotoBytes = 4 * 1024 * 1024;

// Returns a separate list, so a caller may change the record while walking the ids. A missing
// array gives an empty list.
std::vector<std::string> idsOf(const DataItem& record, const char* key)
{
    std::vector<std::string> ids;
    auto list = record.getDataItemArray(key);
    for (std::size_t i = 0; list && i < list->size(); ++i)
        ids.push_back(list->getString(i));
    return ids;
}

// A record without the array holds nothing, so this is false for it.
bool holds(const DataItem& record, const char* key, const std::string& id)
{
    auto ids = idsOf(record, key);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Keeps the id arrays free of duplicates, which lets callers link the same pair again without
// checking first.
void addId(DataItem& record, const char* key, const std::string& id)
{
    if (holds(record, key, id))
        return;
    auto list = record.getDataItemArray(key);
    // The new array is attached before the id goes in, so the id reaches the record through the
    // array they share.
    if (!list) {
        list = DataItemArray::create();
        record.setDataItemArray(list, key);
    }
    list->addObject(id);
}

// Turns a comma-separated form value into trimmed, distinct ids in their first order: " 5,,7,5"
// gives "5" and "7".
std::vector<std::string> splitIds(const std::string& joined)
{
    std::vector<std::string> ids;
    std::string current;
    // The extra comma closes the last id, which would otherwise be left in `current` and lost.
    for (char c : joined + ",") {
        if (c != ',') {
            current += c;
            continue;
        }
        current = NSStringMisc::trim(current);
        if (!current.empty() && std::find(ids.begin(), ids.end(), current) == ids.end())
            ids.push_back(current);
        current.clear();
    }
    return ids;
}

// The institution's own records of a member collection.
std::vector<DataItemPtr> ownMembers(ApiCall& call, const char* collection)
{
    std::vector<DataItemPtr> members;
    const std::string providerId = providerIdOf(call);
    // Without this a caller who has no institution would match the records whose "providerId" is
    // empty.
    if (providerId.empty())
        return members;
    auto all = call.school.collection(collection);
    for (std::size_t i = 0; i < all->size(); ++i) {
        auto record = all->getItem(i);
        if (record && record->getString("providerId") == providerId)
            members.push_back(record);
    }
    return members;
}

// Another institution's record gives nullptr just like an unknown id, so callers answer both with
// the same "does not exist" message. Handlers that take a member id from the request go through
// here rather than search the collection directly.
DataItemPtr ownMember(ApiCall& call, const char* collection, const std::string& id)
{
    if (id.empty())
        return nullptr;
    for (const auto& record : ownMembers(call, collection)) {
        if (record->getString("id") == id)
            return record;
    }
    return nullptr;
}

// Expects a normalized number and checks just for 11 digits, whatever the first one is.
bool isPhone(const std::string& phone)
{
    return phone.size() == 11 && phone.find_first_not_of("0123456789") == std::string::npos;
}

DataResultPtr missing(const char* key)
{
    return ApiReply::failure(std::string("缺少参数：") + key);
}

// The short form of a parent, shared by getRelativeList and getChildrenInfo so that both send the
// same keys.
DataItemPtr parentRow(const DataItem& parent)
{
    auto row = DataItem::create();
    for (const char* key : { "id", "realName", "nickName", "phone" })
        row->setString(parent.getString(key), key);
    row->setBool(parent.getBool("type"), "type");
    return row;
}

// The parents of a student that the institution knows.
std::vector<DataItemPtr> parentsOf(ApiCall& call, const DataItem& student)
{
    // Follows the student's "parentIds" in order and skips ids that ownMember cannot find, so the
    // result can be shorter than the stored list.
    std::vector<DataItemPtr> parents;
    for (const auto& id : idsOf(student, "parentIds")) {
        if (auto parent = ownMember(call, kParents, id))
            parents.push_back(parent);
    }
    return parents;
}

// Walks the institution's students on every call; getOtherCourseList pays this once per course.
int studentCount(ApiCall& call, const std::string& courseId)
{
    int count = 0;
    for (const auto& student : ownMembers(call, kStudents))
        count += holds(*student, "courseIds", courseId) ? 1 : 0;
    return count;
}

// The course sent as `key`, when the caller's institution owns it.
DataItemPtr courseParam(ApiCall& call, const char* key, DataResultPtr& failure)
{
    // On nullptr `failure` is set and is the reply to return; on success it is left as it was.
    // Callers therefore test the course, not `failure`.
    const std::string id = call.param(key);
    if (id.empty()) {
        failure = missing(key);
        return nullptr;
    }
    auto course = ownCourse(call, id);
    if (!course)
        failure = ApiReply::failure("课程不存在");
    return course;
}

DataResultPtr getChildrenList(ApiCall& call)
{
    DataResultPtr failure;
    auto course = courseParam(call, "id", failure);
    if (!course)
        return failure;
    auto rows = DataItemArray::create();
    for (const auto& student : ownMembers(call, kStudents)) {
        if (!holds(*student, "courseIds", course->getString("id")))
            continue;
        // Counts the parents that can be found, not the raw ids, so "type" is true exactly when
        // "count" is above zero.
        const int parents = int(parentsOf(call, *student).size());
        rows->addObject(DataItem::fromDictionary({
            { "id", student->getString("id") },
            { "realName", student->getString("realName") },
            { "headImgUrl", student->getString("headImgUrl") },
            { "type", parents > 0 },
            { "count", parents },
        }));
    }
    return ApiReply::rows(rows);
}

// Goes by the parent's own "courseIds", not by the children's. That is why createRelativeInfo and
// importChildren write the course on the parent too.
DataResultPtr getRelativeList(ApiCall& call)
{
    DataResultPtr failure;
    auto course = courseParam(call, "id", failure);
    if (!course)
        return failure;
    auto rows = DataItemArray::create();
    for (const auto& parent : ownMembers(call, kParents)) {
        if (holds(*parent, "courseIds", course->getString("id")))
            rows->addObject(parentRow(*parent));
    }
    return ApiReply::rows(rows);
}

// Sends a shorter row than getTeacherInfo, without the photo and the remark.
DataResultPtr getTeacherList(ApiCall& call)
{
    DataResultPtr failure;
    auto course = courseParam(call, "id", failure);
    if (!course)
        return failure;
    auto rows = DataItemArray::create();
    for (const auto& teacher : ownMembers(call, kTeachers)) {
        if (!holds(*teacher, "courseIds", course->getString("id")))
            continue;
        auto row = DataItem::create();
        for (const char* key : { "id", "realName", "phone" })
            row->setString(teacher->getString(key), key);
        row->setBool(teacher->getBool("type"), "type");
        rows->addObject(row);
    }
    return ApiReply::rows(rows);
}

// The institution's courses with their numbers of students.
DataResultPtr getOtherCourseList(ApiCall& call)
{
    DataResultPtr failure;
    // The course is needed only as a check that it belongs to the caller; it does not filter the
    // rows below.
    if (!courseParam(call, "id", failure))
        return failure;
    auto rows = DataItemArray::create();
    auto courses = call.school.collection(kCourses);
    const std::string providerId = providerIdOf(call);
    for (std::size_t i = 0; i < courses->size(); ++i) {
        auto course = courses->getItem(i);
        if (!course || course->getString("providerId") != providerId)
            continue;
        rows->addObject(DataItem::fromDictionary({
            { "id", course->getString("id") },
            { "title", course->getString("title") },
            { "count", studentCount(call, course->getString("id")) },
        }));
    }
    return ApiReply::rows(rows);
}

// One reply carries two things: the parents are its rows, and the student's own fields are added
// to its detail.
DataResultPtr getChildrenInfo(ApiCall& call)
{
    if (call.param("id").empty())
        return missing("id");
    auto student = ownMember(call, kStudents, call.param("id"));
    if (!student)
        return ApiReply::failure("学生不存在");
    auto info = DataItem::create();
    for (const char* key :
        { "id", "realName", "headImgUrl", "birthdayStr", "ageStr", "community", "address", "remark" })
        info->setString(student->getString(key), key);
    info->setInt(student->getInt("sex"), "sex");
    auto courses = DataItemArray::create();
    // Courses that ownCourse no longer finds are dropped here.
    for (const auto& id : idsOf(*student, "courseIds")) {
        if (auto course = ownCourse(call, id))
            courses->addObject(DataItem::fromDictionary({ { "id", id }, { "title", course->getString("title") } }));
    }
    info->setDataItemArray(courses, "courses");
    // Joined from the courses just resolved, not from the stored ids, so "courseIds" and the
    // titles in "courses" describe the same set.
    info->setString(courses->getItemJoinedKeys("id"), "courseIds");
    auto parents = DataItemArray::create();
    for (const auto& parent : parentsOf(call, *student))
        parents->addObject(parentRow(*parent));
    auto reply = ApiReply::rows(parents);
    // The rows reply is built first and the fields are appended to its detail, because the client
    // needs both in one answer.
    reply->detailinfo()->append(*info);
    return reply;
}

// Laid out like getChildrenInfo, with the roles swapped: the children are the rows and the parent
// is the detail.
DataResultPtr getRelativeInfo(ApiCall& call)
{
    if (call.param("id").empty())
        return missing("id");
    auto parent = ownMember(call, kParents, call.param("id"));
    if (!parent)
        return ApiReply::failure("家长不存在");
    auto info = DataItem::create();
    for (const char* key : { "id", "realName", "nickName", "headImgUrl", "phone", "remark", "relationshipValue" })
        info->setString(parent->getString(key), key);
    info->setBool(parent->getBool("type"), "type");
    auto children = DataItemArray::create();
    for (const auto& id : idsOf(*parent, "childIds")) {
        // A child id without a matching student of this institution gives no row.
        if (auto child = ownMember(call, kStudents, id))
            children->addObject(
                DataItem::fromDictionary({ { "id", id }, { "realName", child->getString("realName") } }));
    }
    auto reply = ApiReply::rows(children);
    reply->detailinfo()->append(*info);
    return reply;
}

// A teacher has no linked people to list, so a plain detail reply is enough.
DataResultPtr getTeacherInfo(ApiCall& call)
{
    if (call.param("id").empty())
        return missing("id");
    auto teacher = ownMember(call, kTeachers, call.param("id"));
    if (!teacher)
        return ApiReply::failure("老师不存在");
    auto info = DataItem::create();
    for (const char* key : { "id", "realName", "headImgUrl", "phone", "remark" })
        info->setString(teacher->getString(key), key);
    info->setBool(teacher->getBool("type"), "type");
    return ApiReply::detail(info);
}

// "yyyy-MM-dd" not after today, and the age it gives ("6岁").
std::optional<std::string> ageFor(const std::string& birthday)
{
    int year = 0, month = 0, day = 0;
    // The length test makes the zero padding compulsory: "2018-3-5" has 8 characters and is
    // refused, although sscanf alone would read it.
    if (birthday.size() != 10 || std::sscanf(birthday.c_str(), "%4d-%2d-%2d", &year, &month, &day) != 3)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    std::time_t now = std::time(nullptr);
    std::tm today {};
    localtime_r(&now, &today);
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
    int age = today.tm_year + 1900 - year;
    // Takes a year off while this year's birthday is still ahead. On 2024-05-10, a birthday of
    // 2018-06-01 gives 6 and then 5, while 2018-05-10 stays at 6.
    if (today.tm_mon + 1 < month || (today.tm_mon + 1 == month && today.tm_mday < day))
        --age;
    // Catches future dates, also within the current year: there the difference is 0 and the step
    // above makes it -1. A child born today gets 0.
    if (age < 0)
        return std::nullopt;
    return std::to_string(age) + "岁";
}

// Writes the student's keys from the form; an error envelope when a key is
// missing or wrong (the student then stays as it was).
DataResultPtr takeStudentForm(ApiCall& call, DataItem& student)
{
    // Every check comes before the first write to `student`, and returning nullptr means the form
    // was accepted. Both createChildrenInfo and saveChildrenInfo rely on this, so a new check
    // belongs above the writes.
    const std::string name = NSStringMisc::trim(call.param("realName"));
    if (name.empty())
        return ApiReply::failure("请输入学生姓名");
    if (os::utf16Length(name) > kMaxNameLength)
        return ApiReply::failure("学生姓名不能超过20个字");
    const std::string birthday = call.param("birthdayStr");
    if (birthday.empty())
        return ApiReply::failure("请选择出生日期");
    // The age is worked out once here and stored as text next to the birthday; reading the student
    // later does not compute it again.
    auto age = ageFor(birthday);
    if (!age)
        return ApiReply::failure("参数格式错误：birthdayStr");
    if (call.param("sex").empty())
        return ApiReply::failure("请选择性别");
    const auto courseIds = splitIds(call.param("courseIds"));
    if (courseIds.empty())
        return ApiReply::failure("请选择所学课程");
    // One course that is not the institution's refuses the whole form; the others are not taken
    // without it.
    for (const auto& id : courseIds) {
        if (!ownCourse(call, id))
            return ApiReply::failure("课程不存在");
    }
    if (os::utf16Length(call.param("remark")) > kMaxRemarkLength)
        return ApiReply::failure("备注不能超过200个字");
    // Stays empty when no photo is sent, which later means "keep the present one".
    std::string photo;
    if (const UploadedFile* file = call.file("image"); file && !file->bytes.empty()) {
        // The type is judged from the bytes themselves, not from a file name or a type the client
        // states.
        if (file->bytes.size() > kMaxPhotoBytes || !PngPicture::contentType(file->bytes).starts_with("image/"))
            return ApiReply::failure("只能上传4MB以内的图片");
        // The upload is stored last, after the other checks, so a form refused for its text leaves
        // no file behind. The store can still refuse, and its reason is passed on.
        auto kept = call.school.addUpload(file->bytes, uploadKeeper(call));
        if (!kept.refusal.empty())
            return ApiReply::failure(kept.refusal);
        photo = call.school.baseUrl() + "/img/" + kept.name + ".png";
    }
    // Nothing below can fail, so the student gets the complete form or none of it.
    student.setString(name, "realName");
    student.setString(birthday, "birthdayStr");
    student.setString(*age, "ageStr");
    student.setInt(call.intParam("sex"), "sex");
    auto courses = DataItemArray::create();
    for (const auto& id : courseIds)
        courses->addObject(id);
    // Replaces the course list instead of adding to it: a course missing from the form is taken
    // off the student.
    student.setDataItemArray(courses, "courseIds");
    for (const char* key : { "community", "address", "remark" })
        student.setString(NSStringMisc::trim(call.param(key)), key);
    // Writing an empty value here would wipe the photo on every save that does not send a new one.
    if (!photo.empty())
        student.setString(photo, "headImgUrl");
    return nullptr;
}

// The record starts with the keys the form does not supply, and joins the collection only after
// takeStudentForm accepts it. Parents are linked later by createRelativeInfo.
DataResultPtr createChildrenInfo(ApiCall& call)
{
    if (providerIdOf(call).empty())
        return ApiReply::failure("只有课程机构可以添加学生");
    auto student = DataItem::fromDictionary({
        { "id", call.school.nextId() },
        { "providerId", providerIdOf(call) },
        { "parentIds", DataItemArray::create() },
        { "headImgUrl", std::string() },
    });
    if (auto failure = takeStudentForm(call, *student))
        return failure;
    call.school.collection(kStudents)->addObject(student);
    return ApiReply::detail(DataItem::fromDictionary({ { "id", student->getString("id") } }), "添加成功");
}

// The id must name a student of the caller's institution; this never creates one.
DataResultPtr saveChildrenInfo(ApiCall& call)
{
    if (call.param("id").empty())
        return missing("id");
    auto student = ownMember(call, kStudents, call.param("id"));
    if (!student)
        return ApiReply::failure("学生不存在");
    // The form is checked on a copy, so a refused save changes nothing.
    auto edited = student->copy();
    if (auto failure = takeStudentForm(call, *edited))
        return failure;
    // The stored item is refilled in place, so it keeps its position in the collection. The copy
    // was made from the whole record, so "id", "providerId" and "parentIds" come back with the
    // append although the form does not carry them.
    student->clear();
    student->append(*edited);
    return ApiReply::detail(DataItem::fromDictionary({ { "id", student->getString("id") } }), "保存成功");
}

// Adds a course to a student the institution already has. No second student record is made, and
// the earlier courses stay.
DataResultPtr importChildren(ApiCall& call)
{
    if (call.param("studentId").empty())
        return missing("studentId");
    DataResultPtr failure;
    auto course = courseParam(call, "courseId", failure);
    if (!course)
        return failure;
    auto student = ownMember(call, kStudents, call.param("studentId"));
    if (!student)
        return ApiReply::failure("学生不存在");
    const std::string courseId = course->getString("id");
    // addId would quietly ignore a repeated course; this check is what tells the client about it.
    if (holds(*student, "courseIds", courseId))
        return ApiReply::failure("该学生已在本课程中");
    addId(*student, "courseIds", courseId);
    // The student's parents join the course with the child.
    for (const auto& parent : parentsOf(call, *student))
        addId(*parent, "courseIds", courseId);
    return ApiReply::success("导入成功");
}

// Adds a parent to a course and ties them to one or more students. All refusals come before the
// first write, so a refused request neither creates a parent nor leaves a link half made.
DataResultPtr createRelativeInfo(ApiCall& call)
{
    DataResultPtr failure;
    auto course = courseParam(call, "courseId", failure);
    if (!course)
        return failure;
    const std::string name = NSStringMisc::trim(call.param("realName"));
    if (name.empty())
        return ApiReply::failure("请输入家长姓名");
    if (os::utf16Length(name) > kMaxNameLength)
        return ApiReply::failure("家长姓名不能超过20个字");
    // Kept and compared in the number's one form.
    const std::string phone = services::PhoneNumber::normalized(call.param("phone"));
    // Looks at the number as typed, so an empty field gets its own message instead of the one for
    // a malformed number.
    if (NSStringMisc::trim(call.param("phone")).empty())
        return ApiReply::failure("请输入家长手机号");
    if (!isPhone(phone))
        return ApiReply::failure("手机号码格式不正确");
    const auto childIds = splitIds(call.param("childrenIds"));
    if (childIds.empty())
        return ApiReply::failure("请选择家长对应的学生");
    // The students are resolved in full before anything is linked; one unknown id refuses the
    // request.
    std::vector<DataItemPtr> children;
    for (const auto& id : childIds) {
        auto child = ownMember(call, kStudents, id);
        if (!child)
            return ApiReply::failure("学生不存在");
        children.push_back(child);
    }
    if (call.param("relationshipValue").empty())
        return ApiReply::failure("请选择家长与学生的关系");
    if (os::utf16Length(call.param("remark")) > kMaxRemarkLength)
        return ApiReply::failure("备注不能超过200个字");

    // A parent the institution knows by the phone is the same person.
    DataItemPtr parent;
    // Stored numbers are normalized as well, so a differently written copy of the same number
    // still matches. With several matches the last one is used.
    for (const auto& known : ownMembers(call, kParents)) {
        if (services::PhoneNumber::normalized(known->getString("phone")) == phone)
            parent = known;
    }
    // A new parent gets the keys that the form does not fill. A known one keeps its id, "type",
    // nickname and photo.
    if (!parent) {
        parent = DataItem::fromDictionary({
            { "id", call.school.nextId() },
            { "providerId", providerIdOf(call) },
            { "nickName", std::string() },
            { "type", false },
            { "headImgUrl", std::string() },
        });
        // Added before the form's values are written; they reach the collection because `parent`
        // is the stored item itself.
        call.school.collection(kParents)->addObject(parent);
    }
    // For a known parent these overwrite the earlier name, remark and relationship, while the
    // course and child links below are added to the ones already there.
    parent->setString(name, "realName");
    parent->setString(phone, "phone");
    parent->setString(NSStringMisc::trim(call.param("remark")), "remark");
    parent->setString(call.param("relationshipId"), "relationshipId");
    parent->setString(call.param("relationshipValue"), "relationshipValue");
    addId(*parent, "courseIds", course->getString("id"));
    // Both directions are needed: getRelativeInfo reads "childIds" on the parent, parentsOf reads
    // "parentIds" on the student.
    for (const auto& child : children) {
        addId(*parent, "childIds", child->getString("id"));
        addId(*child, "parentIds", parent->getString("id"));
    }
    return ApiReply::detail(DataItem::fromDictionary({ { "id", parent->getString("id") } }), "添加成功");
}

// A teacher who has not joined yet answers "redirect": the client invites them.
DataResultPtr createTeacherInfo(ApiCall& call)
{
    // Follows the steps of createRelativeInfo, without the links to students: check the form, find
    // the teacher by phone or create one, then write.
    DataResultPtr failure;
    auto course = courseParam(call, "courseId", failure);
    if (!course)
        return failure;
    const std::string name = NSStringMisc::trim(call.param("realName"));
    if (name.empty())
        return ApiReply::failure("请输入老师姓名");
    if (os::utf16Length(name) > kMaxNameLength)
        return ApiReply::failure("老师姓名不能超过20个字");
    // Kept and compared in the number's one form.
    const std::string phone = services::PhoneNumber::normalized(call.param("phone"));
    // As for parents, the typed text decides between "missing" and "malformed".
    if (NSStringMisc::trim(call.param("phone")).empty())
        return ApiReply::failure("请输入老师手机");
    if (!isPhone(phone))
        return ApiReply::failure("手机号码格式不正确");
    if (os::utf16Length(call.param("remark")) > kMaxRemarkLength)
        return ApiReply::failure("备注不能超过200个字");
    DataItemPtr teacher;
    // Searches the caller's institution only, so a teacher who also works for another one has a
    // separate record in each.
    for (const auto& known : ownMembers(call, kTeachers)) {
        if (services::PhoneNumber::normalized(known->getString("phone")) == phone)
            teacher = known;
    }
    // "type" starts as false, which makes the reply below ask for an invitation.
    if (!teacher) {
        teacher = DataItem::fromDictionary({
            { "id", call.school.nextId() },
            { "providerId", providerIdOf(call) },
            { "type", false },
            { "headImgUrl", std::string() },
        });
        call.school.collection(kTeachers)->addObject(teacher);
    }
    teacher->setString(name, "realName");
    teacher->setString(phone, "phone");
    teacher->setString(NSStringMisc::trim(call.param("remark")), "remark");
    // A known teacher keeps the courses they already have and gains this one.
    addId(*teacher, "courseIds", course->getString("id"));
    // The teacher is stored in either case; the flag changes just the reply. A new teacher has
    // "type" false, so "redirect" is true; one whose "type" is true gets "redirect" false and the
    // plain message.
    const bool joined = teacher->getBool("type");
    return ApiReply::detail(DataItem::fromDictionary({ { "id", teacher->getString("id") }, { "redirect", !joined } }),
        joined ? "添加成功" : "添加成功，请邀请老师加入");
}

} // namespace course_members_ops

// The table entries state just the access level. That a course or member belongs to the caller's
// institution is checked inside the handlers, through courseParam, ownMember and providerIdOf, so
// a new handler has to do the same.
void addCourseMemberOperations(OperationTable& table)
{
    using namespace course_members_ops;
    table.add(ApiPath::provider::getChildrenList, Access::Session, getChildrenList);
    table.add(ApiPath::provider::getRelativeList, Access::Session, getRelativeList);
    table.add(ApiPath::provider::getTeacherList, Access::Session, getTeacherList);
    table.add(ApiPath::provider::getOtherCourseList, Access::Session, getOtherCourseList);
    table.add(ApiPath::provider::getChildrenInfo, Access::Session, getChildrenInfo);
    table.add(ApiPath::provider::getRelativeInfo, Access::Session, getRelativeInfo);
    table.add(ApiPath::provider::getTeacherInfo, Access::Session, getTeacherInfo);
    table.add(ApiPath::provider::createChildrenInfo, Access::Session, createChildrenInfo);
    table.add(ApiPath::provider::saveChildrenInfo, Access::Session, saveChildrenInfo);
    table.add(ApiPath::provider::importChildren, Access::Session, importChildren);
    table.add(ApiPath::provider::createRelativeInfo, Access::Session, createRelativeInfo);
    table.add(ApiPath::provider::createTeacherInfo, Access::Session, createTeacherInfo);
}
