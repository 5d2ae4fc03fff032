// Leave requests of the school's children and their approval.
#include "OperationTable.h"

#include "AccessTable.h"
#include "ApiReply.h"
#include "DemoSchool.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <set>
#include <sstream>

namespace {

using Access = OperationTable::Access;

constexpr const char* kRoleClassTeacher = "5";
constexpr int kStatusPending = 1;
constexpr int kStatusApproved = 2;
constexpr int kStatusRefused = 3;

// A request is seen by those the access table lets open it: the staff who
// reach its class.
bool visibleTo(const DataItem& leave, ApiCall& call)
{
    auto asked = DataItem::fromDictionary({ { "id", leave.getString("id") } });
    return !AccessTable::refusal(ApiPath::leave::getLeaveInfo, call.school, call.user.get(), *asked);
}

DataItemPtr leaveById(ApiCall& call, const std::string& id)
{
    auto leaves = call.school.collection("leaves");
    for (std::size_t i = 0; leaves && i < leaves->size(); ++i) {
        auto leave = leaves->getItem(i);
        if (leave && leave->getString("id") == id && visibleTo(*leave, call))
            return leave;
    }
    return nullptr;
}

// The leave notes of one class for its teacher, in the order they came,
// paged: the child, when the note was written, the reason and the period.
DataResultPtr classLeaveNotes(ApiCall& call)
{
    const std::string classId = call.param("classId");
    auto klass = call.school.classById(classId);
    if (!klass || klass->getString("schoolId") != call.school.schoolId())
        return ApiReply::failure("班级信息有误");
    if (call.user->getString("roleId") == kRoleClassTeacher && call.user->getString("classId") != classId)
        return ApiReply::failure("只能查看自己班级的请假条");
    const int pageNo = call.intParam("pageno", 1);
    const int pageSize = call.intParam("pagesize", 10);
    if (pageNo < 1 || pageSize < 1 || pageSize > 100)
        return ApiReply::failure("参数格式错误：pageno");
    auto rows = DataItemArray::create();
    auto leaves = call.school.collection("leaves");
    for (std::size_t i = 0; leaves && i < leaves->size(); ++i) {
        auto leave = leaves->getItem(i);
        if (!leave || leave->getString("classId") != classId)
            continue;
        auto note = leave->copy();
        note->setString(leave->getString("typeStr") + "：" + leave->getString("content"), "reasonStr");
        rows->addObject(note);
    }
    return ApiReply::rows(rows, pageNo, pageSize);
}

// "operType" 0: the pending requests; 1: the decided ones. The whole list in
// one reply. With a "classId" instead: that class's leave notes.
DataResultPtr getLeaveListForOrg(ApiCall& call)
{
    if (!call.params->hasKey("operType") && call.params->hasKey("classId"))
        return classLeaveNotes(call);
    if (!call.params->hasKey("operType"))
        return ApiReply::failure("缺少参数：operType");
    const std::string operType = call.param("operType");
    if (operType != "0" && operType != "1")
        return ApiReply::failure("参数格式错误：operType");
    const bool pending = operType == "0";
    auto rows = DataItemArray::create();
    auto leaves = call.school.collection("leaves");
    for (std::size_t i = 0; leaves && i < leaves->size(); ++i) {
        auto leave = leaves->getItem(i);
        if (leave && visibleTo(*leave, call) && (leave->getInt("status") == kStatusPending) == pending)
            rows->addObject(leave);
    }
    return ApiReply::rows(rows);
}

DataResultPtr getLeaveInfo(ApiCall& call)
{
    if (call.param("id").empty())
        return ApiReply::failure("缺少参数：id");
    auto leave = leaveById(call, call.param("id"));
    if (!leave)
        return ApiReply::failure("请假条不存在");
    return ApiReply::detail(leave);
}

// Decides one request or several ("ids" joined with ","). Every id must be
// a pending request the caller may see; otherwise nothing is changed.
DataResultPtr approvalLeave(ApiCall& call)
{
    if (call.param("ids").empty())
        return ApiReply::failure("缺少参数：ids");
    const std::string status = call.param("status");
    if (status.empty())
        return ApiReply::failure("缺少参数：status");
    if (status != "2" && status != "3")
        return ApiReply::failure("参数格式错误：status");
    std::vector<DataItemPtr> chosen;
    std::set<std::string> seen;
    std::stringstream ids(call.param("ids"));
    std::string id;
    while (std::getline(ids, id, ',')) {
        if (id.empty() || !seen.insert(id).second)
            continue;
        auto leave = leaveById(call, id);
        if (!leave)
            return ApiReply::failure("请假条不存在");
        if (leave->getInt("status") != kStatusPending)
            return ApiReply::failure("请假条已处理");
        chosen.push_back(leave);
    }
    if (chosen.empty())
        return ApiReply::failure("参数格式错误：ids");
    const bool approved = status == "2";
    for (auto& leave : chosen) {
        leave->setInt(approved ? kStatusApproved : kStatusRefused, "status");
        leave->setString(approved ? "已批准" : "未批准", "statusStr");
    }
    return ApiReply::success("操作成功");
}

} // namespace

void addLeaveOperations(OperationTable& table)
{
    table.add(ApiPath::leave::getLeaveListForOrg, Access::School, getLeaveListForOrg);
    table.add(ApiPath::leave::getLeaveInfo, Access::School, getLeaveInfo);
    table.add(ApiPath::leave::approvalLeave, Access::School, approvalLeave);
}
