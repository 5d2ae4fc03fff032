#include "platform/ui/Toolkit.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ui;
namespace uit = ui::testing;

// A picture's completion runs while the toolkit watches what it changes: the
// window then repaints only the rectangles the views asked for, unless the
// watch saw a change no view asked for or a layout pass laid something out.
// Whatever a completion changes, the screen must come out right.
struct Scene {
    Scene()
    {
        window = Window::create({ 0, 0, 320, 300 });
        window->setBackgroundColor(Color::white());
        window->setHidden(false);
        box = View::create({ 40, 60, 200, 160 });
        box->setBackgroundColor(Color::rgb(220, 220, 220));
        window->addSubview(box);
        // A picture four times as wide as high in a view twice as wide: fitted, it lies inside.
        picture = std::make_shared<ImageView>(Rect(20, 20, 80, 40));
        picture->setContentMode(ContentMode::ScaleAspectFit);
        picture->setImage(Image::filled(Color::rgb(200, 0, 0), { 160, 40 }));
        box->addSubview(picture);
        // Sticks out above the picture, inside the box.
        sticker = View::create({ 60, -10, 20, 20 });
        sticker->setBackgroundColor(Color::rgb(0, 0, 200));
        picture->addSubview(sticker);
        // Sticks out past the box's right and bottom edges.
        outside = View::create({ 180, 140, 50, 40 });
        outside->setBackgroundColor(Color::rgb(0, 160, 0));
        box->addSubview(outside);
        label = std::make_shared<Label>(Rect(20, 70, 120, 24));
        label->setText("Hello");
        label->setShadowColor(Color::rgb(120, 120, 120));
        box->addSubview(label);
        cell = std::make_shared<TableViewCell>();
        cell->setFrame({ 20, 100, 150, 44 });
        cell->setAccessoryType(TableViewCellAccessoryType::Checkmark);
        box->addSubview(cell);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<View> box;
    std::shared_ptr<ImageView> picture;
    std::shared_ptr<View> sticker;
    std::shared_ptr<View> outside;
    std::shared_ptr<Label> label;
    std::shared_ptr<TableViewCell> cell;
};

class UntoldChangeTest : public testing_support::EnvironmentTest {
protected:
    UntoldChangeTest() { uit::useQtText(); }
};

struct ChangeCase {
    const char* what;
    std::function<void(Scene&)> before; // outside the completion
    std::function<void(Scene&)> change; // inside it
};

// The pixels that differ between two shots of one size.
std::vector<Point> changedPixels(const Image& a, const Image& b)
{
    std::vector<Point> changed;
    auto apart = [](double x, double y) { return std::fabs(x - y) > 3.0 / 255; };
    for (int y = 0; y < a.pixelHeight(); ++y) {
        for (int x = 0; x < a.pixelWidth(); ++x) {
            Color p = a.colorAt(x, y), q = b.colorAt(x, y);
            if (apart(p.r(), q.r()) || apart(p.g(), q.g()) || apart(p.b(), q.b()))
                changed.push_back({ double(x), double(y) });
        }
    }
    return changed;
}

// Every change a completion can make to what the window shows either asks
// for a rectangle that holds all it changed, or counts as a change the screen
// was not told of (or lays out, which asks for the whole window).
TEST_F(UntoldChangeTest, EveryChangeAPictureCompletionMakesLeavesTheScreenRight)
{
    const std::vector<ChangeCase> cases {
        { "a picture that fits its view", {},
            [](auto& t) {
                t.picture->setImage(Image::filled(Color::rgb(0, 0, 200), { 160, 40 }));
            } },
        { "a picture that fills past its view's edges",
            [](auto& t) { t.picture->setContentMode(ContentMode::ScaleAspectFill); },
            [](auto& t) {
                t.picture->setImage(Image::filled(Color::rgb(0, 0, 200), { 160, 40 }));
            } },
        { "content mode to fill", {}, [](auto& t) { t.picture->setContentMode(ContentMode::ScaleAspectFill); } },
        { "content mode to centre", {}, [](auto& t) { t.picture->setContentMode(ContentMode::Center); } },
        { "content mode back to fit", [](auto& t) { t.picture->setContentMode(ContentMode::ScaleAspectFill); },
            [](auto& t) { t.picture->setContentMode(ContentMode::ScaleAspectFit); } },
        { "clipping a picture that spills", [](auto& t) { t.picture->setContentMode(ContentMode::ScaleAspectFill); },
            [](auto& t) { t.picture->setClipsToBounds(true); } },
        { "clipping a box a subview sticks out of", {}, [](auto& t) { t.box->setClipsToBounds(true); } },
        { "clipping no more", [](auto& t) { t.box->setClipsToBounds(true); },
            [](auto& t) { t.box->setClipsToBounds(false); } },
        { "the layer's corners", {}, [](auto& t) { t.box->layer().cornerRadius = 24; } },
        { "the layer's border", {},
            [](auto& t) {
                t.box->layer().borderWidth = 4;
                t.box->layer().borderColor = Color::rgb(200, 0, 0);
            } },
        { "the layer's shadow", {},
            [](auto& t) {
                t.box->layer().shadowOpacity = 0.8;
                t.box->layer().shadowRadius = 6;
                t.box->layer().shadowOffset = { 0, 6 };
            } },
        { "the layer's contents", {},
            [](auto& t) {
                t.box->layer().contents = Image::filled(Color::rgb(250, 200, 0), { 10, 10 });
            } },
        { "the layer's mask", {},
            [](auto& t) {
                t.box->layer().mask = Path::ellipse({ 0, 0, 200, 160 });
            } },
        { "the tint the subviews take", {}, [](auto& t) { t.box->setTintColor(Color::rgb(200, 0, 0)); } },
        { "a background colour", {}, [](auto& t) { t.box->setBackgroundColor(Color::rgb(250, 250, 150)); } },
        { "a fade", {}, [](auto& t) { t.picture->setAlpha(0.3); } },
        { "hiding", {}, [](auto& t) { t.sticker->setHidden(true); } },
        { "a move", {},
            [](auto& t) {
                t.picture->setFrame({ 30, 30, 80, 40 });
            } },
        { "a turn", {}, [](auto& t) { t.picture->setTransform(AffineTransform::rotation(0.5)); } },
        { "a subview added", {},
            [](auto& t) {
                auto added = View::create({ 150, 10, 70, 20 });
                added->setBackgroundColor(Color::black());
                t.box->addSubview(added);
            } },
        { "a subview removed", {}, [](auto& t) { t.outside->removeFromSuperview(); } },
        { "a label's text", {}, [](auto& t) { t.label->setText("Goodbye, world"); } },
        { "a label's colour", {}, [](auto& t) { t.label->setTextColor(Color::rgb(0, 0, 200)); } },
        { "a label's shadow", {},
            [](auto& t) {
                t.label->setShadowOffset({ 3, 4 });
            } },
        { "a cell selected", {}, [](auto& t) { t.cell->setSelected(true); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene t;
        if (c.before)
            c.before(t);
        runUntilIdle();
        t.window->layoutIfNeeded();
        const auto before = uit::snapshot(*t.window);

        std::vector<std::optional<Rect>> asked;
        Toolkit::current().setFrameRequestHandler([&](const std::optional<Rect>& area) { asked.push_back(area); });
        bool untold = false;
        {
            Toolkit::ChangeWatch watch;
            c.change(t);
            untold = watch.sawUntoldChange();
        }
        // A layout it asked for runs as a pass of its own, which asks for
        // the whole window when it lays something out.
        const auto laidOut = Toolkit::current().viewsLaidOut();
        Toolkit::current().runLayoutPass();
        const bool relaid = Toolkit::current().viewsLaidOut() != laidOut;
        Toolkit::current().setFrameRequestHandler({});
        const auto after = uit::snapshot(*t.window);

        const auto changed = changedPixels(*before, *after);
        ASSERT_FALSE(changed.empty()) << "the change shows";
        bool whole = untold || relaid;
        for (const auto& a : asked)
            whole = whole || !a;
        if (whole)
            continue;
        int outsideAsks = 0;
        for (const auto& p : changed) {
            bool covered = false;
            for (const auto& a : asked)
                covered = covered || a->insetBy(-1, -1).contains(p);
            outsideAsks += !covered;
        }
        EXPECT_EQ(outsideAsks, 0) << changed.size() << " pixels changed, " << asked.size()
                                  << " rectangles asked for, no whole window";
    }
}

} // namespace
