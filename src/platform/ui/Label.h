#pragma once

#include "AttributedText.h"
#include "Color.h"
#include "Font.h"
#include "View.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncatingHead, TruncatingTail, TruncatingMiddle };

// Read-only text: one line by default (`numberOfLines` 0 means no limit),
// truncated at the tail, optionally shrunk to fit down to a minimum scale.
// Takes no touches unless told to.
class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);
    static std::shared_ptr<Label> create(const Rect& frame = {});
    std::string className() const override { return "Label"; }
    std::string debugState() const override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // Runs of colour and size; also sets `text` to the joined runs.
    const AttributedText& attributedText() const { return attributed_; }
    void setAttributedText(AttributedText text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    const std::optional<Color>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<Color> color);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a);
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreak_; }
    void setLineBreakMode(LineBreakMode mode);
    bool adjustsFontSizeToFitWidth() const { return adjustsFont_; }
    void setAdjustsFontSizeToFitWidth(bool on);
    double minimumScaleFactor() const { return minimumScale_; }
    void setMinimumScaleFactor(double scale);
    const std::optional<Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> color);
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset);
    // The colour drawn now (the highlighted colour while highlighted).
    Color currentTextColor() const;

    // What is drawn in the current bounds: the font after shrinking, the lines
    // after wrapping and truncation, and the text rectangle (vertically centred).
    struct Rendering {
        Font font;
        std::vector<std::string> lines;
        std::vector<double> lineWidths;
        double lineHeight = 0;
        Rect textRect;
        bool truncated = false;
    };
    Rendering rendering() const;

    // Width limited by `size.width` for multi-line labels; one-line labels take their full width.
    Size sizeThatFits(Size size) const override;
    void draw(Painter& painter, const Rect& rect) override;

private:
    void changed();
    // Where the drawn text can put ink, known without laying it out (a line
    // cut to the width); none when the text may run anywhere past the bounds.
    std::optional<Rect> inkReach() const;

    std::string text_;
    AttributedText attributed_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    std::optional<Color> highlightedTextColor_;
    std::optional<Color> shadowColor_;
    Size shadowOffset_ { 0, -1 };
    bool highlighted_ = false;
    bool enabled_ = true;
    TextAlignment alignment_ = TextAlignment::Natural;
    int lines_ = 1;
    LineBreakMode lineBreak_ = LineBreakMode::TruncatingTail;
    bool adjustsFont_ = false;
    double minimumScale_ = 0;
};

} // namespace ui
