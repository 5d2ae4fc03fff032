#pragma once

#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ui::testing {

// Pictures under `root` drawn larger than they were made for a screen of
// `screenScale` pixels per point: an image view whose picture lands on more
// points than its pixels cover, a button background stretched past its
// picture. One line each, naming the view, the picture's size and the size it
// is shown at. Pictures of one colour, pictures with stretch caps and the
// pictures of zoomable scroll views (photos) change size by design and are
// left out; hidden subtrees too.
std::vector<std::string> picturesShownLarger(View& root, double screenScale = 2.0);

// Where `view`'s picture lands, in `root`'s coordinates, after a layout pass:
// an image view's displayed picture under its content mode; a button's
// background picture over its bounds, or else its picture where the button
// lays it out. Nothing when the view shows no picture.
std::optional<Rect> pictureFrame(View& view, View& root);
// Whether `view`'s picture lands on `frame` (in `root`'s coordinates, to a
// hundredth of a point); the failure tells where it lands instead.
::testing::AssertionResult pictureDrawnAt(View& view, View& root, const Rect& frame);

} // namespace ui::testing
