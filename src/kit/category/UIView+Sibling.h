#pragma once

namespace ui {
class View;
}

// Placing a view beside another one (in the same parent). A null other view changes nothing.
namespace UIViewSibling {

// y = other's bottom + margin.
void bottomOfView(ui::View& view, const ui::View* other, double margin = 0);
// x = other's x - own width - margin; with `sameVertical`, y and height become the other's.
void leftOfView(ui::View& view, const ui::View* other, double margin = 0, bool sameVertical = false);
// x = other's right + margin; with `sameVertical`, y and height become the other's.
void rightOfView(ui::View& view, const ui::View* other, double margin = 0, bool sameVertical = false);
// y = other's y + (other's height - own height) / 2.
void sameHorizontalMidLineOfView(ui::View& view, const ui::View& other);

} // namespace UIViewSibling
