#include "AppShareGridCell.h"

#include "AppShareGridView.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/image/ImageCatalogue.h"
#include "shared/image/ImageCommon.h"

namespace {

constexpr double kAppShareIcon = 60;
constexpr double kAppShareGap = 5;
constexpr double kAppShareTitle = 16;

} // namespace

AppShareGridCell::AppShareGridCell()
    : ui::CollectionViewCell(kReuseIdentifier)
{
    const double side = AppShareGridView::cellSize();
    setFrame({ 0, 0, side, side });
    contentView().setFrame({ 0, 0, side, side });
    const double top = (side - kAppShareIcon - kAppShareGap - kAppShareTitle) / 2;

    icon_ = ui::ImageView::create({ (side - kAppShareIcon) / 2, top, kAppShareIcon, kAppShareIcon });
    icon_->layer().cornerRadius = 2;
    icon_->setClipsToBounds(true);
    contentView().addSubview(icon_);

    title_ = ui::Label::create({ 0, top + kAppShareIcon + kAppShareGap, side, kAppShareTitle });
    title_->setFont(ui::Font::systemFont(13));
    title_->setTextAlignment(ui::TextAlignment::Center);
    title_->setNumberOfLines(1);
    title_->setBackgroundColor(ui::Color::clear());
    title_->setTextColor(NSStringConversion::toColor("#666666"));
    title_->setHighlightedTextColor(NSStringConversion::toColor("#ff6600"));
    contentView().addSubview(title_);
}

void AppShareGridCell::gridView(AppShareGridView&, const DataItemPtr& entry, int)
{
    const std::string name = entry ? entry->getString("cellImage") : std::string();
    auto picture = name.empty() ? nullptr : ImageCatalogue::picture("", name);
    icon_->setImage(picture ? picture : ImageCommon::placeholder_square_error());
    title_->setText(entry ? entry->getString("cellTitle") : std::string());
}

void AppShareGridCell::setHighlighted(bool highlighted)
{
    ui::CollectionViewCell::setHighlighted(highlighted);
    title_->setHighlighted(highlighted);
}
