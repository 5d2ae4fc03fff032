// The points history of a user ("id"), newest first, paged; the entries live
// in the collection "pointHistory". A history is its owner's to read, and
// their friends' and colleagues' (the contact page shows it): the caller's
// own, a friend's, or a colleague's of the caller's school.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

namespace {

constexpr int kPointMaxPageSize = 100;

DataResultPtr pointDetail(ApiCall& call)
{
    const std::string userId = call.param("id");
    if (userId.empty())
        return ApiReply::failure("缺少参数：id");
    auto owner = call.school.userById(userId);
    if (!owner)
        return ApiReply::failure("用户不存在");
    const std::string me = call.user->getString("userId");
    const bool colleague = call.school.isMember(*call.user) && call.school.isMember(*owner);
    if (userId != me && !colleague && !areFriends(call, me, userId))
        return ApiReply::failure("只能查看自己或好友的积分");
    const int pageNo = call.intParam("pageno", 1);
    const int pageSize = call.intParam("pagesize", 10);
    if (pageNo < 1)
        return ApiReply::failure("参数格式错误：pageno");
    if (pageSize < 1 || pageSize > kPointMaxPageSize)
        return ApiReply::failure("参数格式错误：pagesize");
    auto rows = DataItemArray::create();
    auto entries = call.school.collection("pointHistory");
    for (std::size_t i = 0; i < entries->size(); ++i) {
        auto entry = entries->getItem(i);
        if (!entry || entry->getString("userId") != userId)
            continue;
        rows->addObject(DataItem::fromDictionary(
            { { "id", entry->getString("id") }, { "createDateStr", entry->getString("createDateStr") },
                { "typeName", entry->getString("typeName") }, { "score", entry->getString("score") } }));
    }
    return ApiReply::rows(rows, pageNo, pageSize);
}

} // namespace

void addPointOperations(OperationTable& table)
{
    table.add(ApiPath::point::getPointDetail, OperationTable::Access::Session, pointDetail);
}
