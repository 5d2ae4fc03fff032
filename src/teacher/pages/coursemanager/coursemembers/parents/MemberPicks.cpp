#include "MemberPicks.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"

namespace MemberPicks {

DataItemPtr recordWithId(const DataItemArray& records, const std::string& id)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto record = records.getItem(i);
        if (record && record->getString("id") == id)
            return record;
    }
    return nullptr;
}

void checkPickedUsers(DataItemArray& pickedUsers, const std::string& childId, const std::string& childName)
{
    if (childId.empty() || recordWithId(pickedUsers, childId))
        return;
    pickedUsers.addObject(DataItem::fromDictionary({ { "id", childId }, { "realName", childName } }));
}

} // namespace MemberPicks
