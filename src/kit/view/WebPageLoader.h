#pragma once

#include "platform/ui/WebView.h"

#include <cstddef>
#include <string_view>

// Fetches the pages the app's web views open, over the kit's HTTP transport,
// and reads a title and plain text out of each for the desktop web view.
class WebPageLoader {
public:
    // A body above this fails the load as too large (a page is text, not a download).
    static constexpr std::size_t kMaxBodyBytes = 2 * 1024 * 1024;
    // The text shown is cut here, at a character boundary.
    static constexpr std::size_t kMaxTextBytes = 20000;

    // Makes this the web views' loader in the current environment.
    static void install();
    // The <title> and the visible text of an HTML page: scripts, styles and
    // tags dropped, the common entities decoded, white space folded.
    static ui::WebPage readPage(std::string_view html);
};
