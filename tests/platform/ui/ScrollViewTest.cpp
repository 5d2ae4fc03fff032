/*
 * Drives a scroll view with synthetic touches and direct calls, then checks where the content
 * comes to rest and which delegate callbacks arrive, in what order. The fixture puts a 320 by 480
 * scroll view with 2000 points of content into a root view and installs a recording delegate.
 * Within a case, later gestures start from the offset, and often from the call log, that earlier
 * ones left behind, so steps cannot be reordered freely. Simulated time moves on through the
 * fixture's clock, which is what lets decelerations and animations report their end.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

namespace {

using namespace ui;
namespace uit = ui::testing;

class Recorder : public ScrollViewDelegate {
public:
    std::vector<std::string> calls;
    View* zoom = nullptr;
    std::optional<Point> redirect;
    void scrollViewDidScroll(ScrollView&) override
    {
        // Runs of scroll callbacks collapse into one entry, so the expected lists do not depend on
        // how many offset changes a drag happens to produce.
        if (calls.empty() || calls.back() != "scroll")
            calls.push_back("scroll");
    }
    void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("beginDrag"); }
    void scrollViewWillEndDragging(ScrollView&, Point, Point& target) override
    {
        calls.push_back("willEndDrag");
        // The target is an in-out parameter: writing to it moves the resting place, and leaving it
        // alone accepts the one the scroll view proposed.
        if (redirect)
            target = *redirect;
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override
    {
        calls.push_back(decelerate ? "endDrag+decelerate" : "endDrag");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { calls.push_back("beginDecel"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { calls.push_back("endDecel"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { calls.push_back("endAnimation"); }
    View* viewForZoomingInScrollView(ScrollView&) override { return zoom; }
    void scrollViewDidEndZooming(ScrollView&, View*, double) override { calls.push_back("endZoom"); }
};

class ScrollViewTest : public testing_support::EnvironmentTest {
protected:
    ScrollViewTest()
    {
        root->addSubview(scroll);
        // The content is as wide as the view, so there is no sideways room; downwards the offset
        // can go to 2000 - 480 = 1520.
        scroll->setContentSize({ 320, 2000 });
        scroll->setDelegate(recorder);
    }
    std::shared_ptr<View> root = View::create({ 0, 0, 320, 480 });
    std::shared_ptr<ScrollView> scroll = ScrollView::create({ 0, 0, 320, 480 });
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ScrollViewTest, SlowDragMovesWithTheFingerAndStops)
{
    // The trailing 0.3 is the only difference from the next drag. With it the content stops at
    // 100, exactly the finger's travel; without it the same movement ends in a deceleration.
    uit::drag(*root, { 160, 400 }, { 160, 300 }, 10, 1.0, 0.3);
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 100 }));
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "beginDrag", "scroll", "willEndDrag", "endDrag" }));

    // Lifting while moving carries the content on.
    recorder->calls.clear();
    uit::drag(*root, { 160, 400 }, { 160, 300 }, 10, 1.0);
    // The drag starts at offset 100 and the finger adds 100, so anything above 200 was added by
    // the deceleration. The offset already reads past that point while the view still reports that
    // it is decelerating.
    EXPECT_GT(scroll->contentOffset().y, 200);
    EXPECT_EQ(recorder->calls,
        (std::vector<std::string> {
            "beginDrag", "scroll", "willEndDrag", "endDrag+decelerate", "beginDecel", "scroll" }));
    EXPECT_TRUE(scroll->isDecelerating());
    advance(1);
    EXPECT_EQ(recorder->calls.back(), "endDecel");
    EXPECT_FALSE(scroll->isDecelerating());

    // The delegate may choose where it comes to rest.
    recorder->redirect = Point { 0, 1000 };
    uit::drag(*root, { 160, 400 }, { 160, 300 }, 10, 1.0);
    // Read without advancing the clock: the offset gives the chosen resting place as soon as the
    // finger lifts.
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 1000 }));
}

TEST_F(ScrollViewTest, AFlickCarriesOnAndStopsAtTheEnd)
{
    uit::drag(*root, { 160, 400 }, { 160, 300 }, 5, 0.05); // 2000 points per second
    EXPECT_GT(scroll->contentOffset().y, 100);
    EXPECT_TRUE(scroll->isDecelerating());
    // Starts 20 points short of the end, so the 300 point drag has to be held at the limit.
    scroll->setContentOffset({ 0, 1500 });
    uit::drag(*root, { 160, 400 }, { 160, 100 }, 5, 0.05);
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 1520 })); // 2000 - 480
}

TEST_F(ScrollViewTest, PullingPastTheTopBouncesBackOrStopsWithoutBounce)
{
    std::vector<double> seen;
    // Keeps each reported offset, which the shared recorder would fold into one entry. It writes
    // through a raw pointer to a local vector, so that vector must outlive the drags.
    struct Watch : ScrollViewDelegate {
        std::vector<double>* seen;
        void scrollViewDidScroll(ScrollView& s) override { seen->push_back(s.contentOffset().y); }
    };
    auto watch = std::make_shared<Watch>();
    watch->seen = &seen;
    scroll->setDelegate(watch);
    uit::drag(*root, { 160, 100 }, { 160, 200 }, 4, 1.0);
    // The finger goes 100 points down from offset 0, and the content follows at half that
    // distance, to -50, before it returns to 0.
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), -50); // half the pull
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 0 }));

    seen.clear();
    scroll->setBounces(false);
    uit::drag(*root, { 160, 100 }, { 160, 200 }, 4, 1.0);
    // Without bouncing the offset never leaves 0, and the delegate gets no callback at all instead
    // of repeated zeros.
    EXPECT_TRUE(seen.empty());
}

TEST_F(ScrollViewTest, PagingSnapsToTheNextPageOnAFlick)
{
    // Three pages of 320 points, resting at 0, 320 and 640. The height equals the view's, so only
    // the horizontal axis can move.
    scroll->setContentSize({ 960, 480 });
    scroll->setPagingEnabled(true);
    uit::swipe(*scroll, -60, 0);
    EXPECT_EQ(scroll->contentOffset(), (Point { 320, 0 }));
    uit::drag(*root, { 200, 200 }, { 150, 200 }, 10, 1.0); // slow and short: stays
    EXPECT_EQ(scroll->contentOffset(), (Point { 320, 0 }));
    // From 320 the finger carries the content 250 points to 570, past the midpoint at 480, so it
    // settles on 640. The 50 point drag before it reached only 370 and fell back.
    uit::drag(*root, { 300, 200 }, { 50, 200 }, 10, 1.0); // past half a page
    EXPECT_EQ(scroll->contentOffset(), (Point { 640, 0 }));
    uit::swipe(*scroll, -60, 0); // no page beyond the last
    EXPECT_EQ(scroll->contentOffset(), (Point { 640, 0 }));
}

TEST_F(ScrollViewTest, DirectionalLockAndAxesThatCannotScroll)
{
    // A mostly sideways drag. It must leave the vertical offset alone too, because the next
    // expectation still finds y at 0.
    uit::drag(*root, { 200, 300 }, { 100, 290 }, 5, 1.0); // content only scrolls vertically
    EXPECT_EQ(scroll->contentOffset().x, 0);

    scroll->setContentSize({ 1000, 2000 });
    scroll->setDirectionalLockEnabled(true);
    // Both axes have room now. The 100 points sideways outweigh the 30 upwards, so the lock
    // follows x and drops the vertical part.
    uit::drag(*root, { 200, 300 }, { 100, 270 }, 5, 1.0, 0.3);
    EXPECT_EQ(scroll->contentOffset(), (Point { 100, 0 }));

    scroll->setScrollEnabled(false);
    uit::drag(*root, { 200, 300 }, { 200, 100 }, 5, 1.0);
    EXPECT_EQ(scroll->contentOffset(), (Point { 100, 0 }));
}

TEST_F(ScrollViewTest, AnimatedOffsetsEndOnTheRunLoop)
{
    scroll->setContentOffset({ 0, 300 }, true);
    // An animated change reports its final offset at once; only the end callback waits for the
    // clock.
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 300 }));
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "scroll" }));
    advance(0.3);
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "scroll", "endAnimation" }));
    scroll->setContentOffset({ 0, 300 }, true); // not moving: no call
    advance(1);
    EXPECT_EQ(recorder->calls.size(), 2u);

    scroll->scrollRectToVisible({ 0, 1000, 10, 100 }, false);
    // The rectangle ends at 1100, and 1100 - 480 = 620 is the smallest scroll that brings all of
    // it into view from above.
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 620 }));
    scroll->scrollRectToVisible({ 0, 700, 10, 10 }, false); // already visible
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 620 }));
    // The insets widen the range at both ends: the top one lets the offset go down to -64, the
    // bottom one raises the limit to 2000 + 50 - 480 = 1570.
    scroll->setContentInset({ 64, 0, 50, 0 });
    EXPECT_EQ(scroll->maximumContentOffset(), (Point { 0, 1570 }));
    EXPECT_EQ(scroll->minimumContentOffset(), (Point { 0, -64 }));
}

TEST_F(ScrollViewTest, DraggingCancelsTheTouchOfAButtonInside)
{
    auto button = Button::create(ButtonType::Custom, { 0, 0, 320, 100 });
    scroll->addSubview(button);
    std::vector<unsigned> events;
    button->addTarget(ControlEvent::AllTouchEvents, [&](Control&, unsigned e) { events.push_back(e); });
    uit::drag(*root, { 160, 50 }, { 160, 10 }, 4, 0.4, 0.3);
    // The button sees the touch go down before the scroll view takes it over. The cancel stands in
    // place of a touch-up, so a drag that starts on a button does not press it.
    EXPECT_EQ(events, (std::vector<unsigned> { ControlEvent::TouchDown, ControlEvent::TouchCancel }));
    events.clear();
    advance(1);
    // The cancelled touch must not leave the button stuck: a later tap still ends in a normal
    // press.
    ASSERT_TRUE(uit::tap(*button));
    EXPECT_EQ(events.back(), ControlEvent::TouchUpInside);
}

TEST_F(ScrollViewTest, PinchAndZoomToRectScaleTheZoomingView)
{
    auto image = View::create({ 0, 0, 320, 480 });
    image->setTag(257);
    scroll->setContentSize({ 320, 480 });
    scroll->addSubview(image);
    // The recorder holds a bare pointer, so the local shared pointer has to keep the image alive
    // for the rest of the case.
    recorder->zoom = image.get();
    scroll->setMinimumZoomScale(1);
    scroll->setMaximumZoomScale(3);
    uit::pinch(*scroll, 2);
    EXPECT_NEAR(scroll->zoomScale(), 2, 0.01);
    // The content size follows the zoom: 320 × 2 = 640.
    EXPECT_NEAR(scroll->contentSize().width, 640, 1);
    EXPECT_EQ(recorder->calls.back(), "endZoom");
    uit::pinch(*scroll, 4); // held to the maximum
    // 2 × 4 would be 8. The limit is hit exactly, so this compares for equality where the free
    // pinch above needed a tolerance.
    EXPECT_EQ(scroll->zoomScale(), 3);

    scroll->setZoomScale(1);
    EXPECT_EQ(image->frame(), Rect(0, 0, 320, 480));
    // The rectangle is in unzoomed coordinates. 320 / 160 and 480 / 240 both give scale 2, and the
    // origin (80, 120) scales to the offset (160, 240).
    scroll->zoomToRect({ 80, 120, 160, 240 }, false);
    EXPECT_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentOffset(), (Point { 160, 240 }));
}

TEST_F(ScrollViewTest, GesturesOnPlainViews)
{
    auto v = View::create({ 0, 0, 300, 300 });
    root->addSubview(v);
    std::vector<std::string> seen;
    auto swipe = std::make_shared<SwipeGestureRecognizer>([&](GestureRecognizer&) { seen.push_back("swipe"); });
    swipe->setDirection(SwipeGestureRecognizer::Left);
    v->addGestureRecognizer(swipe);
    auto press = std::make_shared<LongPressGestureRecognizer>([&](GestureRecognizer& g) {
        // Logs only the start of a press, so one press adds one entry whatever other states reach
        // the handler.
        if (g.state() == GestureState::Began)
            seen.push_back("press");
    });
    v->addGestureRecognizer(press);
    uit::swipe(*v, -80, 0);
    uit::swipe(*v, 80, 0); // wrong direction
    EXPECT_EQ(seen, (std::vector<std::string> { "swipe" }));
    // Too short to count as a long press, so the log keeps its single swipe; 0.8 below is long
    // enough.
    uit::longPress(*v, 0.3);
    EXPECT_EQ(seen.size(), 1u);
    uit::longPress(*v, 0.8);
    EXPECT_EQ(seen.back(), "press");

    double angle = 0;
    auto rotation = std::make_shared<RotationGestureRecognizer>(
        [&](GestureRecognizer& g) { angle = static_cast<RotationGestureRecognizer&>(g).rotation(); });
    v->addGestureRecognizer(rotation);
    // Scale 1 with a turn of 0.5 makes this a pure rotation.
    uit::pinch(*v, 1, 0.5);
    EXPECT_NEAR(angle, 0.5, 0.01);
}

} // namespace
