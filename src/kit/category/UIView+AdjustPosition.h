#pragma once

#include "UIView+Misc.h"

#include <memory>
#include <vector>

// Centring a view in another and laying out a group of views evenly.
namespace UIViewAdjustPosition {

using UIViewMisc::setLeft;
using UIViewMisc::setTop;

// x = (other's width - own width) / 2: centred in the other's bounds, wherever it sits.
void horizontalCenterInView(ui::View& view, const ui::View& other);
// y = (other's height - own height) / 2.
void verticalCenterInView(ui::View& view, const ui::View& other);

// Whether a view takes part in the group layouts: shown, at least 0.1 wide
// and high, alpha at least 0.05; a label needs text, an image view an image.
bool isVisibleForLayout(const ui::View& view);

// Moves the visible views of `views` together so their joint span is centred
// in `container`'s height; false when none is visible.
bool makeSubviewsVerticalCenter(const ui::View& container, const std::vector<std::shared_ptr<ui::View>>& views);
// Stacks the visible views top to bottom within `maxHeight`: spread evenly
// when the gaps would exceed `padding`, else from `padding` down with equal
// gaps. False (nothing moves) when none is visible or 2 x padding plus their
// heights reach `maxHeight`.
bool verticalCenterWithSubviews(const std::vector<std::shared_ptr<ui::View>>& views, double padding, double maxHeight);
// The same within the container's own height.
bool verticalCenterWithSubviews(
    const ui::View& container, const std::vector<std::shared_ptr<ui::View>>& views, double padding);
// The same from left to right with widths.
bool horizontalCenterWithSubviews(const std::vector<std::shared_ptr<ui::View>>& views, double padding, double maxWidth);
bool horizontalCenterWithSubviews(
    const ui::View& container, const std::vector<std::shared_ptr<ui::View>>& views, double padding);

} // namespace UIViewAdjustPosition
