/*
 * A tappable text cell that handles raw touches itself. Touch down turns on a pressed look, and
 * lifting or cancelling turns it off. The tap callback runs only when the finger lifts inside the
 * cell, so sliding off before letting go abandons the tap.
 */
#include "ButtonGroupItem.h"

#include "kit/category/NSString+Conversion.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"
#include "shared/util/ViewUtil.h"

ButtonGroupItem::ButtonGroupItem(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::clear());

    label_ = ViewUtil::labelBlack(14);
    label_->setFrame(bounds());
    label_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    label_->setTextColor(ui::Color::black());
    label_->setHighlightedTextColor(NSStringConversion::toColor("#00d186"));
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setText("");
    addSubview(label_);

    separator_ = ViewUtil::lineGrayVertical(24);
    separator_->setBackgroundColor(NSStringConversion::toColor("#90BBBBBB"));
    auto line = separator_->frame();
    separator_->setFrame({ 0, 10, line.size.width, line.size.height });
    separator_->setHidden(true);
    addSubview(separator_);
}

std::shared_ptr<ButtonGroupItem> ButtonGroupItem::initWithFrame(const ui::Rect& frame)
{
    return std::make_shared<ButtonGroupItem>(frame);
}

std::string ButtonGroupItem::text() const
{
    return label_->text();
}

void ButtonGroupItem::setText(const std::string& text)
{
    label_->setText(text);
}

ui::Color ButtonGroupItem::textColor() const
{
    return label_->textColor();
}

void ButtonGroupItem::setTextColor(const ui::Color& color)
{
    label_->setTextColor(color);
}

void ButtonGroupItem::setTag(int tag)
{
    ui::View::setTag(tag);
    separator_->setHidden(tag < 1);
}

void ButtonGroupItem::setPressed(bool pressed)
{
    // Highlighting makes the label use its highlighted colour, so a colour set through
    // `setTextColor` returns on release.
    label_->setHighlighted(pressed);
    setBackgroundColor(pressed ? NSStringConversion::toColor("#603BC0B6") : ui::Color::clear());
}

void ButtonGroupItem::touchesBegan(const ui::TouchList&, const ui::Event&)
{
    setPressed(true);
}

void ButtonGroupItem::touchesEnded(const ui::TouchList& touches, const ui::Event& event)
{
    setPressed(false);
    // The empty check comes first because `front` on an empty list is undefined.
    bool inside = !touches.empty() && pointInside(touches.front()->locationIn(this), &event);
    if (inside && onTap_)
        onTap_();
}

void ButtonGroupItem::touchesCancelled(const ui::TouchList&, const ui::Event&)
{
    setPressed(false);
}
