// The simple arrival register of the organisation staff: a class's children
// marked arrived (2) or not arrived (3) for the day; every other code reads
// "not yet checked". Kept in memory ("arrivalChecks", one record a child and
// day), apart from the gate's morning checks.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <ctime>
#include <string>
#include <vector>

namespace morncheck_ops {

using Access = OperationTable::Access;

// The status codes the register stores; a child without a record, or with one just made, reads 0.
constexpr int kArrived = 2;
constexpr int kNotArrived = 3;

// The local calendar day as "yyyy-MM-dd", the second half of a mark's key. Ten characters and the
// terminator fit the 16 bytes.
std::string registerDay()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Finds the mark by child and day together, so yesterday's marks stay in the collection but no
// longer match. Without `create` a missing mark is nullptr and nothing is stored; with it a mark
// of status 0 is added, which the caller then sets.
DataItemPtr arrivalOf(ApiCall& call, const std::string& studentId, bool create)
{
    auto marks = call.school.collection("arrivalChecks");
    const std::string day = registerDay();
    for (std::size_t i = 0; i < marks->size(); ++i) {
        auto mark = marks->getItem(i);
        if (mark->matchesValue(studentId, "studentId") && mark->matchesValue(day, "dateStr"))
            return mark;
    }
    if (!create)
        return nullptr;
    auto mark = DataItem::fromDictionary({ { "studentId", studentId }, { "dateStr", day }, { "status", 0 } });
    marks->addObject(mark);
    return mark;
}

DataResultPtr missingKey(const char* key)
{
    return ApiReply::failure(std::string("缺少参数：") + key);
}

DataResultPtr getMornCheckInfo(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    const std::string classId = call.param("classId");
    if (classId.empty())
        return missingKey("classId");
    if (!call.school.classById(classId))
        return ApiReply::failure("班级信息有误");
    auto rows = DataItemArray::create();
    auto children = call.school.children();
    for (std::size_t i = 0; i < children->size(); ++i) {
        auto child = children->getItem(i);
        if (!child->matchesValue(classId, "classId"))
            continue;
        // Looked up without `create`, so that reading the register leaves no marks behind; a child
        // without one is listed with status 0.
        auto mark = arrivalOf(call, child->getString("id"), false);
        rows->addObject(DataItem::fromDictionary(
            { { "studentId", child->getString("id") }, { "studentName", child->getString("name") },
                { "headImgUrl", child->getString("headImgUrl") }, { "status", mark ? mark->getInt("status") : 0 } }));
    }
    auto envelope = ApiReply::rows(rows);
    // The day stands beside the rows, in the reply's detail, so it is there for a class without
    // children too.
    envelope->detailinfo()->append(*DataItem::fromDictionary({ { "dateStr", registerDay() } }));
    return envelope;
}

// Checks the parameters, the class and then each child before the first write, so a refused
// request changes no mark.
DataResultPtr updateMornCheckInfo(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    for (const char* key : { "StudentIds", "operType", "classId" }) {
        if (call.param(key).empty())
            return missingKey(key);
    }
    const std::string operType = call.param("operType");
    if (operType != "0" && operType != "1")
        return ApiReply::failure("参数格式错误：operType");
    const std::string classId = call.param("classId");
    if (!call.school.classById(classId))
        return ApiReply::failure("班级信息有误");
    std::vector<std::string> ids;
    const std::string text = call.param("StudentIds");
    std::size_t start = 0;
    // Splits at the commas: "7,8" gives "7" and "8". An empty piece, as after the comma in "7,",
    // is kept and has to pass the child check below like any other id.
    while (true) {
        std::size_t comma = text.find(',', start);
        ids.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Every child must be of the class before any is marked.
    auto children = call.school.children();
    for (const auto& id : ids) {
        auto child = children->firstItemMatchesValue(id, "id");
        if (!child || !child->matchesValue(classId, "classId"))
            return ApiReply::failure("学生信息有误");
    }
    // operType "1" stores 2 and "0" stores 3, over whatever the day's mark held. An id sent twice
    // finds the mark its first turn made, so there is still one record for the child and day.
    for (const auto& id : ids)
        arrivalOf(call, id, true)->setInt(operType == "1" ? kArrived : kNotArrived, "status");
    return ApiReply::success(operType == "1" ? "已标记为已到" : "已标记为未到");
}

} // namespace morncheck_ops

void addMorncheckOperations(OperationTable& table)
{
    using namespace morncheck_ops;
    table.add(ApiPath::morncheck::getMornCheckInfo, Access::School, getMornCheckInfo);
    table.add(ApiPath::morncheck::updateMornCheckInfo, Access::School, updateMornCheckInfo);
}
