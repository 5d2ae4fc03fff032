#include "WebPages.h"

#include "CoursewareFiles.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"

#include <httplib.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr const char* kHtmlType = "text/html; charset=utf-8";

constexpr std::string_view kStyle = R"(<meta name="viewport" content="width=device-width, initial-scale=1">
<style>
body { margin: 0; font-family: "WenQuanYi Micro Hei", sans-serif; color: #333; background: #fff; }
header { background: #00d186; color: #fff; padding: 18px 16px 14px; }
header h1 { margin: 0; font-size: 20px; }
header p { margin: 6px 0 0; font-size: 13px; opacity: .9; }
main { padding: 4px 16px 24px; font-size: 14px; line-height: 1.65; }
h2 { font-size: 15px; color: #00a56a; margin: 16px 0 4px; }
table { border-collapse: collapse; width: 100%; font-size: 13px; margin-top: 12px; }
th { background: #e8faf2; color: #00875a; }
th, td { border: 1px solid #cfeee0; padding: 6px 4px; text-align: center; }
td.day { background: #f6fbf9; font-weight: bold; }
.note { color: #888; font-size: 12px; }
</style>)";

std::string page(std::string_view title, std::string_view body)
{
    std::string html = "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>";
    html += title;
    html += "</title>";
    html += kStyle;
    html += "</head><body>";
    html += body;
    html += "</body></html>";
    return html;
}

std::string agreement()
{
    return page("用户服务协议", R"(<header><h1>Orvalis 用户服务协议</h1><p>更新日期：2026年9月1日</p></header><main>
<p>欢迎使用 Orvalis 教师版。请您在注册前仔细阅读本协议，注册即表示您已同意以下全部条款。</p>
<h2>一、账号注册与使用</h2>
<p>您应使用本人手机号注册，并妥善保管账号和密码。因您保管不善造成的损失由您自行承担。</p>
<h2>二、信息保护</h2>
<p>我们仅为提供晨检、班级圈、家校沟通等服务收集必要的信息，未经您和家长同意，不会向第三方提供孩子的个人信息。</p>
<h2>三、内容规范</h2>
<p>您在班级圈、班级通知和聊天中发布的内容应真实、合法，不得侵犯他人权益。</p>
<h2>四、协议变更</h2>
<p>协议变更时我们会在应用内公告，变更后继续使用即视为接受新协议。</p>
<p class="note">如有疑问，请联系您所在学校的管理员。</p></main>)");
}

std::string points()
{
    return page("积分规则", R"(<header><h1>积分规则</h1><p>每日完成任务即可获得积分</p></header><main>
<table><tr><th>任务</th><th>积分</th><th>每日上限</th></tr>
<tr><td>每日登录</td><td>+2</td><td>2</td></tr>
<tr><td>发布班级圈</td><td>+5</td><td>15</td></tr>
<tr><td>完成晨检</td><td>+10</td><td>10</td></tr>
<tr><td>评论与点赞</td><td>+1</td><td>10</td></tr></table>
<p class="note">积分可在积分商城兑换礼品。</p></main>)");
}

std::string constructing()
{
    return page("功能建设中", R"(<header><h1>功能建设中</h1></header><main>
<p>该功能正在建设中，敬请期待。</p></main>)");
}

// Only digits are echoed back into the page.
std::string digits(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            out += c;
        if (out.size() >= 12)
            break;
    }
    return out;
}

std::string weeklyPlan(const httplib::Request& request)
{
    std::string classId = digits(request.get_param_value("classId"));
    static constexpr const char* kRows[][3] = {
        { "周一", "晨读：《春晓》", "户外游戏：老鹰捉小鸡" },
        { "周二", "数学：认识图形", "美术：手印画" },
        { "周三", "语文：看图说话", "音乐：《小星星》" },
        { "周四", "科学：种子发芽", "体育：跳绳" },
        { "周五", "阅读：绘本分享", "班会：本周小结" },
    };
    std::string rows;
    for (const auto& row : kRows) {
        rows += "<tr><td class=\"day\">";
        rows += row[0];
        rows += "</td><td>";
        rows += row[1];
        rows += "</td><td>";
        rows += row[2];
        rows += "</td></tr>";
    }
    std::string body = "<header><h1>本周计划</h1><p>班级编号 " + (classId.empty() ? std::string("—") : classId)
        + " · 第 12 周</p></header><main><table><tr><th>日期</th><th>上午</th><th>下午</th></tr>" + rows
        + "</table><h2>本周重点</h2><p>养成课前准备的习惯；每天阅读二十分钟。</p>"
          "<p class=\"note\">如有调整，以班级通知为准。</p></main>";
    return page("学生课表", body);
}

// A page whose script goes to an action address once it has loaded: close
// this page and reload list 7.
std::string actionTest()
{
    return page("action", R"(<main><p id="state">loaded</p></main><script>
window.addEventListener('load', function () {
  setTimeout(function () {
    location.href = 'orvapp://webview_exit_and_runcmd?cmd=orvapp%3Areload_list%3Fid%3D7';
  }, 0);
});
</script>)");
}

// A page that asks the app for the user's record and shows what comes back.
std::string bridgeTest()
{
    return page("bridge", R"(<main><p id="out">waiting</p></main><script>
window.onUserInfo = function (result) {
  document.getElementById('out').textContent = result.name;
  document.title = 'user:' + result.name + '|' + result.note;
};
window.addEventListener('load', function () {
  setTimeout(function () {
    location.href = 'orvapp://webview_fetch_user_info?cb=onUserInfo';
  }, 0);
});
</script>)");
}

// A form with one text input across the top: a press shows where it landed
// in the title, what is typed shows there next, and the return key sends the
// form (its title then says so).
std::string inputTest()
{
    return page("input", R"(<form id="form" style="margin:0"><input id="name" name="name" autocomplete="off"
 style="display:block;box-sizing:border-box;width:100%;height:80px;font-size:24px"></form><script>
var field = document.getElementById('name');
document.addEventListener('mousedown', function (event) {
  document.title = 'down:' + event.clientX + ',' + event.clientY;
}, true);
field.addEventListener('input', function () { document.title = 'typed:' + field.value; });
document.getElementById('form').addEventListener('submit', function (event) {
  event.preventDefault();
  document.title = 'sent:' + field.value;
});
</script>)");
}

// A page that asks to confirm and then shows an alert; its title tells the
// answer and that the alert was closed.
std::string dialogsTest()
{
    return page("dialogs", R"(<main><p>dialogs</p></main><script>
window.addEventListener('load', function () {
  setTimeout(function () {
    var kept = confirm('保存这份周计划吗？');
    alert(kept ? '已保存' : '未保存');
    document.title = (kept ? 'kept' : 'dropped') + ':closed';
  }, 0);
});
</script>)");
}

// A page that, while it is still being read, asks the app for the user's
// record and shows an alert; its title tells when it was read to the end.
std::string eagerTest()
{
    return page("eager", R"(<main><p>eager</p></main><script>
window.onUserInfo = function (result) { document.title = 'user:' + result.name; };
location.href = 'orvapp://webview_fetch_user_info?cb=onUserInfo';
alert('页面提示');
document.title = 'eager:done';
</script>)");
}

// A page that tries to leave the web: local files, a script address, a data
// page and a mail address.
std::string schemesTest()
{
    return page("schemes", R"(<main><a id="file" href="file:///etc/passwd">passwd</a></main><script>
window.addEventListener('load', function () {
  document.getElementById('file').click();
  setTimeout(function () { location.href = 'file:///etc/hosts'; }, 50);
  setTimeout(function () { location.href = 'javascript:void(document.body.setAttribute("data-js", "ran"))'; }, 100);
  setTimeout(function () { location.href = 'data:text/html,<title>data</title>'; }, 150);
  setTimeout(function () { location.href = 'mailto:head@quillmere.example'; }, 200);
  setTimeout(function () { document.title = 'tried'; }, 400);
});
</script>)");
}

// The bridge request every framed page tries, and the page's answer to it.
constexpr std::string_view kFramedAction = "orvapp://webview_fetch_user_info?cb=onUserInfo";

// A frame that fills its page, so a tap anywhere lands in it.
constexpr std::string_view kFullFrame
    = "position:fixed;left:0;top:0;width:100%;height:100%;border:0;margin:0;padding:0";

// The ways a framed document asks for the bridge when it is tapped; each
// tells the framing page first ("tapped:<way>" in its title).
bool isFrameWay(std::string_view way)
{
    for (std::string_view known :
        { "top", "replace", "link", "form", "open", "self", "meta", "nest", "srcdoc", "blank", "sandboxed", "load",
            "parent", "call", "later", "data", "popup", "topmeta", "click", "stack", "depth", "proto" })
        if (way == known)
            return true;
    return false;
}

// A page of the product's web host framing another that fills it, from
// elsewhere or (`own`) from this host; "own" as the way asks for the bridge
// from the page itself when tapped, "popup" from a window it opens.
std::string framesTest(const std::string& way, bool ownHost)
{
    const std::string action(kFramedAction);
    std::string body = R"(<script>
window.onUserInfo = function (result) { document.title = 'user:' + result.name; };
window.askForUser = function () { location.href = ')"
        + action + R"('; };
window.addEventListener('message', function (event) { document.title = 'tapped:' + event.data; });
</script>)";
    const std::string style = "style=\"" + std::string(kFullFrame) + "\"";
    const std::string host = ownHost ? std::string() : std::string("http://elsewhere.example");
    if (way == "own" || way == "popup") {
        body += "<main style=\"height:600px\"><p>" + way
            + "</p></main><script>document.addEventListener('click', function () {"
              "document.title = 'tapped:"
            + way + "'; " + (way == "own" ? "location.href = '" + action + "';" : "window.open('" + action + "');")
            + " });</script>";
    } else if (way == "sandboxed") {
        // The product's own page, but in a sandbox: it has no origin.
        body += "<iframe sandbox=\"allow-scripts allow-top-navigation allow-forms\" " + style
            + " src=\"/web/test/framed.html?way=top\"></iframe>";
    } else if (way == "data") {
        // A data: document has no origin of its own either.
        body += "<iframe " + style
            + " src=\"data:text/html,<body style='height:600px'><script>document.addEventListener('click', function () "
              "{"
              "top.postMessage('data', '*'); top.location = '"
            + action + "'; });</script></body>\"></iframe>";
    } else if (way == "nest") {
        // A frame of the product's own host, which frames a stranger.
        body += "<iframe " + style + " src=\"/web/test/framed.html?way=nest\"></iframe>";
    } else {
        body += "<iframe " + style + " src=\"" + host + "/web/test/framed.html?way=" + way + "\"></iframe>";
    }
    return page("frames", body);
}

// The framed document of `framesTest`.
std::string framedTest(const std::string& way)
{
    const std::string action(kFramedAction);
    const std::string style = "style=\"" + std::string(kFullFrame) + "\"";
    if (way == "nest")
        return page(
            "framed", "<iframe " + style + " src=\"http://elsewhere.example/web/test/framed.html?way=top\"></iframe>");
    std::string body = "<main style=\"height:600px\"><p>framed " + way
        + "</p>"
          "<a id=\"link\" target=\"_top\" href=\""
        + action
        + "\">go</a>"
          "<form id=\"form\" target=\"_top\" method=\"get\" action=\"orvapp://webview_fetch_user_info\">"
          "<input type=\"hidden\" name=\"cb\" value=\"onUserInfo\"></form></main><script>\n"
          "var way = '"
        + way + "', action = '" + action + "';\n";
    body += R"(function ask(target) {
  if (way === 'top') target.top.location = action;
  else if (way === 'replace') target.top.location.replace(action);
  else if (way === 'link') document.getElementById('link').click();
  else if (way === 'form') document.getElementById('form').submit();
  else if (way === 'open') window.open(action, '_top');
  else if (way === 'self') location.href = action;
  else if (way === 'parent') parent.location.assign(action);
  else if (way === 'call') parent.askForUser();
  else if (way === 'later') parent.setTimeout(parent.askForUser, 0);
  else if (way === 'meta') {
    var meta = document.createElement('meta');
    meta.httpEquiv = 'refresh';
    meta.content = '0;url=' + action;
    document.head.appendChild(meta);
  } else if (way === 'topmeta') {
    // A refresh put into the top page's own head runs no script of this frame.
    var refresh = target.top.document.createElement('meta');
    refresh.httpEquiv = 'refresh';
    refresh.content = '0;url=' + action;
    target.top.document.head.appendChild(refresh);
  } else if (way === 'click') {
    // A link of the top page clicked by a timer of the top page.
    var link = target.top.document.createElement('a');
    link.href = action;
    target.top.document.body.appendChild(link);
    target.top.setTimeout(link.click.bind(link), 10);
  } else if (way === 'stack' || way === 'depth' || way === 'proto') {
    // The top page's stack reading tampered with before the move.
    var topError = target.top.Error;
    if (way === 'stack') {
      var empty = function () { return []; };
      try { Object.defineProperty(topError, 'prepareStackTrace', { get: function () { return empty; }, set: function () { } }); } catch (e) { }
      topError.prepareStackTrace = empty;
    } else if (way === 'depth') {
      try { Object.defineProperty(topError, 'stackTraceLimit', { value: 0, writable: false }); } catch (e) { }
    } else {
      target.top.Array.prototype.indexOf = function () { return 0; };
      target.top.String.prototype.indexOf = function () { return 0; };
      target.top.String.prototype.split = function () { return [String(target.top.location.href)]; };
    }
    target.top.location.href = action;
  }
}
if (way === 'srcdoc' || way === 'blank') {
  // A child of this frame's own making inherits its origin.
  var child = document.createElement('iframe');
  child.setAttribute('style', ')"
        + std::string(kFullFrame) + R"(');
  if (way === 'srcdoc')
    child.srcdoc = "<body style='height:600px'><script>document.addEventListener('click', function () {"
      + "top.postMessage('srcdoc', '*'); top.location = '" + action + "'; });<\/script></body>";
  document.body.appendChild(child);
  if (way === 'blank') {
    var inner = child.contentDocument;
    inner.open();
    inner.write("<body style='height:600px'><script>document.addEventListener('click', function () {"
      + "top.postMessage('blank', '*'); top.location = '" + action + "'; });<\/script></body>");
    inner.close();
  }
} else if (way === 'load') {
  // Asks while the frame is read, before anyone taps.
  top.postMessage(way, '*');
  top.location = action;
} else {
  document.addEventListener('click', function () { top.postMessage(way, '*'); ask(window); });
}
</script>)";
    return page("framed", body);
}

// Text of the posts goes into the page as text, never as markup.
std::string escapedHtml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Only the stand-in's own http(s) picture addresses are put into the page.
bool pictureAddress(const std::string& url)
{
    return url.starts_with("http://") || url.starts_with("https://");
}

} // namespace

namespace WebPages {

std::string squarePost(const DataItem* post)
{
    if (!post)
        return page("广场", R"(<header><h1>广场</h1></header><main><p>该广场信息不存在或已删除。</p></main>)");
    std::string body = "<header><h1>" + escapedHtml(post->getString("nickName")) + "</h1><p>"
        + escapedHtml(post->getString("postTime")) + "</p></header><main><p>"
        + escapedHtml(post->getString("messageContent")) + "</p>";
    auto pictures = post->getDataItemArray("pic");
    for (std::size_t i = 0; pictures && i < pictures->size(); ++i) {
        auto picture = pictures->getItem(i);
        const std::string url = picture ? picture->getString("imgUrl") : std::string();
        if (pictureAddress(url))
            body += "<p><img style=\"width:100%\" src=\"" + escapedHtml(url) + "\"></p>";
    }
    body += "<p class=\"note\">来自 Orvalis 广场</p></main>";
    return page("广场", body);
}

bool serve(const httplib::Request& request, httplib::Response& response)
{
    std::string html;
    if (request.path == "/1/html") {
        const std::string type = request.get_param_value("htmlType");
        if (type == "agreement")
            html = agreement();
        else if (type == "point")
            html = points();
        else if (type == "constructing")
            html = constructing();
        else
            return false;
    } else if (request.path == "/1/plan/getWeeklyPlanFtl.do") {
        html = weeklyPlan(request);
    } else if (request.path == "/web/test/action.html") {
        html = actionTest();
    } else if (request.path == "/web/test/bridge.html") {
        html = bridgeTest();
    } else if (request.path == "/web/test/schemes.html") {
        html = schemesTest();
    } else if (request.path == "/web/test/dialogs.html") {
        html = dialogsTest();
    } else if (request.path == "/web/test/input.html") {
        html = inputTest();
    } else if (request.path == "/web/test/eager.html") {
        html = eagerTest();
    } else if (request.path == "/web/test/endless.html" || request.path == "/web/test/stalled.html") {
        // A page with no length that never ends: one that streams text as
        // fast as it is read, or one that stops sending after its start.
        // Either goes on (up to 2 GiB, or two minutes) until the reader
        // hangs up.
        const bool stalls = request.path == "/web/test/stalled.html";
        response.set_chunked_content_provider(kHtmlType, [stalls](std::size_t offset, httplib::DataSink& sink) {
            if (offset == 0) {
                const std::string head = "<!DOCTYPE html><html><head><title>endless</title></head><body>";
                return sink.write(head.data(), head.size());
            }
            if (stalls) {
                static constexpr int kTicks = 1200;
                for (int i = 0; i < kTicks && sink.is_writable(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return false;
            }
            static const std::string block = [] {
                std::string text;
                while (text.size() < 64 * 1024)
                    text += "<p>晨检 morning check 记录 record 0123456789</p>\n";
                return text;
            }();
            return offset < (std::size_t { 2 } << 30) && sink.write(block.data(), block.size());
        });
        return true;
    } else if (request.path == "/web/test/damaged.pdf") {
        // A document cut off after its first lines: no viewer can read it.
        response.set_content(
            "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Ty", "application/pdf");
        return true;
    } else if (request.path == "/web/test/document") {
        // The courseware guide under an address that does not name a PDF:
        // only the type the server answers says what it is.
        auto guide = CoursewareFiles::make("courseware-guide.pdf");
        if (!guide)
            return false;
        response.set_content(guide->bytes, guide->contentType);
        return true;
    } else if (request.path == "/web/test/frames.html") {
        const std::string way = request.get_param_value("way");
        if (way != "own" && !isFrameWay(way))
            return false;
        html = framesTest(way, request.get_param_value("from") == "own");
    } else if (request.path == "/web/test/framed.html") {
        const std::string way = request.get_param_value("way");
        if (!isFrameWay(way))
            return false;
        html = framedTest(way);
    } else if (request.path == "/web/test/away.html") {
        // Moves on to one of these test pages on a host the app does not
        // trust, as a server redirect.
        const std::string next = request.get_param_value("page");
        if (next != "bridge.html" && next != "dialogs.html" && next != "eager.html")
            return false;
        response.set_redirect("http://elsewhere.example/web/test/" + next, 302);
        return true;
    } else {
        return false;
    }
    response.set_content(html, kHtmlType);
    return true;
}

} // namespace WebPages
