/*
 * Checks the view tree without a real window or screen: geometry and coordinate conversion, child
 * order, autoresizing, layout, window hooks, hit testing, animation, and touches with tap
 * recognizers. Tests build small trees, often under the fixture's root, change a property and read
 * the result back. Geometry, ordering and hit testing answer at once, while layout passes and
 * animation completions wait for the run loop or the clock. Those tests therefore check the state
 * before and after calling runUntilIdle or advance. Small View subclasses record the callbacks
 * they receive, so that counts and order can be compared.
 */
#include "platform/ui/View.h"

#include "platform/ui/GestureRecognizer.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <numbers>

namespace {

using namespace ui;
namespace uit = ui::testing;

class ViewTest : public testing_support::EnvironmentTest {
protected:
    // A fresh root for each test, as gtest builds a new fixture every time. It belongs to no
    // window.
    std::shared_ptr<View> root = View::create({ 0, 0, 320, 480 });
};

TEST_F(ViewTest, FrameBoundsAndCenterFollowEachOther)
{
    auto v = View::create({ 10, 20, 100, 50 });
    // The centre is the origin plus half the size: 10 + 50 and 20 + 25.
    EXPECT_EQ(v->center(), (Point { 60, 45 }));
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
    v->setBounds({ 5, 5, 40, 30 });
    EXPECT_EQ(v->frame(), Rect(40, 30, 40, 30)); // size changes about the centre
    v->setCenter({ 100, 100 });
    // Moving the centre keeps the 40x30 size, so the origin becomes 100 - 20 and 100 - 15.
    EXPECT_EQ(v->frame(), Rect(80, 85, 40, 30));
}

TEST_F(ViewTest, TransformedFrameIsTheBoundingBox)
{
    auto v = View::create({ 0, 0, 100, 50 });
    v->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
    // The 100x50 view turns about its centre (50, 25), so its box is 50x100 with its origin at 50
    // - 25 and 25 - 50.
    EXPECT_EQ(v->frame(), Rect(25, -25, 50, 100));
    // The new transform replaces the rotation rather than adding to it: the box is 200x100, where
    // a combined one would be 100x200.
    v->setTransform(AffineTransform::scale(2, 2));
    EXPECT_EQ(v->frame(), Rect(-50, -25, 200, 100));
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
}

TEST_F(ViewTest, ConvertsThroughOffsetsTransformsAndScrolledBounds)
{
    auto a = View::create({ 10, 10, 200, 200 });
    auto b = View::create({ 20, 30, 50, 50 });
    root->addSubview(a);
    a->addSubview(b);
    // With a null target the point is converted up to the top of the tree, here root: 10 + 20 and
    // 10 + 30.
    EXPECT_EQ(b->convertPointTo({ 0, 0 }, nullptr), (Point { 30, 40 }));
    EXPECT_EQ(b->convertRectTo({ 0, 0, 10, 10 }, root.get()), Rect(30, 40, 10, 10));
    EXPECT_EQ(root->convertPointTo({ 30, 40 }, b.get()), (Point { 0, 0 }));

    a->setBounds({ 0, 100, 200, 200 }); // scrolled down by 100
    // The bounds origin is subtracted on the way up: 30 - 100 + 10 gives -60.
    EXPECT_EQ(b->convertPointTo({ 0, 0 }, nullptr), (Point { 30, -60 }));

    a->setBounds({ 0, 0, 200, 200 });
    a->setTransform(AffineTransform::scale(2, 2)); // about a's centre (110, 110)
    // b's origin lies (-80, -70) from the middle of a's bounds at (100, 100). Doubled, that is
    // (-160, -140), and added to a's centre it gives (-50, -30).
    EXPECT_EQ(b->convertPointTo({ 0, 0 }, nullptr), (Point { -50, -30 }));
    EXPECT_EQ(b->convertPointFrom({ -50, -30 }, nullptr), (Point { 0, 0 }));
}

TEST_F(ViewTest, SubviewOrdering)
{
    auto a = View::create(), b = View::create(), c = View::create();
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubviewBelow(c, a.get());
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>> { c, a, b }));
    root->bringSubviewToFront(c.get());
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>> { a, b, c }));
    // The order is now b, a, c. Inserting a, already a child, must move it and not list it twice.
    root->sendSubviewToBack(b.get());
    root->insertSubviewAbove(a, c.get());
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>> { b, c, a }));

    auto other = View::create();
    other->addSubview(a); // moves
    EXPECT_EQ(root->subviews().size(), 2u);
    EXPECT_EQ(a->superview(), other.get());
    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    root->addSubview(root); // refused, not a cycle
    EXPECT_EQ(root->superview(), nullptr);
}

TEST_F(ViewTest, ViewWithTagSearchesDepthFirstIncludingSelf)
{
    auto a = View::create(), b = View::create(), c = View::create();
    a->setTag(257);
    c->setTag(257);
    b->addSubview(c);
    root->addSubview(b);
    root->addSubview(a);
    // Both a and c carry the tag, and a is the nearer to root. c wins because b was added first
    // and its whole subtree is searched before a.
    EXPECT_EQ(root->viewWithTag(257), c.get());
    EXPECT_EQ(c->viewWithTag(257), c.get());
    EXPECT_EQ(root->viewWithTag(9), nullptr);
}

TEST_F(ViewTest, AutoresizingSharesTheChangeAmongFlexibleParts)
{
    struct Case {
        unsigned mask;
        Rect expected;
    };
    // The parent grows by 100 across and 50 down, and each axis is shared among its flexible parts
    // by their old sizes. With a flexible width and left margin, the parts are 100 and 10, so the
    // margin gains 100 * 10 / 110 and the width the rest. A lone flexible part takes the whole
    // change, and with none the child stays put.
    const Case cases[] = {
        { AutoresizingNone, { 10, 10, 100, 20 } },
        { FlexibleWidth, { 10, 10, 200, 20 } },
        { FlexibleWidth | FlexibleBottomMargin, { 10, 10, 200, 20 } }, // 34
        { FlexibleLeftMargin | FlexibleRightMargin, { 20, 10, 100, 20 } }, // margins 10 and 90 share 100 in proportion
        { FlexibleLeftMargin, { 110, 10, 100, 20 } },
        { FlexibleWidth | FlexibleLeftMargin, { (10 + 100.0 * 10 / 110), 10, (100 + 100.0 * 100 / 110), 20 } },
        { FlexibleHeight | FlexibleTopMargin, { 10, 10 + 50.0 * 10 / 30, 100, 20 + 50.0 * 20 / 30 } },
    };
    for (const auto& c : cases) {
        auto parent = View::create({ 0, 0, 200, 100 });
        auto child = View::create({ 10, 10, 100, 20 });
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // The mask and the parent must be set before this resize, since it is the resize that
        // adjusts the child. The frame is read straight after, with no turn of the loop between.
        parent->setFrame({ 0, 0, 300, 150 });
        Rect f = child->frame();
        // The shares are fractions such as 10 / 110, so the values are compared with a tolerance.
        EXPECT_NEAR(f.x(), c.expected.x(), 1e-9) << c.mask;
        EXPECT_NEAR(f.y(), c.expected.y(), 1e-9) << c.mask;
        EXPECT_NEAR(f.width(), c.expected.width(), 1e-9) << c.mask;
        EXPECT_NEAR(f.height(), c.expected.height(), 1e-9) << c.mask;
    }
}

class CountingView : public View {
public:
    using View::View;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

TEST_F(ViewTest, LayoutRunsOnceOnTheNextTurnOfTheLoop)
{
    auto v = std::make_shared<CountingView>(Rect { 0, 0, 10, 10 });
    root->addSubview(v);
    runUntilIdle();
    // The first layout may take more than one pass, so later counts are measured from this base.
    int base = v->layouts;
    EXPECT_GE(base, 1);
    v->setNeedsLayout();
    v->setFrame({ 0, 0, 20, 20 });
    v->setNeedsLayout();
    // Two requests and a resize have been made, yet nothing runs until the loop turns, and then
    // they share a single pass.
    EXPECT_EQ(v->layouts, base);
    runUntilIdle();
    EXPECT_EQ(v->layouts, base + 1);
    v->setFrame({ 5, 5, 20, 20 }); // a move alone needs no layout
    runUntilIdle();
    EXPECT_EQ(v->layouts, base + 1);
    v->setNeedsLayout();
    // Runs the pending layout right here, without waiting for the loop.
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, base + 2);
}

class Hooks : public View {
public:
    // Must be set before the view enters or leaves a window, because the hook writes through it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    bool isWindow() const override { return windowFlag; }
    // Lets a plain view stand as the window at the top of a tree. Set it before adding children,
    // so that they find a window above them.
    bool windowFlag = false;
    void didMoveToWindow() override { log->push_back(std::string(window() ? "in" : "out")); }
};

TEST_F(ViewTest, WindowHooksReachTheWholeSubtree)
{
    std::vector<std::string> log;
    auto window = std::make_shared<Hooks>();
    window->windowFlag = true;
    window->log = &log;
    auto a = std::make_shared<Hooks>();
    auto b = std::make_shared<Hooks>();
    a->log = b->log = &log;
    a->addSubview(b);
    // Joining a parent that is itself in no window changes no window, so no hook runs.
    EXPECT_TRUE(log.empty());
    window->addSubview(a);
    EXPECT_EQ(log, (std::vector<std::string> { "in", "in" }));
    EXPECT_EQ(b->window(), window.get());
    a->removeFromSuperview();
    // Removing a takes b out with it: two more entries follow the two for going in.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log.back(), "out");
}

// --- Hit testing

struct HitCase {
    const char* name;
    // Runs once the tree is built, just before the hit test.
    std::function<void(View& target, View& parent)> setup;
    Point point; // in root coordinates
    // False means only that the target was not returned; the hit may be another view or none.
    bool targetHit;
};

TEST_F(ViewTest, HitTestingSkipsWhatThePhoneSkips)
{
    // parent at (100,100) 100x100; target at (50,50) 100x100 inside it, overflowing to (250,250).
    const HitCase cases[] = {
        { "plain", [](View&, View&) {}, { 160, 160 }, true },
        { "alpha 0.01 still hit", [](View& t, View&) { t.setAlpha(0.01); }, { 160, 160 }, true },
        { "alpha 0 skipped", [](View& t, View&) { t.setAlpha(0.0); }, { 160, 160 }, false },
        { "alpha 0.009 skipped", [](View& t, View&) { t.setAlpha(0.009); }, { 160, 160 }, false },
        { "hidden skipped", [](View& t, View&) { t.setHidden(true); }, { 160, 160 }, false },
        { "hidden parent skips children", [](View&, View& p) { p.setHidden(true); }, { 160, 160 }, false },
        { "non-interactive skipped", [](View& t, View&) { t.setUserInteractionEnabled(false); }, { 160, 160 }, false },
        { "non-interactive parent skips children", [](View&, View& p) { p.setUserInteractionEnabled(false); },
            { 160, 160 }, false },
        { "unclipped overflow is not hit", [](View&, View&) {}, { 230, 230 }, false },
        { "clipped overflow is not hit", [](View&, View& p) { p.setClipsToBounds(true); }, { 230, 230 }, false },
        { "outside the mask",
            [](View& t, View&) {
                // The mask is in the target's own coordinates. Root (152, 152) is (2, 2) there,
                // about 68 from the middle of a circle of radius 50, so it falls in the cut-off
                // corner.
                t.layer().mask = Path::ellipse({ 0, 0, 100, 100 });
            },
            { 152, 152 }, false },
        { "inside the mask",
            [](View& t, View&) {
                // Root (199, 199) is (49, 49) in the target, close to the circle's middle, and
                // still just inside the parent, which ends at 200.
                t.layer().mask = Path::ellipse({ 0, 0, 100, 100 });
            },
            { 199, 199 }, true },
    };
    for (const auto& c : cases) {
        // A new tree for every case keeps one setup from affecting the next.
        auto r = View::create({ 0, 0, 320, 480 });
        auto parent = View::create({ 100, 100, 100, 100 });
        auto target = View::create({ 50, 50, 100, 100 });
        r->addSubview(parent);
        parent->addSubview(target);
        c.setup(*target, *parent);
        View* hit = r->hitTest({ c.point.x, c.point.y });
        EXPECT_EQ(hit == target.get(), c.targetHit) << c.name;
    }
}

TEST_F(ViewTest, TopmostSiblingWins)
{
    auto below = View::create({ 0, 0, 100, 100 });
    auto above = View::create({ 50, 50, 100, 100 });
    root->addSubview(below);
    root->addSubview(above);
    // The point lies in both views, so the one later in the child order wins, until the order is
    // changed below.
    EXPECT_EQ(root->hitTest({ 75, 75 }), above.get());
    EXPECT_EQ(root->hitTest({ 25, 25 }), below.get());
    root->bringSubviewToFront(below.get());
    EXPECT_EQ(root->hitTest({ 75, 75 }), below.get());
    EXPECT_EQ(root->hitTest({ 500, 500 }), nullptr);
}

// --- Animation

TEST_F(ViewTest, AnimationChangesAtOnceAndCompletesInOrderOnTheClock)
{
    auto v = View::create({ 0, 0, 10, 10 });
    std::vector<std::string> order;
    View::animate(
        0.3, [&] { v->setAlpha(0); },
        [&](bool finished) {
            EXPECT_TRUE(finished);
            order.push_back("slow");
        });
    View::animate(
        0.1, AnimationCurve::Linear,
        [&] {
            v->setFrame({ 5, 5, 10, 10 });
        },
        [&](bool) { order.push_back("fast"); });
    // The last argument is a delay: this ends at 0.15 + 0.1 = 0.25, between the other two at 0.1
    // and 0.3, though it was started last.
    View::animate(
        0.1, AnimationCurve::EaseOut, [] {}, [&](bool) { order.push_back("delayed"); }, 0.15);
    // The views hold their final values before the clock has moved; only the completions wait.
    EXPECT_EQ(v->alpha(), 0);
    EXPECT_EQ(v->frame(), Rect(5, 5, 10, 10));
    EXPECT_TRUE(order.empty());
    advance(0.1);
    EXPECT_EQ(order, (std::vector<std::string> { "fast" }));
    advance(0.15);
    EXPECT_EQ(order, (std::vector<std::string> { "fast", "delayed" }));
    advance(0.05);
    EXPECT_EQ(order, (std::vector<std::string> { "fast", "delayed", "slow" }));
}

TEST_F(ViewTest, WithAnimationsOffCompletionsRunOnTheNextTurn)
{
    View::setAnimationsEnabled(false);
    int done = 0;
    View::animate(
        5, [] {}, [&](bool) { ++done; });
    // The completion is not called from inside animate, even with animations off. It comes on the
    // next turn, and the five seconds are not waited for.
    EXPECT_EQ(done, 0);
    runUntilIdle();
    EXPECT_EQ(done, 1);
    View::setAnimationsEnabled(true);
    // The setting is off only inside the block and is then put back, which is why it has to be on
    // beforehand.
    View::performWithoutAnimation([&] { EXPECT_FALSE(View::areAnimationsEnabled()); });
    EXPECT_TRUE(View::areAnimationsEnabled());
}

// --- Touches and gestures

class TouchLog : public View {
public:
    using View::View;
    // The overrides record the calls and pass nothing on to the base class.
    std::vector<std::string> log;
    void touchesBegan(const TouchList&, const Event&) override { log.push_back("began"); }
    void touchesMoved(const TouchList&, const Event&) override { log.push_back("moved"); }
    void touchesEnded(const TouchList&, const Event&) override { log.push_back("ended"); }
    void touchesCancelled(const TouchList&, const Event&) override { log.push_back("cancelled"); }
};

class RefuseAll : public GestureRecognizerDelegate {
public:
    // Keeps the touch from the recognizer, while the view still gets it.
    bool shouldReceiveTouch(GestureRecognizer&, const Touch&) override { return false; }
};

TEST_F(ViewTest, TapRecognizerCancelsTheViewsTouchesUnlessToldNotTo)
{
    auto v = std::make_shared<TouchLog>(Rect { 0, 0, 100, 100 });
    root->addSubview(v);
    int taps = 0;
    auto tapRecognizer = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer& g) {
        EXPECT_EQ(g.state(), GestureState::Ended);
        ++taps;
    });
    v->addGestureRecognizer(tapRecognizer);
    EXPECT_TRUE(uit::tap(*v));
    EXPECT_EQ(taps, 1);
    // The view hears of the touch before the tap is recognized. Recognition then ends it with a
    // cancel in place of the usual end.
    EXPECT_EQ(v->log, (std::vector<std::string> { "began", "cancelled" }));

    v->log.clear();
    tapRecognizer->setCancelsTouchesInView(false);
    EXPECT_TRUE(uit::tap(*v));
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(v->log, (std::vector<std::string> { "began", "ended" }));

    v->log.clear();
    auto refuse = std::make_shared<RefuseAll>();
    tapRecognizer->setDelegate(refuse);
    EXPECT_TRUE(uit::tap(*v));
    // Cancelling is still off from the step above, so the log reads the same as before; it is the
    // unchanged count that shows the refusal.
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(v->log, (std::vector<std::string> { "began", "ended" }));
}

TEST_F(ViewTest, DoubleTapCountsTapsAndASingleTapDoesNotFireIt)
{
    auto v = View::create({ 0, 0, 100, 100 });
    root->addSubview(v);
    int doubles = 0;
    auto g = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++doubles; });
    g->setNumberOfTapsRequired(2);
    v->addGestureRecognizer(g);
    uit::tap(*v);
    EXPECT_EQ(doubles, 0);
    // Sets the lone tap well apart from the pair that follows, so that it is not counted with
    // them.
    advance(1);
    uit::doubleTap(*v);
    EXPECT_EQ(doubles, 1);
}

TEST_F(ViewTest, TreeDumpShowsClassFrameAndState)
{
    auto v = View::create({ 10, 20, 30, 40 });
    v->setTag(7);
    v->setHidden(true);
    v->setBackgroundColor(Color::hex(0x00D186));
    root->addSubview(v);
    // Children are indented by two spaces, and the hidden flag, tag and colour appear only for the
    // view that had them set.
    EXPECT_EQ(uit::dump(*root),
        "View {{0, 0}, {320, 480}}\n"
        "  View {{10, 20}, {30, 40}} hidden tag=7 bg=#00D186\n");
}

} // namespace
