#include "SettingsCellSelector.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/SectionData.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/form/cell/ClearEmptyCell.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr double kSettingsMargin = 10;
constexpr double kValueToArrow = 6;
constexpr const char* kSettingsValueColour = "#666666";

} // namespace

bool SettingsListCell::isInert(const DataItem& row)
{
    const auto type = row.getInt("cellType");
    return type == kVersionType || (type == kCacheType && DataItemFormData::cellValue(row).empty());
}

void SettingsListCell::bindCellView()
{
    setBgColor(ui::Color::white());
    title_ = ViewUtil::labelBlack(14);
    contentView().addSubview(title_);
    value_ = ViewUtil::labelBlack(13);
    contentView().addSubview(value_);
    arrow_ = ViewUtil::arrowGray();
    contentView().addSubview(arrow_);
}

void SettingsListCell::bindCellData()
{
    const auto& row = detail();
    const bool inert = !row || isInert(*row);
    // The cache row without a size and the version row take no touches.
    setSelectionStyle(inert ? ui::TableViewCellSelectionStyle::None : ui::TableViewCellSelectionStyle::Gray);
    setUserInteractionEnabled(!inert);
    arrow_->setHidden(inert);
    title_->setText(row ? DataItemFormData::cellTitle(*row) : std::string());
    value_->setText(row ? DataItemFormData::cellValue(*row) : std::string());
    auto colour = row ? DataItemFormData::valueColor(*row) : std::nullopt;
    value_->setTextColor(colour ? *colour : NSStringConversion::toColor(kSettingsValueColour));
    title_->sizeToFit();
    value_->sizeToFit();
    setNeedsLayout();
}

void SettingsListCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    const double height = bounds().size.height;
    const double width = listWidth();
    auto title = title_->frame();
    title.origin = { kSettingsMargin, (height - title.size.height) / 2 };
    title_->setFrame(title);
    auto arrow = arrow_->frame();
    arrow.origin = { width - kSettingsMargin - arrow.size.width, (height - arrow.size.height) / 2 };
    arrow_->setFrame(arrow);
    auto value = value_->frame();
    value.origin = { arrow.x() - kValueToArrow - value.size.width, (height - value.size.height) / 2 };
    value_->setFrame(value);
}

ui::Class<DataTableCell> SettingsCellSelector::getCellClassForIndexPath(
    ui::IndexPath indexPath, SectionData& sectionData)
{
    auto row = sectionData.getItem(std::size_t(indexPath.row));
    if (row && DataItemFormData::isSection(*row))
        return DataTableCell::cls<ClearEmptyCell>();
    return DataTableCell::cls<SettingsListCell>();
}
