#include "SettingsCellSelector.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/SectionData.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/util/ViewUtil.h"
#include "shared/form/cell/ClearEmptyCell.h"
#include "shared/form/datamodel/DataItem+FormData.h"

void SettingsListCell::bindCellView()
{
    setBgColor(ui::Color::white());
    title_ = ViewUtil::labelBlack(14);
    contentView().addSubview(title_);
    value_ = ui::Label::create();
    value_->setFont(ui::Font::systemFont(14));
    value_->setTextColor(NSStringConversion::toColor("#999999"));
    value_->setTextAlignment(ui::TextAlignment::Right);
    contentView().addSubview(value_);
    arrow_ = ViewUtil::arrowGray();
    contentView().addSubview(arrow_);
}

void SettingsListCell::bindCellData()
{
    const auto& row = detail();
    title_->setText(row ? row->getString("cellTitle") : std::string());
    value_->setText(row ? row->getString("cellValue") : std::string());
    setNeedsLayout();
}

void SettingsListCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    const double height = bounds().size.height;
    const double width = listWidth();
    title_->sizeToFit();
    auto title = title_->frame();
    title.origin = { 12, (height - title.size.height) / 2 };
    title_->setFrame(title);
    auto arrow = arrow_->frame();
    arrow.origin = { width - 10 - arrow.size.width, (height - arrow.size.height) / 2 };
    arrow_->setFrame(arrow);
    const double valueLeft = title.maxX() + 10;
    value_->setFrame({ valueLeft, 0, std::max(0.0, arrow.x() - 8 - valueLeft), height });
}

ui::Class<DataTableCell> SettingsCellSelector::getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData)
{
    auto row = sectionData.getItem(std::size_t(indexPath.row));
    if (row && DataItemFormData::isSection(*row))
        return DataTableCell::cls<ClearEmptyCell>();
    return DataTableCell::cls<SettingsListCell>();
}
