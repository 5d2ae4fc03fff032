// The desktop screen paints only when something may have changed: a turn of
// the run loop that ran work, or a view that says its content changed. An
// idle loop asks for no frame.
#include "platform/qt/QtToolkit.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/View.h"

#include "support/EnvironmentTest.h"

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
    auto view = ui::View::create({ 0, 0, 10, 10 });
    int frames = 0;
    ui::Toolkit::current().setFrameRequestHandler([&] { ++frames; });
    view->setNeedsDisplay();
    EXPECT_EQ(frames, 1);
    ui::Toolkit::current().setFrameRequestHandler(nullptr);
    view->setNeedsDisplay();
    EXPECT_EQ(frames, 1);
}

} // namespace
