#include "FormTitleValueLeftAlignCell.h"

#include "FormCellViews.h"

#include "kit/listview/ListView.h"
#include "platform/ui/Label.h"

double FormTitleValueLeftAlignCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (!row)
        return 44;
    return heightForRow(*row, listView.frame().width(), FormCellViews::fiveWordsWidth());
}

void FormTitleValueLeftAlignCell::adjustTitleLabelSize()
{
    title()->setFrame({ 10, 0, FormCellViews::fiveWordsWidth(), FormCellViews::lineHeight(14) });
}
