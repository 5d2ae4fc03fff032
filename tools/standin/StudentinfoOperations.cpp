// The school, its classes and their children.
#include "OperationTable.h"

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

// The user's schools: the demo school alone.
DataResultPtr getSchoolList(ApiCall& call)
{
    auto rows = DataItemArray::create();
    rows->addObject(DataItem::fromDictionary({ { "id", call.school.schoolId() }, { "name", call.school.schoolName() },
        { "logoUrl", call.school.schoolLogoUrl() } }));
    return ApiReply::rows(rows);
}

// A class of the school: its name, grade and teachers as the record, its
// children as the rows.
DataResultPtr getClassInfo(ApiCall& call)
{
    if (!call.params->hasKey("classId"))
        return ApiReply::failure("缺少参数：classId");
    auto source = call.school.classById(call.param("classId"));
    if (!source)
        return ApiReply::failure("班级信息有误");
    std::string classId = source->getString("id");
    auto teachers = DataItemArray::create();
    if (auto teacher = call.school.userById(source->getString("teacherId")))
        teachers->addObject(DataItem::fromDictionary(
            { { "userId", teacher->getString("userId") }, { "realName", teacher->getString("realName") },
                { "nickName", teacher->getString("nickName") }, { "headImgUrl", teacher->getString("headImgUrl") } }));
    auto detail = DataItem::fromDictionary({ { "id", classId }, { "className", source->getString("name") },
        { "gradeStr", source->getString("gradeName") }, { "gradeId", source->getString("gradeName") } });
    detail->setDataItemArray(teachers, "teachers");
    auto children = DataItemArray::create();
    const auto& all = call.school.children();
    for (std::size_t i = 0; i < all->size(); ++i) {
        if (all->getItem(i)->matchesValue(classId, "classId"))
            children->addObject(all->getItem(i));
    }
    auto envelope = ApiReply::rows(children);
    envelope->detailinfo()->append(*detail);
    return envelope;
}

} // namespace

void addStudentinfoOperations(OperationTable& table)
{
    table.add(ApiPath::studentinfo::getClassList, Access::Session, schoolClasses);
    table.add(ApiPath::studentinfo::getSchoolList, Access::Session, getSchoolList);
    table.add(ApiPath::studentinfo::getClassInfo, Access::Session, getClassInfo);
    table.add(ApiPath::studentinfo::getChildInfo, Access::Session, Serve::byId("children", Scope::school));
}
