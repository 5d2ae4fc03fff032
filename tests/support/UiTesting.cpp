#include "support/UiTesting.h"

#include "support/Legibility.h"
#include "support/PictureFit.h"

#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/RunLoop.h"
#include "platform/os/TextPattern.h"
#include "platform/qt/QtToolkit.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/ViewController.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace ui::testing {

namespace {

void collect(View& v, const std::function<bool(View&)>& pred, std::vector<std::shared_ptr<View>>& out)
{
    if (pred(v))
        out.push_back(v.sharedFromThis());
    auto children = v.subviews();
    for (auto& c : children)
        collect(*c, pred, out);
}

void pass(double seconds)
{
    if (!os::Environment::exists())
        return;
    auto& loop = os::Environment::current().runLoop();
    if (seconds > 0)
        loop.advance(seconds);
    else
        loop.runUntilIdle();
}

void dumpInto(View& v, int depth, std::string& out)
{
    out.append(std::size_t(depth) * 2, ' ');
    out += v.className() + " " + toString(v.frame());
    std::string state = v.debugState();
    if (!state.empty())
        out += " " + state;
    out += '\n';
    for (auto& c : v.subviews())
        dumpInto(*c, depth + 1, out);
}

} // namespace

std::string text(const View* view)
{
    if (auto* l = dynamic_cast<const Label*>(view))
        return l->text();
    if (auto* b = dynamic_cast<const Button*>(view))
        return b->currentTitle();
    if (auto* f = dynamic_cast<const TextField*>(view))
        return f->text();
    if (auto* t = dynamic_cast<const TextView*>(view))
        return t->text();
    return {};
}

std::vector<std::shared_ptr<View>> findAllViews(View& root, const std::function<bool(View&)>& pred)
{
    std::vector<std::shared_ptr<View>> out;
    collect(root, pred, out);
    return out;
}

bool isVisible(const View& view)
{
    for (const View* v = &view; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() < 0.01)
            return false;
    }
    const View* root = view.rootView();
    return view.convertRectTo(view.bounds(), nullptr).intersects(root->bounds());
}

std::shared_ptr<View> tapAt(View& root, Point point)
{
    TouchDispatcher dispatcher(root.sharedFromThis());
    int id = dispatcher.touchDown(point);
    if (id < 0)
        return nullptr;
    auto hit = dispatcher.lastHitView();
    pass(0.05);
    dispatcher.touchUp(id, point);
    pass(0);
    return hit;
}

namespace {

// One dispatcher per root for sequences that must count taps together.
bool tapWith(TouchDispatcher& dispatcher, View& view, Point local)
{
    View* root = view.rootView();
    root->layoutIfNeeded();
    Point p = view.convertPointTo(local, nullptr);
    View* hit = root->hitTest(p);
    if (!hit || !hit->isDescendantOf(&view))
        return false;
    int id = dispatcher.touchDown(p);
    if (id < 0)
        return false;
    pass(0.05);
    dispatcher.touchUp(id, p);
    return true;
}

} // namespace

bool tap(View& view, std::optional<Point> point)
{
    View* root = view.rootView();
    TouchDispatcher dispatcher(root->sharedFromThis());
    Rect b = view.bounds();
    bool ok = tapWith(dispatcher, view, point.value_or(b.center()));
    pass(0);
    return ok;
}

bool doubleTap(View& view)
{
    View* root = view.rootView();
    TouchDispatcher dispatcher(root->sharedFromThis());
    Point c = view.bounds().center();
    bool ok = tapWith(dispatcher, view, c) && tapWith(dispatcher, view, c);
    pass(0);
    return ok;
}

bool tapRow(TableView& table, int row, int section)
{
    if (section < 0 || section >= table.numberOfSections() || row < 0 || row >= table.numberOfRowsInSection(section))
        return false;
    const IndexPath path { section, row };
    table.layoutIfNeeded();
    auto cell = table.cellForRowAtIndexPath(path);
    if (!cell || !table.bounds().contains(cell->convertRectTo(cell->bounds(), &table).center())) {
        table.scrollToRowAtIndexPath(path, TableViewScrollPosition::Middle, false);
        table.layoutIfNeeded();
        cell = table.cellForRowAtIndexPath(path);
    }
    return cell && tap(*cell);
}

void drag(View& root, Point from, Point to, int steps, double seconds, double holdSeconds)
{
    TouchDispatcher dispatcher(root.sharedFromThis());
    int id = dispatcher.touchDown(from);
    if (id < 0)
        return;
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        pass(seconds / steps);
        double t = double(i) / steps;
        dispatcher.touchMove(id, { from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t });
    }
    if (holdSeconds > 0)
        pass(holdSeconds);
    dispatcher.touchUp(id, to);
    pass(0);
}

void swipe(View& view, double dx, double dy)
{
    Point c = view.convertPointTo(view.bounds().center(), nullptr);
    drag(*view.rootView(), c, { c.x + dx, c.y + dy }, 5, 0.1);
}

void longPress(View& view, double seconds)
{
    View* root = view.rootView();
    TouchDispatcher dispatcher(root->sharedFromThis());
    Point c = view.convertPointTo(view.bounds().center(), nullptr);
    int id = dispatcher.touchDown(c);
    if (id < 0)
        return;
    pass(seconds);
    dispatcher.touchUp(id, c);
    pass(0);
}

void pinch(View& view, double scale, double radians)
{
    View* root = view.rootView();
    TouchDispatcher dispatcher(root->sharedFromThis());
    Point c = view.convertPointTo(view.bounds().center(), nullptr);
    const double r0 = 20;
    auto at = [&](double r, double a) {
        return std::vector<Point> { { c.x - r * std::cos(a), c.y - r * std::sin(a) },
            { c.x + r * std::cos(a), c.y + r * std::sin(a) } };
    };
    auto ids = dispatcher.touchesDown(at(r0, 0));
    if (ids.size() != 2)
        return;
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        pass(0.02);
        double t = double(i) / steps;
        dispatcher.touchesMove(ids, at(r0 * (1 + (scale - 1) * t), radians * t));
    }
    dispatcher.touchesUp(ids);
    pass(0);
}

bool typeText(View& input, const std::string& text)
{
    auto* field = dynamic_cast<TextField*>(&input);
    auto* area = dynamic_cast<TextView*>(&input);
    if ((!field && !area) || !input.becomeFirstResponder())
        return false;
    // One code point per keystroke.
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        std::string key = text.substr(i, n);
        if (field)
            field->insertText(key);
        else
            area->insertText(key);
        i += n;
    }
    pass(0);
    return true;
}

bool fill(TextField& field, const std::string& text)
{
    field.setText("");
    return typeText(field, text);
}

bool tapRightBar(ViewController& page)
{
    auto item = page.navigationItem().rightBarButtonItem();
    return item && item->customView() && tap(*item->customView());
}

void deleteBackward(View& input, int times)
{
    for (int i = 0; i < times; ++i) {
        if (auto* field = dynamic_cast<TextField*>(&input))
            field->deleteBackward();
        else if (auto* area = dynamic_cast<TextView*>(&input))
            area->deleteBackward();
    }
    pass(0);
}

std::string dump(View& root)
{
    root.layoutIfNeeded();
    std::string out;
    dumpInto(root, 0, out);
    return out;
}

namespace {

bool isShown(const View& v)
{
    return !v.isHidden() && v.alpha() >= 0.01;
}

std::string rounded(const Rect& r)
{
    auto n = [](double v) { return std::to_string(static_cast<long long>(std::lround(v))); };
    return n(r.minX()) + "," + n(r.minY()) + " " + n(r.width()) + "x" + n(r.height());
}

// Appends the lines of `v` and its shown children; false when it added none.
bool outlineInto(View& root, View& v, int depth, int maxDepth, std::string& out)
{
    if (!isShown(v) || depth > maxDepth)
        return false;
    Rect frame = v.convertRectTo(v.bounds(), &root);
    if (&v != &root && !frame.intersects(root.bounds()))
        return false;
    std::string line(std::size_t(depth) * 2, ' ');
    line += v.className() + " " + rounded(frame);
    std::string shown = text(&v);
    if (!shown.empty()) {
        std::string oneLine;
        for (char c : shown)
            oneLine += c == '\n' ? std::string("\\n") : std::string(1, c);
        line += " \"" + oneLine + "\"";
    }
    std::string children;
    bool any = false;
    for (auto& c : v.subviews())
        any = outlineInto(root, *c, depth + 1, maxDepth, children) || any;
    if (&v != &root && !any && shown.empty() && v.className() == "View")
        return false;
    out += line + "\n" + children;
    return true;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string outline(View& root, int maxDepth)
{
    root.layoutIfNeeded();
    std::string out;
    outlineInto(root, root, 0, maxDepth, out);
    return out;
}

std::string maskClock(const std::string& outlineText)
{
    static const os::TextPattern kDate(R"(\b\d{4}-\d{2}-\d{2}\b)");
    static const os::TextPattern kTime(R"(\b\d{1,2}:\d{2}(:\d{2})?\b)");
    // The day of the week beside a date (written byte by byte: the pattern
    // reads UTF-8 as bytes).
    static const os::TextPattern kWeekday("星期(一|二|三|四|五|六|日|天)");
    return kWeekday.replace(kTime.replace(kDate.replace(outlineText, "YYYY-MM-DD"), "hh:mm"), "星期X");
}

::testing::AssertionResult matchesGolden(const std::string& actual, const std::string& name)
{
    const std::string path = std::string(QM_GOLDEN_DIR) + "/" + name + ".txt";
    const char* update = std::getenv("QM_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        // A name may hold an area's folder ("feeds/post_detail").
        os::file::makeDirectories(path.substr(0, path.rfind('/')));
        std::ofstream(path, std::ios::binary) << actual;
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    const std::string expected = readText(path);
    if (expected == actual)
        return ::testing::AssertionSuccess();
    std::string dir = QM_TEST_OUTPUT_DIR;
    os::file::makeDirectories((dir + "/" + name).substr(0, (dir + "/" + name).rfind('/')));
    std::ofstream(dir + "/" + name + ".actual.txt", std::ios::binary) << actual;
    std::istringstream want(expected), got(actual);
    std::string a, b;
    for (int line = 1;; ++line) {
        bool moreWant = static_cast<bool>(std::getline(want, a));
        bool moreGot = static_cast<bool>(std::getline(got, b));
        if (!moreWant && !moreGot)
            break;
        if (!moreWant || !moreGot || a != b) {
            return ::testing::AssertionFailure()
                << path << " differs at line " << line << "\n  expected: " << (moreWant ? a : "<end>")
                << "\n  actual:   " << (moreGot ? b : "<end>") << "\n(the whole text is in " << dir << "/" << name
                << ".actual.txt; QM_UPDATE_GOLDEN=1 rewrites the golden file)";
        }
    }
    return ::testing::AssertionFailure() << path << " differs in line endings";
}

ImagePtr snapshot(View& view)
{
    qtbackend::ensureGuiApplication();
    return qtbackend::renderToImage(view, 1.0);
}

int inkIn(const Image& shot, const Rect& area, const Color& background)
{
    auto near = [](double a, double b) { return std::fabs(a - b) < 0.04; };
    int ink = 0;
    const int x0 = std::max(0, int(area.minX())), y0 = std::max(0, int(area.minY()));
    const int x1 = std::min(shot.pixelWidth(), int(area.maxX())), y1 = std::min(shot.pixelHeight(), int(area.maxY()));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Color c = shot.colorAt(x, y);
            ink += !(near(c.r(), background.r()) && near(c.g(), background.g()) && near(c.b(), background.b()));
        }
    }
    return ink;
}

void useQtText()
{
    qtbackend::ensureGuiApplication();
    qtbackend::installToolkitBackend(true);
}

namespace {

// Pictures a page draws larger than they were made because the page gives
// them a frame of its own size (a logo box, a tile), one line each as
// picturesShownLarger reports it; lines starting with "//" are notes.
const std::set<std::string>& picturesLargerByDesign()
{
    static const std::set<std::string> lines = [] {
        std::set<std::string> read;
        std::ifstream in(std::string(QM_GOLDEN_DIR) + "/pictures_larger_by_design.txt");
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.rfind("//", 0) != 0)
                read.insert(line);
        }
        return read;
    }();
    return lines;
}

} // namespace

std::string renderPng(View& view, const std::string& name)
{
    qtbackend::ensureGuiApplication();
    std::string path = std::string(QM_TEST_OUTPUT_DIR) + "/" + name + ".png";
    // A name may hold an area's folder ("share/strips").
    os::file::makeDirectories(path.substr(0, path.rfind('/')));
    // A picture drawn smaller than the place it is shown in comes out blurred.
    for (const auto& line : picturesShownLarger(view)) {
        if (!picturesLargerByDesign().count(line))
            ADD_FAILURE() << name << ".png shows a picture larger than it is drawn: " << line;
    }
    // A text too faint against what lies behind it fails, unless its colours
    // are a pair the product's palette draws so on purpose.
    const char* update = std::getenv("QM_UPDATE_GOLDEN");
    for (const auto& line : textsHardToRead(view)) {
        if (isPalettePair(colourPair(line)))
            continue;
        if (update && std::string(update) == "1") {
            addPalettePair(line);
            continue;
        }
        ADD_FAILURE() << name << ".png shows a text hard to read: " << line;
    }
    return qtbackend::renderToPng(view, path, 2.0) ? path : std::string();
}

void advance(double seconds)
{
    pass(seconds);
}

} // namespace ui::testing
