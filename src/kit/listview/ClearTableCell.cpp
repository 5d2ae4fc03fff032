#include "kit/listview/ClearTableCell.h"

void ClearTableCell::bindCellView()
{
    DataTableCell::bindCellView();
    setAlpha(0);
    setUserInteractionEnabled(false);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}
