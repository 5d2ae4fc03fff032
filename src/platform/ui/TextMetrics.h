#pragma once

#include "Font.h"
#include "Geometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Widths and line heights of a font. The default is deterministic (every
// narrow character half an em, every wide one a full em) so layout tests do
// not depend on installed fonts; the Qt backend installs real measurement.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Advance width of `text` on one line, in points.
    virtual double width(const std::string& text, const Font& font) = 0;
    virtual double lineHeight(const Font& font) = 0;
    virtual double ascender(const Font& font) = 0;
    // The caret positions of `text` shaped as one line: `out[k]` is the
    // advance before UTF-16 unit k (`out` holds length + 1 entries). Wrapping
    // shapes a paragraph once and reads every candidate line's width off
    // these instead of shaping ever longer prefixes. The default adds the
    // widths of the characters one by one.
    virtual void caretPositions(std::u16string_view text, const Font& font, std::vector<double>& out);
};

// One wrapped line: its text (trailing spaces kept) and visible width.
struct TextLine {
    std::string text;
    double width = 0;
};

struct TextLayout {
    Size size; // width of the widest line, height of all lines
    int lineCount = 0; // lines laid out (after the limit)
    int totalLineCount = 0; // lines the text needs without a limit
    bool truncated = false; // the limit cut text off
    std::vector<TextLine> lines;
};

// Text measurement and line breaking (ICU's line rules: Chinese breaks
// between characters, no line starts with closing punctuation).
class TextMetrics {
public:
    // The size of `text` on one line ("\n" still starts a new line).
    static Size size(const std::string& text, const Font& font);
    // Wrapped at `maxWidth` (<= 0: no wrapping), at most `maxLines` (0: no limit).
    static TextLayout layout(const std::string& text, const Font& font, double maxWidth, int maxLines = 0);
    // The bounding size when wrapped at `maxWidth`, as text drawing reports it.
    static Size boundingSize(const std::string& text, const Font& font, double maxWidth, int maxLines = 0);
    // `text` cut to fit `width` with a trailing "…".
    static std::string truncateTail(const std::string& text, const Font& font, double width);
    static double width(const std::string& text, const Font& font);
    static double lineHeight(const Font& font);
    static double ascender(const Font& font);

    // The measurer of the current environment (deterministic by default).
    static TextMeasurer& measurer();
    static void setMeasurer(std::shared_ptr<TextMeasurer> measurer);
    static std::shared_ptr<TextMeasurer> deterministicMeasurer();
};

} // namespace ui
