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

// The engine's views, pages and profiles that exist now; 0 when the engine
// has not started or has let go of everything after the last web page.
int webEngineObjectCountForTesting();

// What one web page load may take: `seconds` of time, and `bytes` of growth
// of the page's renderer while it loads. A load past either stops and fails
// through the page's own error path (-1001 timed out, -1103 too large).
// By default 90 s and 768 MiB.
void setWebPageLimits(double seconds, std::uint64_t bytes);

} // namespace qtbackend
