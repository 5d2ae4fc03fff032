#include "kit/listview/FullLoadingTableCell.h"

#include "kit/constant/AppGlobals.h"
#include "kit/listview/ListView.h"
#include "kit/listview/StatusCellLayout.h"
#include "kit/view/UILoadingView.h"

double FullLoadingTableCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    return StatusCellLayout::fullHeight(listView, indexPath.section);
}

void FullLoadingTableCell::placeLoadingView()
{
    double padding = APP_UI_TABLE_PADDING();
    auto list = listView();
    double height = list ? heightForCell(*list, indexPath()) : frame().height();
    loadingView()->setFrame({ 2 * padding, padding, listWidth() - 3 * padding, height - 2 * padding });
}
