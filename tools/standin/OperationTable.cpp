/*
 * Maps each "module/op" path to its handler and access level, and gives handlers their view of a
 * request's parameters and files. The standard table is built by passing one empty table through
 * every module's registration function; a request is then resolved by find, which hands back the
 * access level together with the handler. Neither add nor find enforces that level, so it has to
 * be applied before the handler is run.
 */
#include "OperationTable.h"

#include "kit/data/model/DataItem.h"
#include "shared/api/ApiPaths.h"

#include <cassert>

std::string ApiCall::param(std::string_view key) const
{
    return params ? params->getString(key) : std::string();
}

int ApiCall::intParam(std::string_view key, int fallback) const
{
    // The fallback covers only a key that was not sent; a key sent empty or with other text goes
    // through getInt instead.
    if (!params || !params->hasKey(key))
        return fallback;
    return params->getInt(key);
}

const UploadedFile* ApiCall::file(std::string_view name) const
{
    // If several parts share a name, the first one wins. The pointer leads into this call's files
    // and is valid only while that vector is unchanged.
    for (const auto& part : files) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

OperationTable OperationTable::standard()
{
    // The order of these calls does not affect lookup, as each path may be registered just once. A
    // new module needs its own line here, or its operations are not found.
    OperationTable table;
    addAccountOperations(table);
    addActivityOperations(table);
    addClassGroupOperations(table);
    addClassGroupHomeOperations(table);
    addClassCircleOperations(table);
    addClassNewsOperations(table);
    addCommentOperations(table);
    addCourseProviderOperations(table);
    addCourseMemberOperations(table);
    addInsuranceOperations(table);
    addCourseWizardOperations(table);
    addContactOperations(table);
    addCoursewareOperations(table);
    addDictOperations(table);
    addFeedbackOperations(table);
    addPlaceOperations(table);
    addGrowthOperations(table);
    addGroupChatOperations(table);
    addHomeOperations(table);
    addLeaveOperations(table);
    addMorncheckOperations(table);
    addMornexaminaOperations(table);
    addPointOperations(table);
    addPraiseOperations(table);
    addProfileOperations(table);
    addRecipeOperations(table);
    addRegionOperations(table);
    addShareOperations(table);
    addSnsOperations(table);
    addSquareOperations(table);
    addTaskOperations(table);
    addStudentinfoOperations(table);
    addUploadOperations(table);
    addUserOperations(table);
    addUtilOperations(table);
    addVideoOperations(table);
    return table;
}

void OperationTable::add(const std::string& path, Access access, Handler handler)
{
    // Two modules answering one path would hide one of them.
    assert(!operations_.contains(path));
    // Where assertions are compiled out, a second registration of a path replaces the first.
    operations_[path] = Operation { access, std::move(handler) };
}

const OperationTable::Operation* OperationTable::find(std::string_view module, std::string_view op) const
{
    std::string path;
    path.reserve(module.size() + op.size() + 1);
    // The key must be joined exactly as the registered paths are written, with a single slash. The
    // returned pointer survives later additions, since map entries do not move, but not the table
    // itself.
    path.append(module).append("/").append(op);
    auto found = operations_.find(path);
    return found == operations_.end() ? nullptr : &found->second;
}

// The paths come out sorted, following the map's key order.
std::vector<std::string> OperationTable::paths() const
{
    std::vector<std::string> out;
    out.reserve(operations_.size());
    for (const auto& entry : operations_)
        out.push_back(entry.first);
    return out;
}

const std::vector<const char*>& OperationTable::notServed()
{
    // Built once on first use and kept until the program ends, so the returned reference stays
    // valid. The list is maintained by hand: registering one of these operations does not remove
    // it here.
    static const std::vector<const char*> paths {
        ApiPath::classgroup::getNoticeListForParents,
        ApiPath::classgroup::getTaskListForParents,
        ApiPath::classgroup::saveTaskMsg,
        ApiPath::classgroup::updateTaskStatus,
        ApiPath::course::buyCourse,
        ApiPath::course::clickCoursePraise,
        ApiPath::course::getCourseCondition,
        ApiPath::course::getCourseList,
        ApiPath::course::getProviderInfo,
        ApiPath::course::saveCourseComment,
        ApiPath::courseware::getCoursewareRankList,
        ApiPath::dict::convertCommunity,
        ApiPath::family::addFamily,
        ApiPath::family::getFamilyList,
        ApiPath::group::changeRelativeGroupStatus,
        ApiPath::group::getRelative,
        ApiPath::leave::getLeaveList,
        ApiPath::leave::getTeacherList,
        ApiPath::leave::modifyLeaveInfo,
        ApiPath::leave::requestForLeave,
        ApiPath::order::payForOrder,
        ApiPath::studentinfo::deleteStudent,
        ApiPath::user::changePasswordForHome,
        ApiPath::user::registerAccountForHome,
    };
    return paths;
}
