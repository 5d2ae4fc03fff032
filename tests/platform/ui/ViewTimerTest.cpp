#include "platform/ui/ViewTimer.h"

#include "platform/os/RunLoop.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/EnvironmentTest.h"
#include "support/ScreenTurns.h"
#include "support/UiTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace ui;
namespace uit = ui::testing;

class ViewTimerTest : public testing_support::EnvironmentTest {
protected:
    ViewTimerTest()
    {
        window = Window::create();
        window->setHidden(false);
        box = View::create({ 0, 100, 320, 100 });
        window->addSubview(box);
        line = View::create({ 10, 10, 100, 2 });
        box->addSubview(line);
        Toolkit::current().setFrameRequestHandler([this](const std::optional<Rect>& area) { asked.push_back(area); });
    }
    ~ViewTimerTest() override { Toolkit::current().setFrameRequestHandler({}); }

    // A sweep of two points a step, as a scan line moves.
    std::shared_ptr<ViewTimer> sweep(double interval = 0.25)
    {
        return ViewTimer::start(*line, interval, [this] {
            ++steps;
            Rect f = line->frame();
            line->setFrame(f.offsetBy(0, 2));
        });
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<View> box;
    std::shared_ptr<View> line;
    std::vector<std::optional<Rect>> asked;
    int steps = 0;
};

TEST_F(ViewTimerTest, AStepRepaintsOnlyWhereTheViewWasAndIs)
{
    auto timer = sweep();
    Toolkit::current().takeRedrawOnlyTasks();
    advance(0.25);
    ASSERT_EQ(steps, 1);
    // In the window's points: the box is at y 100, the line 10 below it.
    const std::vector<std::optional<Rect>> expected { Rect(10, 110, 100, 2), Rect(10, 112, 100, 2) };
    EXPECT_EQ(asked, expected) << "the whole window is never asked for";
    EXPECT_EQ(Toolkit::current().takeRedrawOnlyTasks(), 1u) << "the step says it only redrew";
    EXPECT_TRUE(timer->isStepping());

    timer.reset();
    advance(1);
    EXPECT_EQ(steps, 1) << "letting go of the timer stops it";
    EXPECT_FALSE(loop().hasPending());
}

// Out of sight in every way a view can be, the step rests with nothing
// scheduled, and the view drawn again (or its window shown again) steps on.
TEST_F(ViewTimerTest, ItStepsOnlyWhileTheViewCanBeSeen)
{
    auto bar = std::make_shared<NavigationBar>();
    bar->setTranslucent(false);
    bar->setHidden(true);
    window->addSubview(bar);
    auto timer = sweep();
    advance(1);
    ASSERT_EQ(steps, 4);

    struct Case {
        const char* name;
        std::function<void()> hide;
        std::function<void()> show;
    };
    auto& toolkit = Toolkit::current();
    const Case cases[] = {
        { "hidden itself", [&] { line->setHidden(true); }, [&] { line->setHidden(false); } },
        { "a hidden superview", [&] { box->setHidden(true); }, [&] { box->setHidden(false); } },
        { "a transparent superview", [&] { box->setAlpha(0); }, [&] { box->setAlpha(1); } },
        { "off its window",
            [&] {
                box->setFrame({ 0, 900, 320, 100 });
            },
            [&] {
                box->setFrame({ 0, 100, 320, 100 });
            } },
        { "in no window", [&] { box->removeFromSuperview(); }, [&] { window->addSubview(box); } },
        { "a minimised window", [&] { toolkit.setScreenShown(false); }, [&] { toolkit.setScreenShown(true); } },
        { "cut off by a clipping superview",
            [&] {
                box->setClipsToBounds(true);
                box->setFrame({ 0, 100, 5, 100 });
            },
            [&] {
                box->setClipsToBounds(false);
                box->setFrame({ 0, 100, 320, 100 });
            } },
        // A loading bar parked above its page lies under the navigation bar.
        { "under an opaque navigation bar",
            [&] {
                bar->setFrame({ 0, 20, 320, 44 });
                bar->setHidden(false);
                window->bringSubviewToFront(bar.get());
                box->setFrame({ 0, 30 - line->frame().y(), 320, 100 });
            },
            [&] {
                bar->setHidden(true);
                box->setFrame({ 0, 100, 320, 100 });
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hide();
        toolkit.takeRedrawOnlyTasks();
        advance(0.25);
        // The rest, and a layout pass after the hiding that finds nothing to lay out.
        EXPECT_GE(toolkit.takeRedrawOnlyTasks(), 1u) << "resting asks for no whole frame, which would wake it again";
        const int before = steps;
        EXPECT_FALSE(timer->isStepping());
        advance(5);
        EXPECT_EQ(steps, before) << "it rests out of sight";
        EXPECT_FALSE(loop().hasPending()) << "nothing is left to wake the app";
        EXPECT_TRUE(timer->isValid()) << "it still runs for its owner";

        asked.clear();
        c.show();
        advance(1);
        EXPECT_EQ(steps, before) << "seen again, it waits to be drawn";
        uit::renderPng(*window, "view_timer/seen-again");
        EXPECT_TRUE(timer->isStepping());
        advance(0.5);
        EXPECT_EQ(steps, before + 2);
    }
    // A translucent bar shows what lies under it.
    bar->setTranslucent(true);
    bar->setHidden(false);
    box->setFrame({ 0, 30 - line->frame().y(), 320, 100 });
    const int before = steps;
    advance(0.5);
    EXPECT_EQ(steps, before + 2);
    bar->setHidden(true);
    box->setFrame({ 0, 100, 320, 100 });

    // A window shown again asks for the whole screen, which draws the view.
    toolkit.setScreenShown(false);
    asked.clear();
    toolkit.setScreenShown(true);
    EXPECT_EQ(asked, (std::vector<std::optional<Rect>> { std::nullopt }));

    timer->invalidate();
    advance(1);
    EXPECT_FALSE(loop().hasPending());
}

TEST_F(ViewTimerTest, AStepMayStopItsOwnTimerAndAGoneViewEndsIt)
{
    std::shared_ptr<ViewTimer> timer;
    timer = ViewTimer::start(*line, 0.5, [&] {
        ++steps;
        timer->invalidate();
    });
    advance(2);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(timer->isValid());

    auto gone = View::create({ 0, 0, 10, 10 });
    window->addSubview(gone);
    auto orphan = ViewTimer::start(*gone, 0.1, [&] { ++steps; });
    gone->removeFromSuperview();
    gone.reset();
    advance(1);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(orphan->isValid());
    EXPECT_FALSE(loop().hasPending());
}

// A pager's step scrolls its content, which lays the pager out again (a
// carousel tiles its next page in). That layout is the step's own: it stays
// inside the view's rectangle, so the window's layout pass after it finds
// nothing to do and no turn repaints the whole window. A step that also
// moves what lies around the view still gets its whole frame.
TEST_F(ViewTimerTest, AStepLaysOutItsOwnViewAndTheWindowsPassAsksForNoWholeFrame)
{
    class Pager : public View {
    public:
        using View::View;
        void layoutSubviews() override { ++layouts; }
        int layouts = 0;
    };
    struct Case {
        const char* name;
        bool movesAround;
    };
    const Case cases[] = { { "a page turn inside the view", false }, { "a step that also moves its superview", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pager = std::make_shared<Pager>(Rect { 10, 20, 200, 50 });
        box->addSubview(pager);
        runUntilIdle();
        const int laidOut = pager->layouts;
        double x = 0;
        auto timer = ViewTimer::start(*pager, 0.5, [&] {
            x += 200;
            pager->setBounds({ { x, 0 }, { 200, 50 } });
            if (c.movesAround)
                box->setNeedsLayout();
        });
        const auto turns = testing_support::ScreenTurns::idle(loop(), clock(), 2.0);
        EXPECT_EQ(pager->layouts, laidOut + 4) << "laid out once a step";
        EXPECT_EQ(turns.wholeAsks(), 0);
        if (c.movesAround) {
            EXPECT_EQ(turns.wholeFrames, 4) << "what moves around the view is drawn again";
        } else {
            EXPECT_EQ(turns.wholeFrames, 0) << "no layout pass of the window repaints it whole";
            EXPECT_LE(turns.wakeUps, 8) << "a step and the window's empty pass after it";
        }
        for (const auto& area : turns.asked) {
            ASSERT_TRUE(area);
            EXPECT_TRUE(Rect(10, 120, 200, 50).contains(*area))
                << area->x() << "," << area->y() << " " << area->width() << "x" << area->height();
        }
        timer.reset();
        pager->removeFromSuperview();
        runUntilIdle();
    }
}

} // namespace
