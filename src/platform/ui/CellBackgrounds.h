#pragma once

#include "Geometry.h"

#include <memory>

namespace ui {

class View;

// The background and selected-background views a table or collection cell
// keeps at its back, behind its content.
class CellBackgrounds {
public:
    const std::shared_ptr<View>& background() const { return background_; }
    const std::shared_ptr<View>& selectedBackground() const { return selectedBackground_; }

    // Puts `view` at the very back of `cell`, in place of the one before.
    void setBackground(View& cell, std::shared_ptr<View> view);
    // Puts `view` just above the background, in place of the one before.
    void setSelectedBackground(View& cell, std::shared_ptr<View> view);
    // The selected background shows only while the cell is selected or highlighted.
    void showSelected(bool shown);
    // Both fill the cell.
    void layout(const Rect& cellBounds);

private:
    std::shared_ptr<View> background_;
    std::shared_ptr<View> selectedBackground_;
};

} // namespace ui
