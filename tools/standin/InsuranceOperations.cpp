// The insurance an institution gifted: the parents who claimed it, a page at a time.
#include "OperationTable.h"

#include "ApiReply.h"
#include "CourseRecords.h"
#include "DemoSchool.h"
#include "InsuranceRecords.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <algorithm>
#include <string>
#include <vector>

namespace InsuranceRecords {

// Keeps a record of each gifted policy and lists them back to the institution that gave them. The
// two halves meet only in the policies collection, where "providerId", taken from the caller both
// times, ties a policy to its institution. A caller without a provider stores nothing and is shown
// an empty list. A gift without a nickname is recorded under the phone number.
void recordGift(ApiCall& call, const std::string& phone, const std::string& nickName)
{
    const std::string providerId = CourseRecords::providerIdOf(call);
    if (providerId.empty())
        return;
    call.school.collection(kPolicies)->addObject(DataItem::fromDictionary({
        { "id", call.school.nextId() },
        { "providerId", providerId },
        { "nickName", nickName.empty() ? phone : nickName },
        { "phone", phone },
        { "phoneStr", phone },
        { "createDateStr", nowText() },
    }));
}

} // namespace InsuranceRecords

namespace insurance_ops {

using Access = OperationTable::Access;

DataResultPtr getPolicyList(ApiCall& call)
{
    // Unlike the feedback lists, this one has no default page: both values must be given.
    for (const char* key : { "pageno", "pagesize" }) {
        if (call.param(key).empty())
            return ApiReply::failure(std::string("缺少参数：") + key);
    }
    const int pageNo = call.intParam("pageno");
    const int pageSize = call.intParam("pagesize");
    if (pageNo < 1 || pageSize < 1)
        return ApiReply::failure("参数格式错误：pageno");
    const std::string providerId = CourseRecords::providerIdOf(call);
    std::vector<DataItemPtr> own;
    auto all = call.school.collection(InsuranceRecords::kPolicies);
    for (std::size_t i = 0; i < all->size(); ++i) {
        auto policy = all->getItem(i);
        // The empty test keeps a caller without a provider from matching policies whose own
        // "providerId" is empty.
        if (policy && !providerId.empty() && policy->getString("providerId") == providerId)
            own.push_back(policy);
    }
    // Policies are added without a position, so the newest-first order is made here, and before
    // the page is chosen. Those with equal times keep their stored order.
    std::stable_sort(own.begin(), own.end(), [](const DataItemPtr& a, const DataItemPtr& b) {
        return a->getString("createDateStr") > b->getString("createDateStr");
    });
    auto rows = DataItemArray::create();
    for (const auto& policy : own) {
        auto row = DataItem::create();
        // Only these four fields leave the service; "providerId" and the plain "phone" field stay
        // behind.
        for (const char* key : { "id", "nickName", "phoneStr", "createDateStr" })
            row->setString(policy->getString(key), key);
        rows->addObject(row);
    }
    return ApiReply::rows(rows, pageNo, pageSize);
}

} // namespace insurance_ops

void addInsuranceOperations(OperationTable& table)
{
    table.add(ApiPath::insurance::getPolicyList, OperationTable::Access::Session, insurance_ops::getPolicyList);
}
