#include "UIPlaceHolderTextView.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/category/UILabel+ORV.h"

#include "platform/os/Environment.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kLabelFontSize = 17;

} // namespace

UIPlaceHolderTextView::UIPlaceHolderTextView(const ui::Rect& frame)
    : ui::TextView(frame)
{
    placeHolderLabel_ = ui::Label::create({ 8, 8, bounds().width() - 16, 0 });
    placeHolderLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    placeHolderLabel_->setNumberOfLines(0);
    placeHolderLabel_->setBackgroundColor(ui::Color::clear());
    placeHolderLabel_->setTextColor(UIColorORV::fromString(std::string("CCCCCC")).value_or(ui::Color::lightGray()));
    placeHolderLabel_->setAlpha(0);
    addSubview(placeHolderLabel_);
    placeHolderLabel_->setCenter(bounds().center());
    placeholder_.clear();
    // Any text view's change is enough: the label follows this view's own text.
    textObserver_ = os::Environment::current().notificationCenter().addObserver(ui::kTextViewTextDidChangeNotification,
        nullptr, [this](const os::Notification& n) { textChangedForPlaceholder(n); });
}

std::shared_ptr<UIPlaceHolderTextView> UIPlaceHolderTextView::initWithFrame(const ui::Rect& frame)
{
    return std::make_shared<UIPlaceHolderTextView>(frame);
}

void UIPlaceHolderTextView::setPlaceholder(std::string placeholder)
{
    // The label takes the text at the next layout.
    placeholder_ = std::move(placeholder);
}

void UIPlaceHolderTextView::setText(std::string text)
{
    ui::TextView::setText(std::move(text));
    placeHolderLabel_->setAlpha(this->text().empty() ? 1 : 0);
}

void UIPlaceHolderTextView::updatePlaceholderAlpha()
{
    placeHolderLabel_->setAlpha(text().empty() && !placeholder_.empty() ? 1 : 0);
}

void UIPlaceHolderTextView::textChangedForPlaceholder(const os::Notification&)
{
    if (placeholder_.empty())
        return;
    updatePlaceholderAlpha();
}

void UIPlaceHolderTextView::layoutSubviews()
{
    ui::TextView::layoutSubviews();
    if (!placeholder_.empty()) {
        auto& label = *placeHolderLabel_;
        label.setText(placeholder_);
        label.setFont(font().pointSize() > 0 ? font() : ui::Font::systemFont(kLabelFontSize));
        label.setFrame({ 8, 8, bounds().width() - 16, bounds().height() - 8 });
        UILabelORV::autoFitHeight(label);
        sendSubviewToBack(&label);
    }
    updatePlaceholderAlpha();
}
