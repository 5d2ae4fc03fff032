// Messages: the message home.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

namespace {

using Access = OperationTable::Access;

// The message home's filters that are not a row type of their own.
constexpr int kFilterGroupChats = 1;
constexpr int kGroupTypeClassGroup = 1;
constexpr int kGroupTypeAdHoc = 3;

// Rows the user takes part in ("users" lists them; a row without the list is
// everyone's), of the chosen kind: 0 all, 1 group chats (class groups and
// ad-hoc groups), any other the rows of that "groupType".
DataResultPtr getMsgHome(ApiCall& call)
{
    int filter = call.intParam("groupType", 0);
    std::string userId = call.user->getString("userId");
    auto rows = DataItemArray::create();
    const auto& all = call.school.conversations();
    for (std::size_t i = 0; i < all->size(); ++i) {
        auto row = all->getItem(i);
        int groupType = row->getInt("groupType");
        bool kind = filter == 0 || groupType == filter
            || (filter == kFilterGroupChats && (groupType == kGroupTypeClassGroup || groupType == kGroupTypeAdHoc));
        auto shown = kind ? shownTo(*row, "users", userId) : nullptr;
        if (shown)
            rows->addObject(shown);
    }
    return ApiReply::rows(rows);
}

} // namespace

void addSnsOperations(OperationTable& table)
{
    table.add(ApiPath::sns::getMsgHome, Access::Session, getMsgHome);
}
