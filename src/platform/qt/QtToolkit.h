#pragma once

#include "LeftOutText.h"

#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace os {
class RunLoop;
}
namespace ui {
class TextMeasurer;
class View;
} // namespace ui

namespace qtbackend {

// Installs Qt's image codecs into ui::Image (process-wide) and, when `fonts`,
// Qt's text measurement into the current environment. Fonts need a
// QGuiApplication; codecs do not.
void installToolkitBackend(bool fonts = true);
// Qt's text measurement; without `readsGlyphRuns` it asks Qt for every caret
// position one by one, the plain walk that reading the glyphs must match.
std::shared_ptr<ui::TextMeasurer> makeTextMeasurerForTesting(bool readsGlyphRuns);
// Makes a GUI application when none exists (tests and tools that
// render offscreen); it lives until the process ends.
void ensureGuiApplication();
// Ends the application `ensureGuiApplication` made, now rather than among
// the exit handlers (a web engine must end before its libraries' statics do).
void endGuiApplication();

// Turns `loop` from Qt's event loop, as the desktop app does, for up to `ms`
// of real time or until `done` holds; `onActivity` hears every turn that
// asked the screen for a frame. Answers whether `done` came to hold.
bool driveRunLoopForTesting(
    os::RunLoop& loop, int ms, const std::function<bool()>& done, const std::function<void()>& onActivity);

// Paints `view` and its subviews offscreen at `scale` pixels per point.
ui::ImagePtr renderToImage(ui::View& view, double scale = 2.0);
// The same without any text: each text is listed in `texts` instead, in
// drawing order (what the texts are drawn over, for legibility checks).
ui::ImagePtr renderWithoutText(ui::View& view, double scale, std::vector<LeftOutText>& texts);
// The same, written as PNG; false when the file cannot be written.
bool renderToPng(ui::View& view, const std::string& path, double scale = 2.0);

} // namespace qtbackend
