#include "CourseControlPanelCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "shared/datamodel/DataItem+FormData.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kPanelCellSide = 90;
constexpr double kPanelTitleHeight = 20;

} // namespace

CourseControlPanelCell::CourseControlPanelCell()
    : ui::CollectionViewCell(kReuseIdentifier)
{
    setFrame({ 0, 0, kPanelCellSide, kPanelCellSide });
    contentView().setFrame({ 0, 0, kPanelCellSide, kPanelCellSide });
    const double picture = kPanelCellSide - kPanelTitleHeight;
    imageView_ = ui::ImageView::create({ (kPanelCellSide - picture) / 2, 0, picture, picture });
    contentView().addSubview(imageView_);

    titleLabel_ = ui::Label::create({ 0, picture, kPanelCellSide, kPanelTitleHeight });
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setFont(ui::Font::systemFont(14));
    titleLabel_->setTextColor(*UIColorORV::fromString("#666666"));
    titleLabel_->setHighlightedTextColor(*UIColorORV::fromString("#ff6600"));
    titleLabel_->setBackgroundColor(ui::Color::clear());
    contentView().addSubview(titleLabel_);
}

ui::Size CourseControlPanelCell::sizeForCell()
{
    return { kPanelCellSide, kPanelCellSide };
}

void CourseControlPanelCell::bindCellData(CourseControlPanelView&, const DataItemPtr& entry, int)
{
    imageView_->setImage(entry ? DataItemFormData::cellImage(*entry) : nullptr);
    titleLabel_->setText(entry ? DataItemFormData::cellTitle(*entry) : std::string());
    const bool disabled = entry && DataItemFormData::disabled(*entry);
    setUserInteractionEnabled(!disabled);
    setAlpha(disabled ? 0.5 : 1.0);
}

void CourseControlPanelCell::setHighlighted(bool highlighted)
{
    ui::CollectionViewCell::setHighlighted(highlighted);
    imageView_->setAlpha(highlighted ? 0.7 : 1.0);
    titleLabel_->setHighlighted(highlighted);
}
