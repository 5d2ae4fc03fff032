#include "kit/listview/EmptyTableCell.h"

#include "kit/constant/LibStrings.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData+ErrorTableCell.h"
#include "kit/listview/StatusCellLayout.h"

double EmptyTableCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    return StatusCellLayout::messageRowHeight(listView, getErrorMessage(listView, indexPath.section));
}

std::string EmptyTableCell::getErrorMessage(ListView& listView, int section)
{
    auto data = listView.dataOfSection(section);
    return data
        ? SectionDataErrorTableCell::getErrorTipsMessageWithDefault(*data, LibStrings::get_common_text_data_is_empty())
        : std::string();
}

std::string EmptyTableCell::message()
{
    auto list = listView();
    return list ? getErrorMessage(*list, indexPath().section) : std::string();
}
