// Growth records: the classes of the school with their children, from which
// a teacher picks who receives a record, and the records themselves.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationBuilders.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

namespace {

using Access = OperationTable::Access;

// Every class of the school as "id" and "value", its children under "list".
DataResultPtr getRelStudentIList(ApiCall& call)
{
    std::string schoolId = call.param("schoolId");
    if (!schoolId.empty() && schoolId != call.school.schoolId())
        return ApiReply::failure("学校信息有误");
    const auto& classes = call.school.classes();
    const auto& children = call.school.children();
    auto rows = DataItemArray::create();
    for (std::size_t i = 0; i < classes->size(); ++i) {
        auto source = classes->getItem(i);
        std::string classId = source->getString("id");
        auto list = DataItemArray::create();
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

} // namespace

void addGrowthOperations(OperationTable& table)
{
    table.add(ApiPath::growth::getRelStudentIList, Access::Session, getRelStudentIList);
    table.add(ApiPath::growth::getGrowthList, Access::Session,
        Serve::pagedList("growth", Scope::school, { "studentId", "type" }));
    table.add(
        ApiPath::growth::deleteGrowthRecord, Access::Session, Serve::remove("growth", Scope::school, { "studentId" }));
}
