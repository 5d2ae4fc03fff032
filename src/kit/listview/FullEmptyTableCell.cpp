#include "kit/listview/FullEmptyTableCell.h"

#include "kit/listview/StatusCellLayout.h"

double FullEmptyTableCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    return StatusCellLayout::fullHeight(listView, indexPath.section);
}
