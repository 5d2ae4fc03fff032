#include "SquareButtonView.h"

#include "SquareButtonViewDelegate.h"

#include "kit/category/NSString+Conversion.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr double kSquareIconSide = 14;
constexpr double kSquareTextGap = 8;
constexpr double kSquarePressedAlpha = 0.8;

} // namespace

SquareButtonView::SquareButtonView()
    : ui::View({ 0, 0, ui::Screen::kWidth * 0.5, 25 })
{
    layer().cornerRadius = 2;
    setClipsToBounds(true);

    icon_ = ui::ImageView::create({ 0, 0, kSquareIconSide, kSquareIconSide });
    icon_->setUserInteractionEnabled(false);
    icon_->setCenter(bounds().center());
    addSubview(icon_);

    label_ = ViewUtil::labelBlack(12);
    label_->setTextColor(NSStringConversion::toColor("#7D7D7D"));
    label_->setText("");
    label_->setUserInteractionEnabled(false);
    label_->setHidden(true);
    addSubview(label_);
    applyLook();
}

std::shared_ptr<SquareButtonView> SquareButtonView::create()
{
    return std::make_shared<SquareButtonView>();
}

std::string SquareButtonView::debugState() const
{
    std::string state = ui::View::debugState();
    if (highlighted_)
        state += " highlighted";
    if (!enabled_)
        state += " disabled";
    return state;
}

void SquareButtonView::setText(const std::string& text)
{
    text_ = text;
    label_->setText(text);
    placeContent();
}

void SquareButtonView::setImage(ui::ImagePtr image)
{
    image_ = std::move(image);
    applyLook();
}

void SquareButtonView::setHighlightedImage(ui::ImagePtr image)
{
    highlightedImage_ = std::move(image);
    applyLook();
}

void SquareButtonView::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    applyLook();
}

void SquareButtonView::setEnabled(bool enabled)
{
    enabled_ = enabled;
    setUserInteractionEnabled(enabled);
    applyLook();
}

void SquareButtonView::layoutSubviews()
{
    placeContent();
}

void SquareButtonView::placeContent()
{
    const double midY = bounds().size.height / 2;
    if (text_.empty()) {
        label_->setHidden(true);
        icon_->setCenter({ bounds().size.width / 2, icon_->center().y });
        return;
    }
    label_->setHidden(false);
    label_->sizeToFit();
    icon_->setFrame({ ui::Screen::kWidth * 0.25 - 10, midY - kSquareIconSide / 2, kSquareIconSide, kSquareIconSide });
    const ui::Size size = label_->frame().size;
    label_->setFrame({ icon_->frame().maxX() + kSquareTextGap, midY - size.height / 2, size.width, size.height });
}

void SquareButtonView::applyLook()
{
    if (highlighted_) {
        setBackgroundColor(ui::Color::white());
        label_->setTextColor(NSStringConversion::toColor("#00D186"));
        icon_->setImage(highlightedImage_);
    } else {
        label_->setTextColor(NSStringConversion::toColor("#7D7D7D"));
        icon_->setImage(image_);
    }
    setAlpha(1);
}

void SquareButtonView::touchesBegan(const ui::TouchList& touches, const ui::Event& event)
{
    if (enabled_ && !highlighted_)
        setAlpha(kSquarePressedAlpha);
    ui::View::touchesBegan(touches, event);
}

void SquareButtonView::touchesEnded(const ui::TouchList& touches, const ui::Event& event)
{
    setAlpha(1);
    const bool inside = !touches.empty() && pointInside(touches.front()->locationIn(this), &event);
    if (inside && enabled_) {
        if (auto listener = delegate())
            listener->onTapSquareButtonView(*this);
    }
}

void SquareButtonView::touchesCancelled(const ui::TouchList& touches, const ui::Event& event)
{
    setAlpha(1);
    ui::View::touchesCancelled(touches, event);
}
