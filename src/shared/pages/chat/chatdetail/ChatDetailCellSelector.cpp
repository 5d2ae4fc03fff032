#include "ChatDetailCellSelector.h"

#include "ChatDetailCellDelegate.h"
#include "ChatDetailMineCell.h"
#include "ChatDetailOtherCell.h"
#include "ChatDetailSystemCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/LoadingTableCell.h"
#include "kit/listview/SectionData.h"
#include "shared/util/UserInfo.h"

ui::Class<DataTableCell> ChatDetailCellSelector::getCellClassForIndexPath(
    ui::IndexPath indexPath, SectionData& sectionData)
{
    auto item = sectionData.getItem(std::size_t(indexPath.row));
    if (!item)
        return DataTableCell::cls<ChatDetailOtherCell>();
    if (!isBubble(*item)) {
        if (item->getBool("isLoadingCell"))
            return DataTableCell::cls<LoadingTableCell>();
        return DataTableCell::cls<ChatDetailSystemCell>();
    }
    if (item->getString("sendUserId") == UserInfo::userId())
        return DataTableCell::cls<ChatDetailMineCell>();
    return DataTableCell::cls<ChatDetailOtherCell>();
}

bool ChatDetailCellSelector::isBubble(const DataItem& item)
{
    return !item.getBool("isLoadingCell") && item.getInt("type") != ChatDetailCellDelegate::kTypeSystem;
}
