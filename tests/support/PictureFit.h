#pragma once

#include "platform/ui/View.h"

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

} // namespace ui::testing
