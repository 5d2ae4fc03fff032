#pragma once

#include <cstdint>
#include <string>

namespace qtbackend {

// Makes Qt WebEngine the browser engine of the current environment's web
// views. Nothing of the engine loads here: its module is loaded and the
// engine started at the first web page. When that fails (no module, no
// GUI application) the reason is logged once and web views keep fetching
// pages as text.
void installWebEngine();

// Loads and starts the engine now; "" when it runs, else why it cannot.
std::string startWebEngine();

// The desktop's id of the app's top-level window, in which a web page shown
// whole and uncovered gets a window of its own that the engine draws
// directly; 0 (the default, and without a display) keeps every page a
// picture drawn by the app.
void setWebPageHostWindow(std::uintptr_t window);
// How that window shows the app's screen (scaled to fit it and centred):
// window units per point and the screen's top-left corner in the window.
void setWebPageHostFit(double scale, double left, double top);

// While one lives, the screen is painted into a picture: pages in windows
// of their own are drawn as pictures too.
class WebPageCapture {
public:
    WebPageCapture();
    ~WebPageCapture();
    WebPageCapture(const WebPageCapture&) = delete;
    WebPageCapture& operator=(const WebPageCapture&) = delete;
};

// The frames the pages' own windows have put on screen (0 before the engine starts).
long webPageFramesShown();

// The engine's views, pages and profiles that exist now; 0 when the engine
// has not started or has let go of everything after the last web page.
int webEngineObjectCountForTesting();

// What one web page load may take: `seconds` of time, and `bytes` of growth
// of the page's renderer while it loads. A load past either stops and fails
// through the page's own error path (-1001 timed out, -1103 too large).
// By default 90 s and 768 MiB.
void setWebPageLimits(double seconds, std::uint64_t bytes);

} // namespace qtbackend
