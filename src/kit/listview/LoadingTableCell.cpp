#include "kit/listview/LoadingTableCell.h"

#include "kit/constant/AppGlobals.h"
#include "kit/constant/LibStrings.h"
#include "kit/view/UILoadingView.h"

void LoadingTableCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setUserInteractionEnabled(false);
    loadingText_ = LibStrings::get_common_text_loading();
    loadingView_ = UILoadingView::create();
    loadingView_->setActivityStyle(2);
    contentView().addSubview(loadingView_);
}

void LoadingTableCell::bindCellData()
{
    DataTableCell::bindCellData();
    placeLoadingView();
    loadingView_->setText(loadingText_);
}

void LoadingTableCell::placeLoadingView()
{
    double padding = APP_UI_TABLE_PADDING();
    loadingView_->setFrame({ 2 * padding, 10, listWidth() - 3 * padding, APP_UI_CELL_DEFAULT_HEIGHT() - 20 });
}
