#include "IconToggleButtonView.h"

#include "kit/category/NSString+Conversion.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr double kToggleIconSide = 14;
constexpr double kToggleTextGap = 8;
constexpr double kTogglePressedAlpha = 0.8;

} // namespace

IconToggleButtonView::IconToggleButtonView(Kind kind)
    : ui::View({ 0, 0, kind.startWidth, 25 })
    , kind_(kind)
{
    layer().cornerRadius = 2;
    setClipsToBounds(true);

    icon_ = ui::ImageView::create({ 0, 0, kToggleIconSide, kToggleIconSide });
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

std::string IconToggleButtonView::debugState() const
{
    std::string state = ui::View::debugState();
    if (highlighted_)
        state += " highlighted";
    if (!enabled_)
        state += " disabled";
    return state;
}

void IconToggleButtonView::setText(const std::string& text)
{
    text_ = text;
    label_->setText(text);
    placeContent();
}

void IconToggleButtonView::setImage(ui::ImagePtr image)
{
    image_ = std::move(image);
    applyLook();
}

void IconToggleButtonView::setHighlightedImage(ui::ImagePtr image)
{
    highlightedImage_ = std::move(image);
    applyLook();
}

void IconToggleButtonView::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    applyLook();
}

void IconToggleButtonView::setEnabled(bool enabled)
{
    enabled_ = enabled;
    setUserInteractionEnabled(enabled);
    applyLook();
}

void IconToggleButtonView::layoutSubviews()
{
    placeContent();
}

void IconToggleButtonView::placeContent()
{
    const double midY = bounds().size.height / 2;
    if (text_.empty()) {
        label_->setHidden(true);
        if (kind_.centreIconBothWays)
            icon_->setCenter(bounds().center());
        else
            icon_->setCenter({ bounds().size.width / 2, icon_->center().y });
        return;
    }
    label_->setHidden(false);
    label_->sizeToFit();
    // The icon keeps its place from the middle of the width the kind starts
    // with, so a row of buttons lines its icons up whatever the texts.
    icon_->setFrame({ kind_.startWidth / 2 - 10, midY - kToggleIconSide / 2, kToggleIconSide, kToggleIconSide });
    const ui::Size size = label_->frame().size;
    label_->setFrame({ icon_->frame().maxX() + kToggleTextGap, midY - size.height / 2, size.width, size.height });
}

void IconToggleButtonView::applyLook()
{
    if (highlighted_) {
        setBackgroundColor(ui::Color::white());
        label_->setTextColor(NSStringConversion::toColor("#00D186"));
        icon_->setImage(highlightedImage_);
    } else {
        label_->setTextColor(NSStringConversion::toColor("#7D7D7D"));
        icon_->setImage(image_);
    }
    if (kind_.lookRestoresButtonAlpha)
        setAlpha(1);
    else
        icon_->setAlpha(1);
}

void IconToggleButtonView::touchesBegan(const ui::TouchList& touches, const ui::Event& event)
{
    if (enabled_ && !highlighted_)
        setAlpha(kTogglePressedAlpha);
    ui::View::touchesBegan(touches, event);
}

void IconToggleButtonView::touchesEnded(const ui::TouchList& touches, const ui::Event& event)
{
    setAlpha(1);
    const bool inside = !touches.empty() && pointInside(touches.front()->locationIn(this), &event);
    if (inside && enabled_)
        tapped();
}

void IconToggleButtonView::touchesCancelled(const ui::TouchList& touches, const ui::Event& event)
{
    setAlpha(1);
    ui::View::touchesCancelled(touches, event);
}
