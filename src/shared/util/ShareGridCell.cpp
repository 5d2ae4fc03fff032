#include "ShareGridCell.h"

#include "ShareView.h"

#include "kit/data/model/DataItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/image/ImageCatalogue.h"

namespace {

constexpr double kCellIconSide = 60;
constexpr double kCellTitleGap = 5;
constexpr double kCellTitleHeight = 16;

} // namespace

ShareGridCell::ShareGridCell()
    : ui::CollectionViewCell(kReuseIdentifier)
{
    const double side = ShareView::cellSize();
    setFrame({ 0, 0, side, side });
    contentView().setFrame({ 0, 0, side, side });
    const double top = (side - kCellIconSide - kCellTitleGap - kCellTitleHeight) / 2;

    icon_ = ui::ImageView::create({ (side - kCellIconSide) / 2, top, kCellIconSide, kCellIconSide });
    icon_->layer().cornerRadius = 2;
    icon_->setClipsToBounds(true);
    contentView().addSubview(icon_);

    title_ = ui::Label::create({ 0, top + kCellIconSide + kCellTitleGap, side, kCellTitleHeight });
    title_->setFont(ui::Font::systemFont(13));
    title_->setTextAlignment(ui::TextAlignment::Center);
    title_->setNumberOfLines(1);
    title_->setBackgroundColor(ui::Color::clear());
    contentView().addSubview(title_);
}

void ShareGridCell::gridView(ui::CollectionView&, const DataItemPtr& entry, int)
{
    const std::string picture = entry ? entry->getString("cellImage") : std::string();
    icon_->setImage(picture.empty() ? nullptr : ImageCatalogue::picture("", picture));
    title_->setText(entry ? entry->getString("cellTitle") : std::string());
}
