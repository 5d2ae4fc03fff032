#pragma once

#include <functional>
#include <memory>
#include <string>

namespace os {
class Environment;
}

namespace qtbackend {

struct DesktopOptions {
    std::string title = "quillmere";
    int widthPoints = 375;
    int heightPoints = 667;
    double scale = 2.0;
    // Render without a display: paint one frame to `screenshotPath` and quit.
    bool offscreen = false;
    std::string screenshotPath;
    // Offscreen: the app paints and quits by itself (`writeScreenshot`,
    // `quitDesktop`) instead of one frame after 300 ms.
    bool appDrivesExit = false;
    // A test's input-method script (a file it appends lines to), read while
    // the window runs; see `describeInputMethod`.
    std::string inputMethodScript;
    // The application became active (true) or stopped being active (false).
    std::function<void(bool active)> onActiveChanged;
    // Runs once, on the main thread, after the first frame with content is
    // painted: work the first page does not need waits for it.
    std::function<void()> afterFirstFrame;
};

// Runs the desktop application: Qt's event loop drives the environment's run
// loop, and a window of the phone's size shows the app's windows (a
// placeholder page until the app shows one). `onStarted` runs on
// the main thread once the loop turns. Returns the process exit code.
int runDesktop(
    int argc, char** argv, os::Environment& env, const DesktopOptions& options, const std::function<void()>& onStarted);

// Paints the screen as it is now into a PNG file; false when it cannot be
// written. `painted` runs once the picture is painted, before it is encoded.
bool writeScreenshot(
    const DesktopOptions& options, const std::string& path, const std::function<void()>& painted = nullptr);
// Ends the desktop loop with this exit code (on the main thread).
void quitDesktop(int code);
// What the window answers an input method now, on one line ("input method:
// enabled=1 cursor={{x, y}, {w, h}} position=N hints=N surrounding=\"...\""),
// for scripts that drive the window.
std::string describeInputMethod();

// The frames the window has painted since it opened, for benchmarks.
long framesPainted();

} // namespace qtbackend
