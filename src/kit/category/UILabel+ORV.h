#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <string>

namespace ui {
class Label;
}

// Sizing a label to its text; the origin never moves.
namespace UILabelORV {

// Unlimited lines; keeps the width, takes the fitted height.
void autoFitHeight(ui::Label& label);
// One line; keeps the width, takes the fitted height.
void autoFitHeightForSingleLine(ui::Label& label);
// One line; keeps the height, takes the fitted width.
void autoFitWidthForSingleLine(ui::Label& label);
// At most `lines` lines (0: no limit); the fitted height and the fitted width capped at `maxWidth`.
void autoFitMaxLine(ui::Label& label, int lines, double maxWidth);
// width = the text's one-line width plus twice `padding`, capped at `maxWidth`; height unchanged.
void autoFitSizeWithMaxWidth(ui::Label& label, double maxWidth, double padding = 0);
// The size `text` takes in `font`, word-wrapped inside `maxSize`.
ui::Size sizeOfLabelWithText(const std::string& text, const ui::Font& font, ui::Size maxSize);

} // namespace UILabelORV
