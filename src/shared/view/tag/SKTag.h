#pragma once

#include "platform/ui/AttributedText.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <memory>
#include <optional>
#include <string>

// The model of one tag: its text and its look.
class SKTag {
public:
    explicit SKTag(std::string text);
    static std::shared_ptr<SKTag> tagWithText(const std::string& text) { return std::make_shared<SKTag>(text); }

    bool enable = true;
    std::string text;
    std::optional<ui::AttributedText> attributedText;
    ui::Color textColor = ui::Color::black();
    ui::Color bgColor = ui::Color::white();
    // When set, the background while pressed, and the title turns white.
    std::optional<ui::Color> bgColorHighlight;
    ui::ImagePtr bgImg;
    double cornerRadius = 0;
    std::optional<ui::Color> borderColor;
    double borderWidth = 0;
    std::optional<ui::Font> font;
    double fontSize = 15;
    ui::EdgeInsets padding;
};

using SKTagPtr = std::shared_ptr<SKTag>;
