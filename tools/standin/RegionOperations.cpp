// Regions by level and the two-level household natures.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

namespace {

using Access = OperationTable::Access;

// The children of the region sent as "id", or the provinces when no id is
// sent; "level" is the depth the caller expects and must be a number.
DataResultPtr getRegionList(ApiCall& call)
{
    if (!call.params->hasKey("level"))
        return ApiReply::failure("缺少参数：level");
    const std::string level = call.param("level");
    if (level.empty() || level.find_first_not_of("0123456789") != std::string::npos)
        return ApiReply::failure("参数格式错误：level");
    const std::string parentId = call.param("id");
    auto rows = DataItemArray::create();
    auto regions = call.school.collection("regions");
    for (std::size_t i = 0; regions && i < regions->size(); ++i) {
        auto region = regions->getItem(i);
        if (region && region->getString("parentId") == parentId)
            rows->addObject(DataItem::fromDictionary({ { "id", region->getString("id") },
                { "value", region->getString("value") }, { "hasNode", region->getBool("hasNode") } }));
    }
    return ApiReply::rows(rows);
}

// "type" 1: the household natures, each with its sub-types in "list";
// "type" 3: the courseware subject tree, stages with their subjects in "list".
DataResultPtr getDataWithLevel(ApiCall& call)
{
    const std::string type = call.param("type");
    if (type.empty())
        return ApiReply::failure("缺少参数：type");
    const char* name = type == "1" ? "households" : type == "3" ? "subjectTree" : nullptr;
    auto tree = name ? call.school.collection(name) : nullptr;
    return ApiReply::rows(tree ? tree : DataItemArray::create());
}

} // namespace

void addRegionOperations(OperationTable& table)
{
    table.add(ApiPath::dict::getRegionList, Access::Open, getRegionList);
    table.add(ApiPath::dict::getDataWithLevel, Access::Registering, getDataWithLevel);
}
