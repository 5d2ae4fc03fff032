#include "SectionData+FormData.h"

#include "DataItem+FormData.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"

namespace SectionDataFormData {

bool hasNextInputBox(const SectionData& section, ui::IndexPath indexPath)
{
    if (indexPath.row < 0)
        return false;
    const auto& rows = *section.listData();
    std::size_t count = rows.getItemsCount();
    for (std::size_t i = std::size_t(indexPath.row) + 1; i < count; ++i) {
        auto row = rows.getItem(i);
        if (row && DataItemFormData::hasInputBox(*row))
            return true;
    }
    return false;
}

} // namespace SectionDataFormData
