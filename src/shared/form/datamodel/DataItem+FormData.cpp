#include "DataItem+FormData.h"

#include "kit/data/model/DataItem.h"
#include "shared/util/UserInfo.h"

namespace DataItemFormData {

DataItemPtr itemWithUserInfo()
{
    auto item = DataItem::create();
    item->setString(UserInfo::userId(), "userId");
    item->setString(UserInfo::userToken(), "userToken");
    return item;
}

bool checked(const DataItem& item)
{
    return item.getBool("checked");
}

void setChecked(DataItem& item, bool value)
{
    item.setBool(value, "checked");
}

bool focused(const DataItem& item)
{
    return item.getBool("focused");
}

void setFocused(DataItem& item, bool value)
{
    item.setBool(value, "focused");
}

} // namespace DataItemFormData
