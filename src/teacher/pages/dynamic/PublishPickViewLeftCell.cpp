#include "PublishPickViewLeftCell.h"

#include "kit/data/model/DataItem.h"
#include "shared/image/ImageBtn.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kPickBoxLeft = 10;
constexpr double kPickLabelGap = 5;
constexpr double kPickFontSize = 12;

} // namespace

void PublishPickViewLeftCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    checkBox_ = ui::ImageView::create({ kPickBoxLeft, (kHeight - kBoxSide) / 2, kBoxSide, kBoxSide });
    contentView().addSubview(checkBox_);
    const double lineHeight = ui::Font::systemFont(kPickFontSize).lineHeight();
    valueLabel_
        = ui::Label::create({ checkBox_->frame().maxX() + kPickLabelGap, (kHeight - lineHeight) / 2, 0, lineHeight });
    valueLabel_->setFont(ui::Font::systemFont(kPickFontSize));
    valueLabel_->setNumberOfLines(1);
    contentView().addSubview(valueLabel_);
}

void PublishPickViewLeftCell::bindCellData()
{
    DataTableCell::bindCellData();
    const DataItemPtr& item = detail();
    const bool checked = item && item->getBool("checked");
    checkBox_->setImage(checked ? ImageBtn::icon_check_box_select() : ImageBtn::icon_check_box_normal());
    auto frame = valueLabel_->frame();
    frame.size.width = listWidth() - kBoxSide - 15;
    valueLabel_->setFrame(frame);
    valueLabel_->setText(item ? item->getString("value") : std::string());
    const bool focused = item && item->getBool("focused");
    valueLabel_->setTextColor(ui::Color::hex(focused ? 0x00D186 : 0x333333));
}
