#pragma once

#include "platform/ui/View.h"

#include <string>
#include <vector>

namespace ui::testing {

// The least contrast a text may have against what lies behind it: the
// threshold for large text, which every text here is held to.
inline constexpr double kMinimumTextContrast = 3.0;

// Texts under `root` that are hard to read: drawn in a colour whose contrast
// ratio against the pixels behind their glyphs (the picture drawn without
// any text) is under `minimum`. One line each, naming the text, the view
// that draws it, both colours and the ratio. A text field's placeholder and
// the titles of switched-off controls are left out (they are meant to look
// faint); so are texts clipped away or mostly painted over by another view,
// and a text's shadow (the same text drawn just before it, a point or two off).
std::vector<std::string> textsHardToRead(View& root, double minimum = kMinimumTextContrast);

// The contrast ratio of two opaque colours, 1 (same) to 21 (black on white).
double contrastRatio(const Color& a, const Color& b);

// The colours of a line of `textsHardToRead`: "#FFFFFF on #00D186".
std::string colourPair(const std::string& line);
// Pairs of the product's own palette that are under the threshold and drawn
// so on purpose (white on the theme green, grey captions on white ...), one a
// line in tests/golden/legibility_palette.txt; a text in any other pair under
// the threshold is a fault. `addPalettePair` records one there (when goldens
// are being rewritten).
bool isPalettePair(const std::string& pair);
void addPalettePair(const std::string& line);

} // namespace ui::testing
