#include "FormTitleSubItemsGridCell.h"

#include "FormCellViews.h"

#include "kit/data/model/DataItem.h"
#include "kit/util/StringLinesUtil.h"
#include "platform/ui/Label.h"

#include <algorithm>

FormTitleSubItemsGridCell::FormTitleSubItemsGridCell()
{
    ui::Size size = sizeForCell();
    setFrame({ 0, 0, size.width, size.height });
}

std::shared_ptr<FormTitleSubItemsGridCell> FormTitleSubItemsGridCell::init()
{
    auto chip = std::make_shared<FormTitleSubItemsGridCell>();
    chip->contentView().setBackgroundColor(FormCellViews::hexColor("#D7D7D7"));
    chip->contentView().layer().cornerRadius = 2;
    chip->contentView().setClipsToBounds(true);
    chip->title_ = ui::Label::create();
    chip->title_->setFont(ui::Font::systemFont(12));
    chip->title_->setTextColor(FormCellViews::hexColor("#797979"));
    chip->title_->setTextAlignment(ui::TextAlignment::Center);
    chip->title_->setAdjustsFontSizeToFitWidth(true);
    chip->title_->setMinimumScaleFactor(0.5);
    chip->title_->setBackgroundColor(ui::Color::clear());
    chip->contentView().addSubview(chip->title_);
    return chip;
}

ui::Size FormTitleSubItemsGridCell::sizeForCell()
{
    return { StringLinesUtil::widthForWordsNum(4, 12) + 10.0, StringLinesUtil::heightForLineNum(1, 12) + 10.0 };
}

void FormTitleSubItemsGridCell::bindCellData(ui::CollectionView&, const DataItemPtr& item, int)
{
    title_->setText(item ? item->getString("value") : std::string());
    setNeedsLayout();
}

void FormTitleSubItemsGridCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    ui::Rect bounds = contentView().bounds();
    double line = FormCellViews::lineHeight(12);
    title_->setFrame({ 5, (bounds.height() - line) / 2, std::max(0.0, bounds.width() - 10), line });
}
