/*
 * Measures how pictures land on a laid-out view tree, for use in tests. One path walks the tree
 * below a root and collects a line for a picture whose pixels are too few for the area it covers.
 * The other finds a single view's picture in the root's coordinates and compares it with an
 * expected frame. Both lay the root out first, because the sizes and positions they read come from
 * layout.
 */
#include "support/PictureFit.h"

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace ui::testing {

namespace {

// Rounding of a frame or of a picture's pixels may cost a point fraction.
constexpr double kSlack = 1.02;

bool oneColour(const Image& image)
{
    // With no pixels the lambda never runs, so `front()` is not reached and the answer is true.
    const auto& pixels = image.pixels();
    return std::all_of(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return p == pixels.front(); });
}

std::string sizeText(double w, double h)
{
    char text[64];
    std::snprintf(text, sizeof text, "%gx%g", w, h);
    return text;
}

// Where the view sits, for the report: its class and the views above it.
std::string place(const View& view)
{
    std::string path = view.className();
    for (const View* v = view.superview(); v; v = v->superview())
        path = v->className() + " > " + path;
    return path;
}

void check(const View& view, const Image& image, Size shown, double screenScale, const std::string& what,
    std::vector<std::string>& out)
{
    if (image.isResizable() || image.pixels().empty() || shown.width <= 0 || shown.height <= 0)
        return;
    // Picture pixels per screen pixel, on each axis. At scale 2, a 100-pixel width shown at 60
    // points gives 100 / 120 = 0.83, which the slack does not lift to 1, so it is reported; 119
    // pixels give 0.99, which it does. One axis falling short is enough.
    const double coverX = image.pixelWidth() / (shown.width * screenScale);
    const double coverY = image.pixelHeight() / (shown.height * screenScale);
    if (coverX * kSlack >= 1 && coverY * kSlack >= 1)
        return;
    // Comes after the cheap size test because it may read the whole picture; pictures that already
    // cover their area never pay for it.
    if (oneColour(image))
        return;
    out.push_back(place(view) + ": " + what + " of " + sizeText(image.pixelWidth(), image.pixelHeight())
        + " pixels shown at " + sizeText(shown.width, shown.height) + " points");
}

void walk(View& view, double screenScale, std::vector<std::string>& out)
{
    // Returning before the child loop drops the whole subtree, for a nearly transparent view as
    // for a hidden one.
    if (view.isHidden() || view.alpha() < 0.01)
        return;
    // A picture in a zoomable scroll view (a photo viewer's page) is shown at
    // whatever size the person pinches it to.
    auto* scroll = dynamic_cast<const ScrollView*>(view.superview());
    // Only the direct superview is asked, so a picture nested deeper inside a zoomable scroll view
    // is still checked.
    const bool zoomable = scroll && scroll->maximumZoomScale() > scroll->minimumZoomScale();
    auto* imageView = zoomable ? nullptr : dynamic_cast<ImageView*>(&view);
    if (imageView) {
        if (auto image = imageView->displayedImage())
            check(view, *image, imageView->imageRect().size, screenScale, "picture", out);
    }
    if (auto* button = dynamic_cast<Button*>(&view)) {
        // Every state's background, so a pressed picture is checked unpressed.
        std::set<const Image*> seen;
        // The set keeps a picture shared by several states from being reported more than once for
        // the same button.
        for (unsigned state : { 0u, unsigned(ControlState::Highlighted), unsigned(ControlState::Selected),
                 unsigned(ControlState::Disabled) }) {
            auto image = button->backgroundImage(state);
            if (image && seen.insert(image.get()).second)
                check(view, *image, button->bounds().size, screenScale, "background", out);
        }
    }
    for (auto& child : view.subviews())
        walk(*child, screenScale, out);
}

} // namespace

std::vector<std::string> picturesShownLarger(View& root, double screenScale)
{
    root.layoutIfNeeded();
    std::vector<std::string> out;
    walk(root, screenScale, out);
    return out;
}

std::optional<Rect> pictureFrame(View& view, View& root)
{
    root.layoutIfNeeded();
    if (auto* imageView = dynamic_cast<ImageView*>(&view)) {
        if (!imageView->displayedImage())
            return std::nullopt;
        return view.convertRectTo(imageView->imageRect(), &root);
    }
    if (auto* button = dynamic_cast<Button*>(&view)) {
        if (button->currentBackgroundImage())
            return view.convertRectTo(view.bounds(), &root);
        if (button->currentImage())
            return view.convertRectTo(button->imageRect(), &root);
    }
    return std::nullopt;
}

::testing::AssertionResult pictureDrawnAt(View& view, View& root, const Rect& frame)
{
    auto shown = pictureFrame(view, root);
    if (!shown)
        return ::testing::AssertionFailure() << place(view) << " shows no picture";
    // The bound applies to each of the four values separately: 10.005 matches 10, 10.02 does not.
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
    if (near(shown->x(), frame.x()) && near(shown->y(), frame.y()) && near(shown->width(), frame.width())
        && near(shown->height(), frame.height()))
        return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, " drawn at (%g, %g, %g, %g), not at (%g, %g, %g, %g)", shown->x(), shown->y(),
        shown->width(), shown->height(), frame.x(), frame.y(), frame.width(), frame.height());
    return ::testing::AssertionFailure() << place(view) << text;
}

} // namespace ui::testing
