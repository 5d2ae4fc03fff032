#include "UIWebViewEx.h"

#include "kit/app/AppClosableController.h"
#include "kit/app/AppUrlScheme.h"
#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/category/UIViewController+ORV.h"
#include "kit/constant/LibStrings.h"
#include "kit/net/DataHttpUri.h"
#include "kit/tips/Tips.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>
#include <cctype>
#include <span>

namespace {

constexpr AppUrlSchemeAction<UIWebViewEx> kBridgeCommands[] = {
    { "webview_fetch_user_info", &UIWebViewEx::webview_fetch_user_info },
    { "webview_login_and_callback", &UIWebViewEx::webview_login_and_callback },
    { "webview_exit_and_runcmd", &UIWebViewEx::webview_exit_and_runcmd },
};

// The "scheme://host[:port]" of a plain web address: the scheme http or https
// in any case, then a host of letters, digits, "-" and "." only and at most a
// port of digits, so a user part, a backslash or an encoded character make
// the address unusable.
std::optional<std::string> webOrigin(const std::string& url)
{
    std::string lowered = url;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string scheme;
    if (lowered.rfind("https://", 0) == 0)
        scheme = "https";
    else if (lowered.rfind("http://", 0) == 0)
        scheme = "http";
    else
        return std::nullopt;
    std::string_view rest = std::string_view(lowered).substr(scheme.size() + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    std::string_view host = authority.substr(0, authority.find(':'));
    std::string_view port = host.size() < authority.size() ? authority.substr(host.size() + 1) : std::string_view();
    if (host.size() < authority.size()
        && (port.empty() || port.size() > 5
            || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return c >= '0' && c <= '9'; })))
        return std::nullopt;
    if (host.empty() || host.front() == '.' || host.back() == '.' || host.find("..") != std::string_view::npos)
        return std::nullopt;
    bool plain = std::all_of(host.begin(), host.end(),
        [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'; });
    if (!plain)
        return std::nullopt;
    return scheme + "://" + std::string(authority);
}

} // namespace

UIWebViewEx::UIWebViewEx(const ui::Rect& frame)
    : ui::WebView(frame)
{
}

std::shared_ptr<UIWebViewEx> UIWebViewEx::create(const ui::Rect& frame)
{
    // A browser engine started for this web view judges the app's action
    // addresses by the document that asks for them.
    ui::WebView::setActionSchemes(AppUrlScheme::getAppNativeURLProtocols());
    auto webView = std::make_shared<UIWebViewEx>(frame);
    webView->ui::WebView::setDelegate(webView);
    return webView;
}

void UIWebViewEx::setDelegate(const std::shared_ptr<ui::WebViewDelegate>& delegate)
{
    if (!delegate) {
        eventDelegate_.reset();
        ui::WebView::setDelegate({});
        return;
    }
    auto self = os::sharedSelf(this);
    eventDelegate_.reset();
    if (delegate.get() != static_cast<ui::WebViewDelegate*>(this))
        eventDelegate_ = delegate;
    ui::WebView::setDelegate(self);
}

void UIWebViewEx::stopLoading()
{
    ui::WebView::setDelegate({});
    eventDelegate_.reset();
    ui::WebView::stopLoading();
}

bool UIWebViewEx::isTrustedPageURL(const std::string& url)
{
    auto origin = webOrigin(url);
    return origin && DataHttpUri::isTrustedUrl(*origin + "/");
}

bool UIWebViewEx::checkCurrentTrustedUrl()
{
    if (isTrustedPageURL(request().url))
        return true;
    Tips::showAlert(LibStrings::get_common_text_untrusted_operating());
    return false;
}

void UIWebViewEx::callJavascriptFunc(const std::string& name, const DataItemPtr& dict)
{
    if (name.empty())
        return;
    auto record = dict ? dict->copy() : DataItem::create();
    record->setString(name, "func");
    std::string json = record->toJSONString();
    if (json.empty())
        return;
    // The record travels as an escaped JSON text that the page parses; it is
    // never evaluated as script.
    std::string script = "(function(){try {var result = JSON.parse(decodeURIComponent(\""
        + NSStringMisc::urlEncoding(json) + "\"));window[result.func](result);} catch(e){}})();";
    stringByEvaluatingJavaScript(script);
}

bool UIWebViewEx::handOnWebView(AppUrlSchemeCall& call)
{
    call.webView = os::sharedSelf(this);
    return false;
}

bool UIWebViewEx::webview_fetch_user_info(AppUrlSchemeCall& call)
{
    return handOnWebView(call);
}

bool UIWebViewEx::webview_login_and_callback(AppUrlSchemeCall& call)
{
    return handOnWebView(call);
}

bool UIWebViewEx::webview_exit_and_runcmd(AppUrlSchemeCall& call)
{
    std::string cmd = call.param ? call.param->getString("cmd") : std::string();
    // The page this web view stands in closes, even when another is in front.
    if (auto page = ControllerPresenter::presenterFor(*this)) {
        if (auto* closable = dynamic_cast<AppClosableController*>(page.get()))
            closable->closeViewController(false);
        else
            UIViewControllerORV::closeViewController(*page, false);
    }
    AppUrlScheme::parserAppNativeURI(cmd, nullptr);
    return true;
}

std::optional<bool> UIWebViewEx::callAppAction(std::string_view action, AppUrlSchemeCall& call)
{
    return callAppActionFromTable<UIWebViewEx>(*this, kBridgeCommands, action, call);
}

void UIWebViewEx::dispatchAction(const std::string& url)
{
    if (AppUrlScheme::parserAppNativeURI(url, this))
        return;
    auto owner = eventDelegate();
    if (!owner)
        return;
    AppUrlScheme::parserAppNativeURI(url, dynamic_cast<AppUrlSchemeRoute*>(owner.get()));
}

std::optional<bool> UIWebViewEx::shouldStartLoadWithRequest(
    ui::WebView& webView, const ui::URLRequest& request, ui::WebNavigationType type)
{
    if (AppUrlScheme::isAppNativeURI(request.url)) {
        // A frame inside the page is not the page the trust test vouches
        // for, whether it moves itself or the whole page: a request is
        // judged by the document that started it as well as by the page.
        auto keep = sharedFromThis();
        if (!request.mainFrame || (request.initiator && !isTrustedPageURL(*request.initiator))) {
            Tips::showAlert(LibStrings::get_common_text_untrusted_operating());
            return false;
        }
        if (checkCurrentTrustedUrl())
            dispatchAction(request.url);
        return false;
    }
    if (auto owner = eventDelegate())
        return owner->shouldStartLoadWithRequest(webView, request, type).value_or(true);
    return true;
}

void UIWebViewEx::webViewDidStartLoad(ui::WebView& webView)
{
    if (auto owner = eventDelegate())
        owner->webViewDidStartLoad(webView);
}

void UIWebViewEx::webViewDidFinishLoad(ui::WebView& webView)
{
    if (auto owner = eventDelegate())
        owner->webViewDidFinishLoad(webView);
}

void UIWebViewEx::didFailLoadWithError(ui::WebView& webView, const ui::WebError& error)
{
    if (auto owner = eventDelegate())
        owner->didFailLoadWithError(webView, error);
}
