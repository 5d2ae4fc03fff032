#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class TableView;
class TextField;
class ViewController;
} // namespace ui

namespace ui::testing {

// The text a view shows: a label's text, a button's current title, a text
// input's text; empty for other views.
std::string text(const View* view);

// Every view under `root` (root included), depth first, matching `pred`.
std::vector<std::shared_ptr<View>> findAllViews(View& root, const std::function<bool(View&)>& pred);

template <class T = View> std::vector<std::shared_ptr<T>> findAll(View& root, const std::function<bool(T&)>& pred = {})
{
    std::vector<std::shared_ptr<T>> out;
    for (auto& v : findAllViews(root, [&](View& v) {
             auto* t = dynamic_cast<T*>(&v);
             return t && (!pred || pred(*t));
         }))
        out.push_back(std::static_pointer_cast<T>(v));
    return out;
}

template <class T = View> std::shared_ptr<T> find(View& root, const std::function<bool(T&)>& pred = {})
{
    auto all = findAll<T>(root, pred);
    return all.empty() ? nullptr : all.front();
}

// The first T showing exactly `shownText`.
template <class T = View> std::shared_ptr<T> find(View& root, const std::string& shownText)
{
    return find<T>(root, [&](T& v) { return text(&v) == shownText; });
}
template <class T = View> std::shared_ptr<T> find(View& root, const char* shownText)
{
    return find<T>(root, std::string(shownText));
}

template <class T = View> std::shared_ptr<T> findByTag(View& root, int tag)
{
    return find<T>(root, [&](T& v) { return v.tag() == tag; });
}

template <class T = View> std::shared_ptr<T> findById(View& root, const std::string& id)
{
    return find<T>(root, [&](T& v) { return v.accessibilityIdentifier() == id; });
}

// Whether the view and its ancestors are shown (not hidden, alpha >= 0.01) and
// it overlaps the root's bounds.
bool isVisible(const View& view);

// Taps the centre of `view` (or `point` in its coordinates) through real hit
// testing from its root. Returns false, delivering nothing, when the point
// lands on no view or on a view outside `view` (hidden, transparent, covered).
bool tap(View& view, std::optional<Point> point = {});
// Taps twice in quick succession (a double tap).
bool doubleTap(View& view);
// Taps a table's row as a finger does: the table laid out, the row scrolled
// to the middle only when its centre is not on screen, then hit there. False
// when the table has no such row or the tap does not reach the row.
bool tapRow(TableView& table, int row, int section = 0);
// Taps the page's right bar button (its custom view); false when the page
// has none or the tap does not reach it.
bool tapRightBar(ViewController& page);
// Taps wherever `point` (root coordinates) lands; returns the view hit.
std::shared_ptr<View> tapAt(View& root, Point point);
// Presses, moves from `from` to `to` in `steps` moves, lifts; root coordinates.
// With a virtual clock, `seconds` of run-loop time pass along the way, and
// `holdSeconds` more with the finger resting before the lift (no flick).
void drag(View& root, Point from, Point to, int steps = 10, double seconds = 0.2, double holdSeconds = 0);
// A quick flick across `view`: dx/dy points from its centre.
void swipe(View& view, double dx, double dy);
// Holds a touch on `view` for `seconds` (long press), then lifts.
void longPress(View& view, double seconds = 0.8);
// Two fingers on `view` moving apart by `scale` and turning by `radians`.
void pinch(View& view, double scale, double radians = 0);

// Focuses a text field or text view (false when it refuses) and types `text`
// one character at a time through its delegate; "\n" presses return.
bool typeText(View& input, const std::string& text);
// Empties `field` and types `text` into it, as a user replacing its text does.
bool fill(TextField& field, const std::string& text);
// Presses backspace `times` times in the focused input.
void deleteBackward(View& input, int times = 1);

// Lays out the tree, then one line per view, indented by depth:
// "Label {{10, 20}, {100, 21}} text="OK"". Hidden subtrees are kept.
std::string dump(View& root);

// What a screen shows, small and stable enough for a golden file: one line
// per shown view (hidden subtrees, transparent views and views outside the
// root's bounds left out), indented by depth: the class, the frame in root
// coordinates rounded to whole points and the text in quotes. Plain
// containers without text or shown children are left out; so is everything
// below `maxDepth`.
std::string outline(View& root, int maxDepth = 64);

// `outline` with the clock's texts replaced ("2026-12-15 10:29" becomes
// "YYYY-MM-DD hh:mm", "星期二" becomes "星期X"), for pages that show when their records were made on
// the stand-in (the time of the run).
std::string maskClock(const std::string& outlineText);

// Compares `actual` with tests/golden/<name>.txt (a name may hold a folder).
// With QM_UPDATE_GOLDEN=1 in the environment the file is (re)written instead
// and the check passes; on a difference the actual text is written beside
// the pictures (<name>.actual.txt) and the first differing line is reported.
::testing::AssertionResult matchesGolden(const std::string& actual, const std::string& name);

// Paints `view` offscreen at scale 1 (one pixel a point).
ImagePtr snapshot(View& view);
// The pixels of `area` (points, clipped to the picture) that differ from
// `background` by more than a little in any channel.
int inkIn(const Image& shot, const Rect& area, const Color& background);

// Measures text with Qt's fonts in this environment (pictures and gallery
// tests); layout tests keep the deterministic metrics.
void useQtText();
// Paints `view` offscreen at scale 2 into QM_TEST_OUTPUT_DIR/<name>.png and
// returns the path ("" when it could not be written). A picture drawn larger
// than it was made for fails the test (unless the page's own frame draws it
// so: tests/golden/pictures_larger_by_design.txt), and so does a text under 3:1 contrast
// against what lies behind it whose colours are not a known pair of the
// product's palette (support/Legibility.h).
std::string renderPng(View& view, const std::string& name);

// Moves the environment's virtual clock on, running what falls due.
void advance(double seconds);

} // namespace ui::testing
