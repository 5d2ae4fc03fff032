// The desktop screen paints only when something may have changed: a turn of
// the run loop that ran work, or a view that says its content changed (only
// its own rectangle then). An idle loop asks for no frame.
#include "platform/qt/QtToolkit.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"

#include <optional>
#include <vector>

namespace {

using QtRunLoopDriverTest = testing_support::EnvironmentTest;

TEST_F(QtRunLoopDriverTest, OnlyTurnsThatRanWorkAskForAFrame)
{
    auto& loop = os::Environment::current().runLoop();
    int frames = 0;
    auto count = [&] { ++frames; };

    EXPECT_FALSE(qtbackend::driveRunLoopForTesting(loop, 100, {}, count));
    EXPECT_EQ(frames, 0) << "an idle loop woke the screen";

    bool ran = false;
    loop.post([&] { ran = true; });
    EXPECT_TRUE(qtbackend::driveRunLoopForTesting(
        loop, 5000, [&] { return ran && frames > 0; }, count));

    const int afterWork = frames;
    qtbackend::driveRunLoopForTesting(loop, 100, {}, count);
    EXPECT_EQ(frames, afterWork) << "the screen kept waking after the work was done";
}

TEST_F(QtRunLoopDriverTest, AViewWhoseContentChangedAsksForAFrame)
{
    auto window = ui::Window::create();
    auto box = ui::View::create({ 0, 100, 200, 200 });
    auto view = ui::View::create({ 10, 20, 30, 40 });
    box->addSubview(view);
    window->addSubview(box);
    std::vector<std::optional<ui::Rect>> frames;
    ui::Toolkit::current().setFrameRequestHandler([&](const std::optional<ui::Rect>& area) { frames.push_back(area); });
    view->setNeedsDisplay();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (ui::Rect { 10, 120, 30, 40 })) << "only the view's own rectangle, in the window's points";
    box->removeFromSuperview();
    view->setNeedsDisplay();
    EXPECT_EQ(frames.size(), 1u) << "a view no window shows cannot be seen changing";
    window->addSubview(box);
    ui::Toolkit::current().setFrameRequestHandler(nullptr);
    view->setNeedsDisplay();
    EXPECT_EQ(frames.size(), 1u);
}

// A step of a spinner redraws the spinner, not the whole window.
TEST_F(QtRunLoopDriverTest, ATurnThatOnlyRedrewAsksForNoWholeFrame)
{
    auto& loop = os::Environment::current().runLoop();
    auto window = ui::Window::create();
    window->setHidden(false);
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
    spinner->setFrame({ 50, 60, 20, 20 });
    window->addSubview(spinner);
    loop.runUntilIdle();
    std::vector<std::optional<ui::Rect>> areas;
    ui::Toolkit::current().setFrameRequestHandler([&](const std::optional<ui::Rect>& area) { areas.push_back(area); });
    int whole = 0;
    spinner->startAnimating();
    loop.runUntilIdle();
    areas.clear();
    for (int step = 1; step <= 3; ++step) {
        clock().setNow(clock().now() + 0.1);
        EXPECT_TRUE(qtbackend::driveRunLoopForTesting(
            loop, 5000, [&] { return spinner->phase() == step; }, [&] { ++whole; }));
    }
    EXPECT_EQ(whole, 0) << "a spinner's step repainted the whole window";
    ASSERT_FALSE(areas.empty());
    for (auto& area : areas)
        EXPECT_EQ(area, (ui::Rect { 50, 60, 20, 20 }));
    spinner->stopAnimating();
    ui::Toolkit::current().setFrameRequestHandler(nullptr);
}

} // namespace
