#include "RecipeButtonView.h"

#include "RecipeButtonViewDelegate.h"

#include "kit/category/NSString+Conversion.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"

namespace {

constexpr double kIconSide = 14;
constexpr double kTextGap = 8;
constexpr double kPressedAlpha = 0.8;

} // namespace

RecipeButtonView::RecipeButtonView()
    : ui::View({ 0, 0, ui::Screen::kWidth / 3, 25 })
{
    layer().cornerRadius = 2;
    setClipsToBounds(true);

    icon_ = ui::ImageView::create({ 0, 0, kIconSide, kIconSide });
    icon_->setUserInteractionEnabled(false);
    icon_->setCenter(bounds().center());
    addSubview(icon_);

    label_ = ui::Label::create();
    label_->setFont(ui::Font::systemFont(12));
    label_->setTextColor(NSStringConversion::toColor("#7D7D7D"));
    label_->setBackgroundColor(ui::Color::clear());
    label_->setUserInteractionEnabled(false);
    label_->setHidden(true);
    addSubview(label_);
}

std::shared_ptr<RecipeButtonView> RecipeButtonView::create()
{
    return std::make_shared<RecipeButtonView>();
}

std::string RecipeButtonView::debugState() const
{
    std::string state = ui::View::debugState();
    if (highlighted_)
        state += " highlighted";
    if (!enabled_)
        state += " disabled";
    return state;
}

void RecipeButtonView::setText(const std::string& text)
{
    text_ = text;
    label_->setText(text);
    placeContent();
}

void RecipeButtonView::layoutSubviews()
{
    placeContent();
}

void RecipeButtonView::placeContent()
{
    double midY = bounds().size.height / 2;
    if (text_.empty()) {
        label_->setHidden(true);
        icon_->setCenter(bounds().center());
        return;
    }
    label_->setHidden(false);
    label_->sizeToFit();
    icon_->setFrame({ ui::Screen::kWidth / 6 - 10, midY - kIconSide / 2, kIconSide, kIconSide });
    auto size = label_->frame().size;
    label_->setFrame({ icon_->frame().maxX() + kTextGap, midY - size.height / 2, size.width, size.height });
}

void RecipeButtonView::setImage(ui::ImagePtr image)
{
    image_ = std::move(image);
    applyLook();
}

void RecipeButtonView::setHighlightedImage(ui::ImagePtr image)
{
    highlightedImage_ = std::move(image);
    applyLook();
}

void RecipeButtonView::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    applyLook();
}

void RecipeButtonView::setEnabled(bool enabled)
{
    enabled_ = enabled;
    setUserInteractionEnabled(enabled);
    applyLook();
}

void RecipeButtonView::applyLook()
{
    if (highlighted_) {
        setBackgroundColor(ui::Color::white());
        label_->setTextColor(NSStringConversion::toColor("#00D186"));
        icon_->setImage(highlightedImage_);
    } else {
        label_->setTextColor(NSStringConversion::toColor("#7D7D7D"));
        icon_->setImage(image_);
    }
    icon_->setAlpha(1);
}

void RecipeButtonView::touchesBegan(const ui::TouchList& touches, const ui::Event& event)
{
    if (enabled_ && !highlighted_)
        setAlpha(kPressedAlpha);
    ui::View::touchesBegan(touches, event);
}

void RecipeButtonView::touchesEnded(const ui::TouchList& touches, const ui::Event& event)
{
    setAlpha(1);
    bool inside = !touches.empty() && pointInside(touches.front()->locationIn(this), &event);
    if (inside && enabled_) {
        if (auto d = delegate())
            d->toTapRecipeButtonView(*this);
    }
}

void RecipeButtonView::touchesCancelled(const ui::TouchList& touches, const ui::Event& event)
{
    setAlpha(1);
    ui::View::touchesCancelled(touches, event);
}
