/*
 * Swaps the two views held behind a cell's content and keeps them stacked, the background at index
 * 0 and the selected one right above it, both stretched to the cell's bounds.
 */
#include "CellBackgrounds.h"

#include "View.h"

namespace ui {

namespace {

void replace(View& cell, std::shared_ptr<View>& slot, std::shared_ptr<View> view, std::size_t index)
{
    if (slot)
        slot->removeFromSuperview();
    slot = std::move(view);
    if (slot)
        cell.insertSubview(slot, index);
    cell.setNeedsLayout();
}

} // namespace

void CellBackgrounds::setBackground(View& cell, std::shared_ptr<View> view)
{
    replace(cell, background_, std::move(view), 0);
}

void CellBackgrounds::setSelectedBackground(View& cell, std::shared_ptr<View> view)
{
    // With a background in place the index is 1, without one it is 0, so no gap is left below.
    replace(cell, selectedBackground_, std::move(view), background_ ? 1 : 0);
}

void CellBackgrounds::showSelected(bool shown)
{
    if (selectedBackground_)
        selectedBackground_->setHidden(!shown);
}

void CellBackgrounds::layout(const Rect& cellBounds)
{
    if (background_)
        background_->setFrame(cellBounds);
    if (selectedBackground_)
        selectedBackground_->setFrame(cellBounds);
}

} // namespace ui
