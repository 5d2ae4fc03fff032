#include "kit/listview/SectionData+ErrorTableCell.h"

#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"

namespace SectionDataErrorTableCell {

void setErrorTipsMessage(SectionData& section, const std::string& text)
{
    section.listData()->detailinfo()->setString(text, kErrorTableCellTipsMessageKey);
}

std::string getErrorTipsMessageWithDefault(const SectionData& section, const std::string& defaultText)
{
    const auto& data = section.listData();
    if (!data->message().empty())
        return data->message();
    std::string own = data->detailinfo()->getString(kErrorTableCellTipsMessageKey);
    return own.empty() ? defaultText : own;
}

std::string getErrorTipsMessage(const SectionData& section)
{
    return getErrorTipsMessageWithDefault(section, LibStrings::get_common_text_load_failed_retry());
}

} // namespace SectionDataErrorTableCell
