#pragma once

#include "platform/os/Clock.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Toolkit.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

// What an idle window costs over a stretch of virtual time, counted as the
// desktop screen's loop driver sees it: every turn of the run loop that
// serves a descriptor or runs work is one wake-up of the main thread, and a
// turn that ran more than redraws of views' own rectangles, or served a
// descriptor whose handler may have shown something, repaints the whole
// window after it.
struct ScreenTurns {
    int wakeUps = 0;
    int wholeFrames = 0;
    // The rectangles views asked to be drawn again (none: the whole window).
    std::vector<std::optional<ui::Rect>> asked;

    // Moves the clock on by `seconds`, turn by turn, as the screen's driver
    // turns the loop: each turn serves the ready descriptors, then runs the
    // tasks due at its deadline that were queued before it began.
    static ScreenTurns idle(os::RunLoop& loop, os::VirtualClock& clock, double seconds)
    {
        ScreenTurns turns;
        Listening listening(turns);
        const double end = clock.now() + seconds;
        for (int guard = 0; guard < 100000; ++guard) {
            const double next = loop.nextDeadline();
            if (next < 0 || next > end)
                break;
            if (next > clock.now())
                clock.setNow(next);
            turns.turn(loop);
        }
        clock.setNow(end);
        return turns;
    }

    // Turns the loop as the screen's driver does, with the clock stopped,
    // until `done` holds: replies and pictures that the transport and the
    // workers hand back arrive turn by turn. Between turns it waits (real
    // time, bounded) for a descriptor or a worker's post; false when `done`
    // did not come within `realSeconds`.
    bool runUntil(os::RunLoop& loop, const std::function<bool()>& done, double realSeconds = 20)
    {
        Listening listening(*this);
        // A worker's post rings this, as it wakes the screen's driver.
        const int posted = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        loop.setWakeHandler([posted] {
            std::uint64_t one = 1;
            [[maybe_unused]] auto written = ::write(posted, &one, sizeof one);
        });
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        bool met = true;
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                met = false;
                break;
            }
            if (turn(loop))
                continue;
            pollfd sets[2] = { { posted, POLLIN, 0 }, { loop.watchSetDescriptor(), POLLIN, 0 } };
            if (::poll(sets, sets[1].fd < 0 ? 1 : 2, 50) > 0 && (sets[0].revents & POLLIN)) {
                std::uint64_t drained;
                [[maybe_unused]] auto read = ::read(posted, &drained, sizeof drained);
            }
        }
        loop.setWakeHandler({});
        ::close(posted);
        return met;
    }

    int wholeAsks() const
    {
        int n = 0;
        for (const auto& area : asked)
            n += !area;
        return n;
    }

private:
    // Hears the frames views ask for while it lives.
    struct Listening {
        explicit Listening(ScreenTurns& turns)
        {
            auto& toolkit = ui::Toolkit::current();
            toolkit.setFrameRequestHandler(
                [&turns](const std::optional<ui::Rect>& area) { turns.asked.push_back(area); });
            toolkit.takeRedrawOnlyTasks();
            toolkit.takeQuietServes();
        }
        ~Listening() { ui::Toolkit::current().setFrameRequestHandler({}); }
    };

    // One turn of the driver; whether it woke the app.
    bool turn(os::RunLoop& loop)
    {
        auto& toolkit = ui::Toolkit::current();
        toolkit.takeRedrawOnlyTasks();
        toolkit.takeQuietServes();
        const std::size_t served = loop.dispatchWatches();
        const std::size_t quiet = toolkit.takeQuietServes();
        const std::size_t ran = loop.runTurn();
        const std::size_t redrawOnly = toolkit.takeRedrawOnlyTasks();
        if (served == 0 && ran == 0)
            return false;
        ++wakeUps;
        if (ran > redrawOnly || served > quiet)
            ++wholeFrames;
        return true;
    }
};

} // namespace testing_support
