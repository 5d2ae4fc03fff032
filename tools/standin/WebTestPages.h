#pragma once

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

// Web pages for scripts that drive the app's window and measure it:
// "/web/test/keys.html", two text fields whose values, focus, selection and
// the page's last key events (keydown and keyup with the key and its
// modifiers) show in the page's title; and "/web/test/moving.html?kind=
// animated|long", a page that keeps moving (transforms and a colour pulse)
// or a long page to scroll, whose title tells the rate of the page's
// animation frames over the last ten seconds, their 95th percentile gap and
// how far the page is scrolled, and reports them each second to
// "/web/test/report", which prints them on the stand-in's output
// ("report raf=R p95=P y=Y"); and "/web/test/open-document.html", one link
// across the page to the courseware guide (a PDF) at the view's width.
namespace WebTestPages {

// Answers `request` when it asks for one of the pages; false otherwise.
bool serve(const httplib::Request& request, httplib::Response& response);

} // namespace WebTestPages
