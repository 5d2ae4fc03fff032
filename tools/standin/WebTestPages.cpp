#include "WebTestPages.h"

#include <httplib.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr const char* kTestPageType = "text/html; charset=utf-8";

std::string testDocument(std::string_view title, std::string_view body)
{
    std::string html = "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>";
    html += title;
    html += "</title><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"></head>"
            "<body style=\"margin:0;font-family:sans-serif\">";
    html += body;
    html += "</body></html>";
    return html;
}

// Every key event the page sees, and what its fields hold, in its title:
// "a=VALUE|b=VALUE|at=FOCUSED:START-END|keys=d:KEY:MODS u:KEY:MODS ..."
// (the last twelve events; modifiers c, s and a for Ctrl, Shift and Alt).
constexpr std::string_view kKeys = R"(<input id="a" autocomplete="off"
 style="display:block;box-sizing:border-box;width:100%;height:70px;font-size:22px">
<input id="b" autocomplete="off"
 style="display:block;box-sizing:border-box;width:100%;height:70px;font-size:22px;margin-top:20px">
<script>
var log = [];
var a = document.getElementById('a'), b = document.getElementById('b');
function report() {
  var f = document.activeElement;
  var at = f && f.id ? f.id + ':' + f.selectionStart + '-' + f.selectionEnd : 'none';
  document.title = 'a=' + a.value + '|b=' + b.value + '|at=' + at + '|keys=' + log.join(' ');
}
function modifiers(e) { return (e.ctrlKey ? 'c' : '') + (e.shiftKey ? 's' : '') + (e.altKey ? 'a' : ''); }
['keydown', 'keyup'].forEach(function (type) {
  document.addEventListener(type, function (e) {
    log.push(type[3] === 'd' ? 'd' : 'u');
    log[log.length - 1] += ':' + (e.key === ' ' ? 'Space' : e.key) + ':' + modifiers(e);
    if (log.length > 12)
      log.shift();
    report();
  }, true);
});
['input', 'focusin', 'select', 'click', 'keyup'].forEach(function (type) {
  document.addEventListener(type, report, true);
});
document.addEventListener('selectionchange', report);
report();
</script>)";

// The rate of animation frames over the last ten seconds, the 95th
// percentile of their gaps and the scroll offset, in the title each second.
constexpr std::string_view kFrameClock = R"(<script>
var gaps = [], last = 0;
function frame(t) {
  if (last)
    gaps.push([t, t - last]);
  last = t;
  while (gaps.length && gaps[0][0] < t - 10000)
    gaps.shift();
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
setInterval(function () {
  var sorted = gaps.map(function (g) { return g[1]; }).sort(function (x, y) { return x - y; });
  var span = gaps.length ? gaps[gaps.length - 1][0] - gaps[0][0] + gaps[0][1] : 0;
  var rate = span ? gaps.length * 1000 / span : 0;
  var p95 = sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))] : 0;
  var figures = 'raf=' + rate.toFixed(1) + ' p95=' + p95.toFixed(1) + ' y=' + Math.round(window.scrollY);
  document.title = figures;
  fetch('/web/test/report?' + figures.replace(/ /g, '&')).catch(function () { });
}, 1000);
</script>)";

constexpr std::string_view kAnimated = R"(<style>
@keyframes turn { from { transform: rotate(0deg) translateX(0); } to { transform: rotate(360deg) translateX(40px); } }
@keyframes pulse { 0% { background: #00d186; } 50% { background: #ff9a3c; } 100% { background: #00d186; } }
.box { width: 90px; height: 90px; margin: 30px auto; border-radius: 12px; animation: turn 2s linear infinite; }
.band { height: 120px; animation: pulse 1.5s ease-in-out infinite; }
</style><div class="band"></div><div class="box" style="background:#3c8dff"></div>
<div class="box" style="background:#ff5a5f;animation-duration:3s"></div><div class="band"></div>)";

std::string longPage()
{
    std::string body = "<main style=\"padding:0 16px\">";
    for (int i = 1; i <= 1200; ++i)
        body += "<p style=\"height:40px;margin:0;border-bottom:1px solid #cfeee0\">第 " + std::to_string(i)
            + " 行 line of the long page</p>";
    return body + "</main>";
}

} // namespace

namespace WebTestPages {

bool serve(const httplib::Request& request, httplib::Response& response)
{
    std::string html;
    if (request.path == "/web/test/keys.html") {
        html = testDocument("keys", kKeys);
    } else if (request.path == "/web/test/open-document.html") {
        // One link across the whole page to the courseware guide, opened at
        // the width of the view as the app opens it: a tap anywhere opens it.
        html = testDocument("open-document",
            R"(<a id="open" href="/files/courseware-guide.pdf#toolbar=0&amp;view=FitH")"
            R"( style="display:block;height:100vh;font-size:24px">教案</a>)");
    } else if (request.path == "/web/test/moving.html") {
        const std::string kind = request.get_param_value("kind");
        if (kind == "animated")
            html = testDocument("moving", std::string(kAnimated) + std::string(kFrameClock));
        else if (kind == "long")
            html = testDocument("moving", longPage() + std::string(kFrameClock));
        else
            return false;
    } else if (request.path == "/web/test/report") {
        // What a moving page measured, on the stand-in's output for the
        // benchmark that shows it.
        std::string line = "report";
        for (const char* figure : { "raf", "p95", "y" })
            line += std::string(" ") + figure + "=" + request.get_param_value(figure);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        response.status = 204;
        return true;
    } else {
        return false;
    }
    response.set_content(html, kTestPageType);
    return true;
}

} // namespace WebTestPages
