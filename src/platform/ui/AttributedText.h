#pragma once

#include "Color.h"
#include "Font.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

// One stretch of text with its own colour and font (unset: the label's).
struct TextRun {
    std::string text;
    std::optional<Color> color;
    std::optional<Font> font;
};

// Text in runs of colour and size, as labels show it.
struct AttributedText {
    std::vector<TextRun> runs;

    AttributedText& append(std::string text, std::optional<Color> color = {}, std::optional<Font> font = {})
    {
        runs.push_back({ std::move(text), std::move(color), std::move(font) });
        return *this;
    }
    std::string string() const
    {
        std::string s;
        for (auto& r : runs)
            s += r.text;
        return s;
    }
    bool empty() const { return runs.empty(); }
    friend bool operator==(const TextRun& a, const TextRun& b)
    {
        return a.text == b.text && a.color == b.color && a.font == b.font;
    }
};

} // namespace ui
