#include "kit/view/UILoadingView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace {

constexpr double kMinWidth = 50;
constexpr double kMinHeight = 20;
constexpr double kSpinner = 20;
constexpr double kTextLeft = 26;
// The phone's system font size.
constexpr double kSystemFontSize = 17;

} // namespace

UILoadingView::UILoadingView(const ui::Rect& frame)
    : activityView_(std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray))
    , label_(ui::Label::create())
{
    activityView_->setBackgroundColor(ui::Color::clear());
    activityView_->startAnimating();
    label_->setBackgroundColor(ui::Color::clear());
    label_->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    label_->setNumberOfLines(0);
    label_->setFont(ui::Font::systemFont(kSystemFontSize));
    addSubview(label_);
    addSubview(activityView_);
    setHidden(true);
    setFrame(frame);
    setBackgroundColor(ui::Color::clear());
}

std::shared_ptr<UILoadingView> UILoadingView::create(const ui::Rect& frame)
{
    return std::make_shared<UILoadingView>(frame);
}

UILoadingView::~UILoadingView()
{
    activityView_->stopAnimating();
}

void UILoadingView::setText(const std::optional<std::string>& text)
{
    text_ = text.value_or("");
    label_->setText(text_);
    setHidden(false);
    autoResizing();
}

std::string UILoadingView::getText() const
{
    return label_->text();
}

void UILoadingView::setTextColor(const std::optional<ui::Color>& color)
{
    ui::Color c = color.value_or(ui::Color::black());
    if (c == textColor_)
        return;
    textColor_ = c;
    label_->setTextColor(c);
}

ui::Color UILoadingView::getTextColor() const
{
    return label_->textColor();
}

void UILoadingView::setActivityStyle(std::int64_t style)
{
    activityStyle_ = style;
    activityView_->setStyle(static_cast<ui::ActivityIndicatorViewStyle>(style));
}

std::int64_t UILoadingView::getActivityStyle() const
{
    return static_cast<std::int64_t>(activityView_->style());
}

void UILoadingView::setHiddenActivity(bool hidden)
{
    hiddenActivity_ = hidden;
    autoResizing();
}

void UILoadingView::setCenterAlign(bool center)
{
    if (center == centerAlign_)
        return;
    centerAlign_ = center;
    autoResizing();
}

void UILoadingView::setFrame(const ui::Rect& frame)
{
    ui::View::setFrame(
        { frame.x(), frame.y(), std::max(kMinWidth, frame.width()), std::max(kMinHeight, frame.height()) });
    autoResizing();
}

void UILoadingView::layoutSubviews()
{
    autoResizing();
}

void UILoadingView::autoResizing()
{
    double w = bounds().width();
    double h = bounds().height();
    label_->setTextAlignment(centerAlign_ ? ui::TextAlignment::Center : ui::TextAlignment::Left);
    if (hiddenActivity_) {
        activityView_->stopAnimating();
        activityView_->setHidden(true);
        label_->setFrame({ 5, 5, w - 10, h - 10 });
        return;
    }
    activityView_->setHidden(false);
    if (!activityView_->isAnimating())
        activityView_->startAnimating();
    double top = (h - kSpinner) * 0.5;
    if (!centerAlign_) {
        activityView_->setFrame({ 3, top, kSpinner, kSpinner });
        label_->setFrame({ kTextLeft, 0, w - kTextLeft, h });
        return;
    }
    const std::string& shown = label_->text();
    if (shown.empty()) {
        activityView_->setFrame({ (w - kSpinner) * 0.5, top, kSpinner, kSpinner });
        return;
    }
    double g = ui::TextMetrics::size(shown, label_->font()).width;
    double left = g > w - kTextLeft ? 3 : ((w - kSpinner) - 3 - g) * 0.5;
    activityView_->setFrame({ left, top, kSpinner, kSpinner });
    label_->setFrame({ kTextLeft, 0, w - kTextLeft, h });
}
