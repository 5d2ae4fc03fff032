#include "GrowthRecordTypes.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"

namespace GrowthRecordTypes {

std::vector<Entry> entriesOf(const DataItemArrayPtr& items)
{
    std::vector<Entry> entries;
    for (std::size_t i = 0; items && i < items->size(); ++i) {
        auto item = items->getItem(i);
        if (!item || item->getString("id").empty())
            continue;
        entries.push_back({ item->getString("id"), item->getString("value") });
    }
    return entries;
}

std::string typeForTab(const std::vector<Entry>& entries, std::size_t tab)
{
    if (tab == 0 || tab > entries.size())
        return {};
    return entries[tab - 1].id;
}

} // namespace GrowthRecordTypes
