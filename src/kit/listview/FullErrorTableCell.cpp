#include "kit/listview/FullErrorTableCell.h"

#include "kit/constant/AppGlobals.h"
#include "kit/listview/ListView.h"
#include "kit/listview/StatusCellLayout.h"
#include "platform/ui/Label.h"

double FullErrorTableCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    return StatusCellLayout::fullHeight(listView, indexPath.section);
}

void FullErrorTableCell::placeLabel()
{
    double padding = APP_UI_TABLE_PADDING();
    auto list = listView();
    double height = list ? heightForCell(*list, indexPath()) : frame().height();
    label()->setFrame({ 2 * padding, padding, listWidth() - 4 * padding, height - 2 * padding });
}
