/*
 * Stacks an accessory view over an input view in a panel as wide as the screen. setContent() swaps
 * the two views and records their heights, contentHeight() adds those up, and layoutSubviews()
 * places the views from the same records. A view whose own height changes later keeps its recorded
 * height until setContent() runs again.
 */
#include "KeyboardPanel.h"

#include "Screen.h"

namespace ui {

KeyboardPanel::KeyboardPanel()
    : View(Rect { 0, Screen::kHeight, Screen::kWidth, 0 })
{
    setBackgroundColor(Color::rgb(209, 212, 217));
    hairline_ = View::create({ 0, 0, Screen::kWidth, 0.5 });
    hairline_->setBackgroundColor(Color::rgb(178, 180, 185));
    hairline_->setUserInteractionEnabled(false);
    addSubview(hairline_);
}

void KeyboardPanel::setContent(std::shared_ptr<View> accessory, std::shared_ptr<View> input)
{
    // An old view that has since moved to another parent is left there, and one passed in again is
    // not removed first.
    if (accessory_ && accessory_ != accessory && accessory_->superview() == this)
        accessory_->removeFromSuperview();
    if (input_ && input_ != input && input_->superview() == this)
        input_->removeFromSuperview();
    accessory_ = std::move(accessory);
    input_ = std::move(input);
    // An input view made for the phone's keyboard says how high it is; one
    // made without a frame gets the keyboard's height.
    accessoryHeight_ = accessory_ ? accessory_->frame().height() : 0;
    inputHeight_ = input_ ? input_->frame().height() : 0;
    if (input_ && inputHeight_ <= 0)
        inputHeight_ = Screen::kKeyboardHeight;
    if (accessory_)
        addSubview(accessory_);
    if (input_)
        addSubview(input_);
    // The content was added after the hairline, so without this step it would cover the line.
    bringSubviewToFront(hairline_.get());
    setNeedsLayout();
    setNeedsDisplay();
}

double KeyboardPanel::contentHeight() const
{
    return accessoryHeight_ + inputHeight_;
}

void KeyboardPanel::layoutSubviews()
{
    const double width = bounds().width();
    if (accessory_)
        accessory_->setFrame({ 0, 0, width, accessoryHeight_ });
    if (input_)
        input_->setFrame({ 0, accessoryHeight_, width, inputHeight_ });
    hairline_->setFrame({ 0, 0, width, 0.5 });
}

} // namespace ui
