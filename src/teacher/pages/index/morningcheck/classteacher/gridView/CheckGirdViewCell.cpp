#include "CheckGirdViewCell.h"

#include "kit/category/UIColor+ORV.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

ui::Size CheckGirdViewCell::sizeForCell()
{
    const double width = ui::Screen::kWidth;
    const double side = (width - width * 2 / 7 - 80) / 3;
    return { side, side };
}

std::string CheckGirdViewCell::colourOf(const std::string& title)
{
    if (title == "劝回")
        return "#2baaf9";
    if (title == "给药")
        return "#ffd160";
    if (title == "未到")
        return "#8960ff";
    if (title == "观察")
        return "#12cbbc";
    if (title == "请假")
        return "#2b74f9";
    return "#ff709c";
}

CheckGirdViewCell::CheckGirdViewCell()
{
    const ui::Size size = sizeForCell();
    contentView().setFrame({ 0, 0, size.width, size.height });
    button_ = ui::Button::create(ui::ButtonType::Custom, { 0, 0, size.width, size.height });
    button_->layer().cornerRadius = 10;
    button_->setShowsTouchWhenHighlighted(true);
    // The picker's tap comes from the grid, through the whole cell.
    button_->setUserInteractionEnabled(false);
    label_ = ui::Label::create({ 0, 0, size.width, size.height });
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setTextColor(ui::Color::white());
    label_->setFont(ui::Font::named("Helvetica-Bold", 18));
    button_->addSubview(label_);
    contentView().addSubview(button_);
}

void CheckGirdViewCell::bindTitle(const std::string& title)
{
    label_->setText(title);
    button_->setBackgroundColor(*UIColorORV::fromString(colourOf(title)));
}
