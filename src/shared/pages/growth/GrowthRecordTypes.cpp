#include "GrowthRecordTypes.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"

namespace GrowthRecordTypes {

std::vector<Entry> entriesOf(const DataItemArrayPtr& items)
{
    std::vector<Entry> entries;
    for (std::size_t i = 0; items && i < items->size(); ++i) {
        auto item = items->getItem(i);
        if (!item)
            continue;
        entries.push_back({ item->getString("id"), item->getString("value") });
    }
    return entries;
}

std::string typeForTab(std::size_t tab)
{
    return tab == 0 ? std::string() : std::to_string(tab);
}

} // namespace GrowthRecordTypes
