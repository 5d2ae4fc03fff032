/*
 * Measures, wraps, shrinks and draws read-only text. The setters store a value and ask for a
 * redraw, some of them for a new layout as well. rendering() works out the font, the lines and the
 * text rectangle from the current bounds on each call, and draw() paints that result, so the label
 * holds no laid-out text that could go stale. sizeThatFits() measures on its own path and does not
 * apply the shrinking.
 */
#include "Label.h"

#include "Painter.h"
#include "TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace ui {

Label::Label()
{
    setUserInteractionEnabled(false);
    setOpaque(false);
}

Label::Label(const Rect& frame)
    : Label()
{
    setFrame(frame);
}

std::shared_ptr<Label> Label::create(const Rect& frame)
{
    return std::make_shared<Label>(frame);
}

void Label::changed()
{
    setNeedsDisplay();
    setNeedsLayout();
}

void Label::setText(std::string text)
{
    text_ = std::move(text);
    // Old runs must go, or the label would still measure and draw them in place of the new text.
    attributed_ = {};
    changed();
}

void Label::setAttributedText(AttributedText text)
{
    attributed_ = std::move(text);
    // The plain text follows the runs because the empty check, the wrapping and the truncation all
    // read text_.
    text_ = attributed_.string();
    changed();
}

void Label::setFont(const Font& font)
{
    font_ = font;
    changed();
}

void Label::setTextColor(const Color& color)
{
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(std::optional<Color> color)
{
    highlightedTextColor_ = std::move(color);
    setNeedsDisplay();
}

void Label::setHighlighted(bool on)
{
    highlighted_ = on;
    setNeedsDisplay();
}

void Label::setEnabled(bool on)
{
    enabled_ = on;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment a)
{
    alignment_ = a;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    // A negative count becomes 0, which means no limit.
    lines_ = std::max(0, lines);
    changed();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    lineBreak_ = mode;
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool on)
{
    adjustsFont_ = on;
    changed();
}

void Label::setMinimumScaleFactor(double scale)
{
    minimumScale_ = std::clamp(scale, 0.0, 1.0);
    changed();
}

void Label::setShadowColor(std::optional<Color> color)
{
    shadowColor_ = std::move(color);
    setNeedsDisplay();
}

void Label::setShadowOffset(Size offset)
{
    shadowOffset_ = offset;
    changed();
}

Color Label::currentTextColor() const
{
    // Highlighting is tested before the disabled state, so a label that is both takes the
    // highlighted colour undimmed.
    if (highlighted_ && highlightedTextColor_)
        return *highlightedTextColor_;
    if (!enabled_)
        return textColor_.withAlpha(textColor_.alpha() * 0.45);
    return textColor_;
}

namespace {

// The font of the largest run, which sets the line height of mixed text.
Font tallestFont(const Font& base, const AttributedText& text)
{
    // Starts from the label's own font, so smaller runs never lower the line height, and a run
    // without a font counts as the base font.
    Font f = base;
    for (auto& r : text.runs) {
        if (r.font && r.font->pointSize() > f.pointSize())
            f = *r.font;
    }
    return f;
}

} // namespace

std::string Label::debugState() const
{
    std::string s = View::debugState();
    s += std::string(s.empty() ? "" : " ") + "text=\"" + text_ + "\"";
    if (lines_ != 1)
        s += " lines=" + std::to_string(lines_);
    if (highlighted_)
        s += " highlighted";
    return s;
}

Size Label::sizeThatFits(Size size) const
{
    if (text_.empty())
        return { 0, 0 };
    Font f = tallestFont(font_, attributed_);
    // A width of 0 stands for no limit here: one-line labels, and callers that give no width, are
    // measured at full length.
    double maxWidth = lines_ == 1 ? 0 : (size.width > 0 ? size.width : 0);
    if (!attributed_.empty() && text_.find('\n') == std::string::npos) {
        // One line of runs: each run measured in its own font.
        double w = 0;
        for (auto& run : attributed_.runs)
            w += TextMetrics::width(run.text, run.font.value_or(font_));
        // Runs too wide for the limit fall through to the wrapping below, which measures the whole
        // text in the tallest font.
        if (maxWidth <= 0 || w <= maxWidth)
            return { std::ceil(w), std::ceil(TextMetrics::lineHeight(f)) };
    }
    TextLayout layout = TextMetrics::layout(text_, f, maxWidth, lines_);
    double w = std::ceil(layout.size.width);
    if (maxWidth > 0)
        w = std::min(w, std::ceil(maxWidth));
    return { w, std::ceil(layout.size.height) };
}

Label::Rendering Label::rendering() const
{
    Rendering r;
    Rect b = bounds();
    r.font = tallestFont(font_, attributed_);
    // Empty text has no lines to draw, but callers still get a line height and a flat rectangle at
    // the middle of the bounds.
    if (text_.empty()) {
        r.textRect = { b.x(), b.midY(), b.width(), 0 };
        r.lineHeight = TextMetrics::lineHeight(r.font);
        return r;
    }
    const double width = b.width();
    if (adjustsFont_ && lines_ == 1 && width > 0) {
        // Shrink until the line fits, stopping at the minimum scale.
        double full = TextMetrics::width(text_, r.font);
        if (full > width) {
            // With no minimum scale set, the text may shrink to half its size.
            double minSize = r.font.pointSize() * (minimumScale_ > 0 ? minimumScale_ : 0.5);
            // The first guess scales by the width ratio, rounded down to half a point: 17 point
            // text 200 wide in a width of 150 gives 12.75, so 12.5.
            double size = std::max(minSize, std::floor(r.font.pointSize() * width / full * 2) / 2);
            // Text width need not shrink in exact step with the font size, so the guess is
            // measured and lowered by half points until it fits or reaches the minimum.
            while (size > minSize && TextMetrics::width(text_, r.font.withSize(size)) > width)
                size = std::max(minSize, size - 0.5);
            r.font = r.font.withSize(size);
        }
    }
    r.lineHeight = TextMetrics::lineHeight(r.font);
    // Lines that fit the height when the count is unlimited.
    int maxLines = lines_;
    // The extra half point forgives rounding in the height: 39.6 holds two lines of 20, since 40.1
    // / 20 rounds down to 2. At least one line is kept however low the label is.
    if (maxLines == 0 && r.lineHeight > 0)
        maxLines = std::max(1, int(std::floor((b.height() + 0.5) / r.lineHeight)));
    TextLayout layout = TextMetrics::layout(text_, r.font, lines_ == 1 ? 0 : width, maxLines);
    for (auto& l : layout.lines) {
        r.lines.push_back(l.text);
        r.lineWidths.push_back(l.width);
    }
    bool truncates = lineBreak_ == LineBreakMode::TruncatingTail || lineBreak_ == LineBreakMode::TruncatingHead
        || lineBreak_ == LineBreakMode::TruncatingMiddle;
    if (!r.lines.empty() && truncates) {
        std::string& last = r.lines.back();
        // A single line is laid out without a width limit, so its width has to be compared here
        // even when the layout cut nothing.
        bool cut = layout.truncated || r.lineWidths.back() > width;
        if (cut && width > 0) {
            std::string candidate = last;
            if (layout.truncated) {
                // The rest of the text joins the last line before cutting.
                std::size_t shown = 0;
                for (std::size_t i = 0; i + 1 < r.lines.size(); ++i)
                    shown += r.lines[i].size();
                candidate = text_.substr(std::min(shown, text_.size()));
                std::replace(candidate.begin(), candidate.end(), '\n', ' ');
            }
            last = TextMetrics::truncateTail(candidate, r.font, width);
            // Measured again because draw() aligns the line by this width, and the old one belongs
            // to the uncut text.
            r.lineWidths.back() = TextMetrics::width(last, r.font);
            r.truncated = true;
        }
    }
    // Lines higher than the bounds spill evenly over both edges: three lines of 20 in a height of
    // 50 start 5 above the top.
    double h = r.lineHeight * double(r.lines.size());
    r.textRect = { b.x(), b.y() + (b.height() - h) / 2, width, h };
    return r;
}

std::optional<Rect> Label::inkReach() const
{
    const bool truncates = lineBreak_ == LineBreakMode::TruncatingHead || lineBreak_ == LineBreakMode::TruncatingTail
        || lineBreak_ == LineBreakMode::TruncatingMiddle;
    // Wrapped, clipped and attributed text gets no estimate, and draw() then lays it out without
    // this shortcut.
    if (lines_ != 1 || !truncates || !attributed_.empty())
        return std::nullopt;
    // One line cut to the width, centred on the height: past the bounds by
    // an ellipsis at most, plus its glyphs' overhang and the shadow.
    const Rect b = bounds();
    const double em = std::max(font_.pointSize(), 1.0);
    const double dx = 3 * em + std::abs(shadowOffset_.width);
    const double dy = 3 * em + std::abs(shadowOffset_.height);
    // At 17 points with the default shadow offset of (0, -1), the reach is 51 past each side and
    // 52 above and below the middle.
    return Rect { b.x() - dx, b.midY() - dy, b.width() + 2 * dx, 2 * dy };
}

void Label::draw(Painter& painter, const Rect&)
{
    // A line out of reach of what is being painted is not laid out at all.
    if (auto visible = painter.clipBounds(); visible) {
        if (auto reach = inkReach(); reach && !visible->intersects(*reach))
            return;
    }
    Rendering r = rendering();
    Color color = currentTextColor();
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        double w = r.lineWidths[i];
        double x = r.textRect.x();
        if (alignment_ == TextAlignment::Center)
            x += (r.textRect.width() - w) / 2;
        else if (alignment_ == TextAlignment::Right)
            x += r.textRect.width() - w;
        Rect lineRect(x, r.textRect.y() + r.lineHeight * double(i), std::max(w, 1.0) + 1, r.lineHeight);
        if (shadowColor_)
            painter.drawText(
                r.lines[i], lineRect.offsetBy(shadowOffset_.width, shadowOffset_.height), r.font, *shadowColor_);
        // Runs are painted only when the text came out as one line. With more lines, each is drawn
        // in the single font and colour.
        if (attributed_.empty() || r.lines.size() != 1)
            painter.drawText(r.lines[i], lineRect, r.font, color);
        else
            painter.drawRuns(attributed_, lineRect, r.font, color);
    }
}

} // namespace ui
