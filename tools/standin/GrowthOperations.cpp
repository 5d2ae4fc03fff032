// Growth records: the classes of the school with their children, from which
// a teacher picks who receives a record, and the records themselves.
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

namespace {

using Access = OperationTable::Access;

// Lets staff pick children by class, then writes, lists and deletes growth records for them. The
// ids handed out by getRelStudentIList are what sendGrowthRecord takes, joined by commas, and each
// chosen child gets a record of their own in the "growth" collection. Sending checks the whole
// request before it stores anything, so a refusal leaves no partial result. A caller with this
// role is held to their own class by comparing "classId", both when sending and when listing;
// deletion goes by who wrote the record.
constexpr const char* kGrowthClassTeacherRole = "5";

// Every class of the school as "id" and "value", its children under "list".
DataResultPtr getRelStudentIList(ApiCall& call)
{
    std::string schoolId = call.param("schoolId");
    // An empty schoolId stands for the caller's school; another school's id is refused.
    if (!schoolId.empty() && schoolId != call.school.schoolId())
        return ApiReply::failure("学校信息有误");
    const auto& classes = call.school.classes();
    const auto& children = call.school.children();
    auto rows = DataItemArray::create();
    for (std::size_t i = 0; i < classes->size(); ++i) {
        auto source = classes->getItem(i);
        // Only the classes whose children's records the caller may open.
        if (!AccessTable::reachesClass(call.school, *call.user, *source, AccessTable::Reach::Classes))
            continue;
        std::string classId = source->getString("id");
        auto list = DataItemArray::create();
        // Every child is scanned once for each class. A class without children still gets a row,
        // with an empty list.
        for (std::size_t j = 0; j < children->size(); ++j) {
            auto child = children->getItem(j);
            if (child->matchesValue(classId, "classId"))
                list->addObject(DataItem::fromDictionary(
                    { { "id", child->getString("id") }, { "value", child->getString("name") } }));
        }
        auto row = DataItem::fromDictionary({ { "id", classId }, { "value", source->getString("name") } });
        row->setDataItemArray(list, "list");
        rows->addObject(row);
    }
    return ApiReply::rows(rows);
}

// A record for each chosen child of the caller's school, newest first.
DataResultPtr sendGrowthRecord(ApiCall& call)
{
    const std::string type = call.param("type");
    if (type.empty())
        return ApiReply::failure("缺少参数：type");
    // One character from '1' to '5'; "0", "6" and "12" are refused. The value stays text and is
    // stored as such.
    if (type.size() != 1 || type[0] < '1' || type[0] > '5')
        return ApiReply::failure("参数格式错误：type");
    const std::string text = call.param("messageContent");
    auto pictures = picturesFrom(call.param("imgUrls"));
    // Either one is enough; only a record with neither is refused.
    if (text.empty() && pictures->isEmpty())
        return ApiReply::failure("文字和图片至少应填一项");
    const std::string ids = call.param("studentIds");
    if (ids.empty())
        return ApiReply::failure("请选择学生");
    std::vector<DataItemPtr> chosen;
    std::size_t start = 0;
    // Splits at commas and skips empty pieces: "12,,15," yields "12" and "15". The test is <= so
    // that a trailing comma leads to one last empty piece, where find sees no further comma and
    // the loop ends.
    while (start <= ids.size()) {
        const auto comma = ids.find(',', start);
        const std::string id = ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!id.empty()) {
            // One unknown id refuses the whole request; the children accepted so far are only in
            // the local vector.
            auto child = call.school.children()->firstItemMatchesValue(id, "id");
            if (!child)
                return ApiReply::failure("参数格式错误：studentIds");
            // A class teacher writes for the children of their own class.
            if (call.user->getString("roleId") == kGrowthClassTeacherRole
                && child->getString("classId") != call.user->getString("classId"))
                return ApiReply::failure("只能给自己班级的学生发布");
            chosen.push_back(child);
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Input made of commas alone, such as ",", passes the empty test above yet names no child.
    if (chosen.empty())
        return ApiReply::failure("请选择学生");
    // Taken once, so all records of one sending carry the same time.
    const std::string now = nowText();
    auto records = call.school.collection("growth");
    // Asks for room for all the records at once: with five children chosen, either five are stored
    // or none.
    if (auto full = refusalWhenFull(*records, "userId", call.user->getString("userId"), chosen.size()))
        return full;
    for (const auto& child : chosen) {
        // Each record goes in at the front, so of the children in one request the last named ends
        // up first. The pictures are copied for each record so that no two share an array.
        // "recordDateStr" is the first ten characters of the time, its day part.
        records->addObject(
            DataItem::fromDictionary({ { "id", call.school.nextId() }, { "studentId", child->getString("id") },
                { "studentName", child->getString("name") }, { "type", type },
                { "userId", call.user->getString("userId") }, { "nickName", call.user->getString("nickName") },
                { "headImgUrl", call.user->getString("headImgUrl") }, { "messageContent", text },
                { "recordDateStr", now.substr(0, 10) }, { "postTime", now }, { "pic", pictures->copy() } }),
            0);
    }
    return ApiReply::success("发布成功");
}

// Only the writer deletes a record, given with the child it belongs to.
DataResultPtr deleteGrowthRecord(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return ApiReply::failure("缺少参数：id");
    auto records = call.school.collection("growth");
    auto record = records->firstItemMatchesValue(id, "id");
    // A record paired with another child's id gets the same answer as one that does not exist.
    if (!record || record->getString("studentId") != call.param("studentId"))
        return ApiReply::failure("该记录不存在或已删除");
    if (record->getString("userId") != call.user->getString("userId"))
        return ApiReply::failure("只能删除自己发布的记录");
    records->removeObject(record);
    return ApiReply::success("删除成功");
}

} // namespace

void addGrowthOperations(OperationTable& table)
{
    table.add(ApiPath::growth::getRelStudentIList, Access::School, getRelStudentIList);
    // The paged list is built once at registration and kept inside the handler, which runs its
    // class check before passing the call on.
    table.add(ApiPath::growth::getGrowthList, Access::School,
        [list = Serve::pagedList("growth", Scope::school, { "studentId", "type" })](ApiCall& call) {
            // A class teacher asks for the children of their own class only
            // (the list holds no other child's records in any case).
            const std::string studentId = call.param("studentId");
            // An empty or unknown studentId gives no child, so the check below is skipped and the
            // list itself decides what to answer.
            auto child = studentId.empty() ? nullptr : call.school.children()->firstItemMatchesValue(studentId, "id");
            if (child && call.user->getString("roleId") == kGrowthClassTeacherRole
                && child->getString("classId") != call.user->getString("classId"))
                return ApiReply::failure("只能查看自己班级的学生");
            return list(call);
        });
    table.add(ApiPath::growth::deleteGrowthRecord, Access::School, deleteGrowthRecord);
    table.add(ApiPath::growth::sendGrowthRecord, Access::School, sendGrowthRecord);
}
