#include "AddVideoGridCell.h"

#include "platform/ui/ImageView.h"
#include "shared/image/ImageCommon.h"

AddMediaGridCell::CellClass AddVideoGridCell::cellClass()
{
    return { [] { return std::make_shared<AddVideoGridCell>(); }, 4, 12 };
}

AddVideoGridCell::AddVideoGridCell()
{
    playIcon_ = ui::ImageView::create();
    playIcon_->setImage(ImageCommon::common_live_play_icon());
    playIcon_->setContentMode(ui::ContentMode::ScaleAspectFit);
    playIcon_->setHidden(true);
    contentView().addSubview(playIcon_);
}

void AddVideoGridCell::gridViewBindCellData(AddMediaGridView& gridView, const DataItemPtr& record, long cellIndex)
{
    AddMediaGridCell::gridViewBindCellData(gridView, record, cellIndex);
    playIcon_->setHidden(isAddTile());
    setNeedsLayout();
}

void AddVideoGridCell::layoutForSide(double side)
{
    AddMediaGridCell::layoutForSide(side);
    const double gap = 12, inner = side - gap, icon = side / 3;
    playIcon_->setFrame({ (inner - icon) / 2, gap + (inner - icon) / 2, icon, icon });
}
