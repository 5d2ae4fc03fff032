#include "DealedLeaveCell.h"

#include "kit/data/model/DataItem.h"
#include "shared/image/ImageToolbar.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kProcessedFont = 12;
} // namespace

void DealedLeaveCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setBgColor(ui::Color::white());
    nameLabel_ = ViewUtil::labelBlack(kProcessedFont);
    contentView().addSubview(nameLabel_);
    statusLabel_ = ViewUtil::labelBlack(kProcessedFont);
    statusLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView().addSubview(statusLabel_);
    arrow_ = ui::ImageView::create({ 0, 7, 10, 16 });
    arrow_->setImage(ImageToolbar::bar_icon_next_disabled());
    contentView().addSubview(arrow_);
}

void DealedLeaveCell::bindCellData()
{
    FlatTableCell::bindCellData();
    const DataItemPtr& item = detail();
    if (!item)
        return;
    nameLabel_->setText(item->getString("childName"));
    statusLabel_->setText(item->getString("statusStr"));
    setNeedsLayout();
}

void DealedLeaveCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    if (!nameLabel_)
        return;
    const double width = listWidth();
    nameLabel_->setFrame({ 10, 0, 200, kHeight });
    statusLabel_->setFrame({ width - 130, 0, 100, kHeight });
    arrow_->setFrame({ width - 20, kArrowTop, 10, 16 });
}
