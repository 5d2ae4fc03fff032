#include "SelectorPickerListCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kPickerFontSize = 15;

} // namespace

double SelectorPickerListCell::heightForCell(ListView&, ui::IndexPath)
{
    return ui::Font::systemFont(kPickerFontSize).lineHeight() + 20;
}

void SelectorPickerListCell::bindCellView()
{
    DataTableCell::bindCellView();
    valueLabel_ = ViewUtil::labelBlack(kPickerFontSize);
    valueLabel_->setTextColor(ui::Color::hex(0x333333));
    contentView().addSubview(valueLabel_);
    separator_ = ViewUtil::lineGrayHorizontal(0);
    contentView().addSubview(separator_);
}

void SelectorPickerListCell::bindCellData()
{
    DataTableCell::bindCellData();
    const DataItemPtr& item = detail();
    valueLabel_->setText(item ? item->getString("value") : std::string());
    valueLabel_->sizeToFit();
    const double width = listWidth();
    const double height = ui::Font::systemFont(kPickerFontSize).lineHeight() + 20;
    auto frame = valueLabel_->frame();
    frame.origin = { (width - frame.size.width) / 2, (height - frame.size.height) / 2 };
    valueLabel_->setFrame(frame);

    auto line = separator_->frame();
    line.origin = { 10, frame.maxY() + 10 };
    line.size.width = width - 20;
    separator_->setFrame(line);
}
