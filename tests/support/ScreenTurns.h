#pragma once

#include "platform/os/Clock.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Toolkit.h"

#include <optional>
#include <vector>

namespace testing_support {

// What an idle window costs over a stretch of virtual time, counted as the
// desktop screen's loop driver sees it: every turn of the run loop that runs
// work is one wake-up of the main thread, and a turn that ran more than
// redraws of views' own rectangles repaints the whole window after it.
struct ScreenTurns {
    int wakeUps = 0;
    int wholeFrames = 0;
    // The rectangles views asked to be drawn again (none: the whole window).
    std::vector<std::optional<ui::Rect>> asked;

    // Moves the clock on by `seconds`, turn by turn, as the screen's driver
    // turns the loop: each turn runs the tasks due at its deadline that were
    // queued before it began.
    static ScreenTurns idle(os::RunLoop& loop, os::VirtualClock& clock, double seconds)
    {
        ScreenTurns turns;
        auto& toolkit = ui::Toolkit::current();
        toolkit.setFrameRequestHandler([&turns](const std::optional<ui::Rect>& area) { turns.asked.push_back(area); });
        const double end = clock.now() + seconds;
        toolkit.takeRedrawOnlyTasks();
        for (int guard = 0; guard < 100000; ++guard) {
            const double next = loop.nextDeadline();
            if (next < 0 || next > end)
                break;
            if (next > clock.now())
                clock.setNow(next);
            const std::size_t ran = loop.runTurn();
            if (ran == 0)
                continue;
            ++turns.wakeUps;
            if (ran > toolkit.takeRedrawOnlyTasks())
                ++turns.wholeFrames;
        }
        clock.setNow(end);
        toolkit.setFrameRequestHandler({});
        return turns;
    }

    int wholeAsks() const
    {
        int n = 0;
        for (const auto& area : asked)
            n += !area;
        return n;
    }
};

} // namespace testing_support
