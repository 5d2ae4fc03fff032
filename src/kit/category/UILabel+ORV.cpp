/*
 * Fits labels to their text by setting the line limit, measuring, then replacing only the frame's
 * size. The measuring follows the limit so that it applies to the new setting.
 */
#include "UILabel+ORV.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <limits>

namespace UILabelORV {

namespace {

// Stands for no limit in one direction; a quarter of the largest double leaves room for sums that
// would otherwise reach infinity.
constexpr double kUnbounded = std::numeric_limits<double>::max() / 4;

void resize(ui::Label& label, double width, double height)
{
    ui::Rect f = label.frame();
    f.size = { width, height };
    label.setFrame(f);
}

} // namespace

void autoFitHeight(ui::Label& label)
{
    label.setNumberOfLines(0);
    const double w = label.frame().width();
    resize(label, w, label.sizeThatFits({ w, kUnbounded }).height);
}

void autoFitHeightForSingleLine(ui::Label& label)
{
    label.setNumberOfLines(1);
    const double w = label.frame().width();
    resize(label, w, label.sizeThatFits({ w, kUnbounded }).height);
}

void autoFitWidthForSingleLine(ui::Label& label)
{
    label.setNumberOfLines(1);
    const double h = label.frame().height();
    resize(label, label.sizeThatFits({ kUnbounded, h }).width, h);
}

void autoFitMaxLine(ui::Label& label, int lines, double maxWidth)
{
    // A negative count becomes 0, which means no limit.
    label.setNumberOfLines(std::max(0, lines));
    ui::Size s = label.sizeThatFits({ maxWidth, kUnbounded });
    resize(label, std::min(s.width, maxWidth), s.height);
}

void autoFitSizeWithMaxWidth(ui::Label& label, double maxWidth, double padding)
{
    const double textWidth = ui::TextMetrics::size(label.text(), label.font()).width;
    // Text 50 wide with padding 10 asks for 70; a maxWidth of 60 cuts that to 60.
    resize(label, std::min(textWidth + 2 * padding, maxWidth), label.frame().height());
}

ui::Size sizeOfLabelWithText(const std::string& text, const ui::Font& font, ui::Size maxSize)
{
    // Wrapping depends on the width alone; the height is cut afterwards, so text too tall reports
    // maxSize.height.
    ui::Size s = ui::TextMetrics::boundingSize(text, font, maxSize.width);
    return { std::min(s.width, maxSize.width), std::min(s.height, maxSize.height) };
}

} // namespace UILabelORV
