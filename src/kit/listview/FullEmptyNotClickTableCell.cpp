#include "kit/listview/FullEmptyNotClickTableCell.h"

#include "kit/listview/ListView.h"
#include "platform/ui/Button.h"

void FullEmptyNotClickTableCell::bindCellView()
{
    FullEmptyTableCell::bindCellView();
    customButton_ = ui::Button::create();
    addSubview(customButton_);
}

void FullEmptyNotClickTableCell::bindCellData()
{
    FullEmptyTableCell::bindCellData();
    auto list = listView();
    double height = list ? heightForCell(*list, indexPath()) : frame().height();
    customButton_->setFrame({ 0, 0, listWidth(), height });
    bringSubviewToFront(customButton_.get());
}
