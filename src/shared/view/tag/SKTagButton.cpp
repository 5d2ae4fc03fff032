/*
 * Builds a button from a tag's text and look, measures it, and switches its colours while it is
 * pressed. buttonWithTag is the way to get a usable button, since it stores the tag that
 * showPressed reads back. Layout code asks naturalSize for the space each tag needs.
 */
#include "SKTagButton.h"

#include "kit/category/NSString+Conversion.h"
#include "platform/ui/Label.h"

#include <cmath>

SKTagButton::SKTagButton()
    : ui::Button(ui::ButtonType::Custom)
{
}

std::shared_ptr<SKTagButton> SKTagButton::buttonWithTag(const SKTagPtr& tag)
{
    auto button = std::make_shared<SKTagButton>();
    button->skTag_ = tag;
    // A non-empty attributed text wins over the plain text, but only its first run supplies colour
    // and font, with the tag's own values as fallback.
    if (tag->attributedText && !tag->attributedText->empty()) {
        const auto& runs = tag->attributedText->runs;
        button->setTitle(tag->attributedText->string());
        button->setTitleColor(runs.front().color.value_or(tag->textColor));
        button->titleLabel().setFont(runs.front().font.value_or(ui::Font::systemFont(tag->fontSize)));
    } else {
        button->setTitle(tag->text);
        button->setTitleColor(tag->textColor);
        button->titleLabel().setFont(tag->font.value_or(ui::Font::systemFont(tag->fontSize)));
    }
    button->setBackgroundColor(tag->bgColor);
    button->setContentEdgeInsets(tag->padding);
    button->titleLabel().setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    if (tag->bgImg)
        button->setBackgroundImage(tag->bgImg);
    if (tag->borderColor)
        button->layer().borderColor = *tag->borderColor;
    if (tag->borderWidth != 0)
        button->layer().borderWidth = tag->borderWidth;
    button->setUserInteractionEnabled(tag->enable);
    button->layer().cornerRadius = tag->cornerRadius;
    button->setClipsToBounds(true);
    // Measured last, because the size depends on the title, font and insets set above.
    button->setFrame({ {}, button->naturalSize() });
    return button;
}

ui::Size SKTagButton::naturalSize() const
{
    auto size = sizeThatFits({ 1e6, 1e6 });
    return { std::ceil(size.width), std::ceil(size.height) };
}

// Needs a stored tag. Without a highlight colour, a press only greys the background and the title
// keeps its colour.
void SKTagButton::showPressed(bool pressed)
{
    setHighlighted(pressed);
    if (!pressed) {
        setBackgroundColor(skTag_->bgColor);
        setTitleColor(skTag_->textColor);
        return;
    }
    if (skTag_->bgColorHighlight) {
        setBackgroundColor(*skTag_->bgColorHighlight);
        setTitleColor(ui::Color::white());
    } else {
        setBackgroundColor(NSStringConversion::toColor("#dddddd"));
    }
}

void SKTagButton::touchesBegan(const ui::TouchList&, const ui::Event&)
{
    showPressed(true);
}

void SKTagButton::touchesEnded(const ui::TouchList&, const ui::Event&)
{
    showPressed(false);
}

// A cancelled touch gets no end event, so the pressed look has to be undone here as well.
void SKTagButton::touchesCancelled(const ui::TouchList&, const ui::Event&)
{
    showPressed(false);
}
