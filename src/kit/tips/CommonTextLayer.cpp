#include "kit/tips/CommonTextLayer.h"

CommonTextLayer::CommonTextLayer()
{
    setFont(ui::Font::boldSystemFont(14));
    setTextColor(ui::Color::white());
    setShadowColor(ui::Color::black());
    setShadowOffset({ 0, 1 });
    setTextAlignment(ui::TextAlignment::Center);
    setNumberOfLines(0);
    setLineBreakMode(ui::LineBreakMode::WordWrap);
    setBackgroundColor(ui::Color::clear());
    setOpaque(false);
    setUserInteractionEnabled(false);
}

std::shared_ptr<CommonTextLayer> CommonTextLayer::create()
{
    return std::make_shared<CommonTextLayer>();
}

void CommonTextLayer::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    setText(caption_);
    setNeedsDisplay();
}
