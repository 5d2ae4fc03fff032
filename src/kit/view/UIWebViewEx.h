#pragma once

#include "kit/app/AppUrlSchemeRoute.h"
#include "kit/data/model/DataItem.h"
#include "platform/ui/WebView.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

// The web view of the application's web pages. It is its own platform
// delegate: it never loads an action address, dispatches one only for a
// trusted page (the main frame's address passes `DataHttpUri::isTrustedUrl`,
// the request is for the main frame and the document that started it, when
// the page started it, has a trusted origin), passes the page events on to its
// owner (`eventDelegate`, not owned) and carries three bridge commands.
class UIWebViewEx : public ui::WebView, public ui::WebViewDelegate, public AppUrlSchemeRoute {
public:
    explicit UIWebViewEx(const ui::Rect& frame = {});
    // The web view, made its own platform delegate.
    static std::shared_ptr<UIWebViewEx> create(const ui::Rect& frame = {});
    std::string className() const override { return "UIWebViewEx"; }

    // A delegate becomes the event delegate (this web view counts as none);
    // nothing clears both the event delegate and the platform delegate.
    void setDelegate(const std::shared_ptr<ui::WebViewDelegate>& delegate);
    std::shared_ptr<ui::WebViewDelegate> eventDelegate() const { return eventDelegate_.lock(); }

    // Detaches the owner and the platform delegate, then stops: no event
    // reaches the owner afterwards.
    void stopLoading();

    // YES when the page now shown is trusted; otherwise shows the
    // "Untrusted operating" alert and answers NO.
    bool checkCurrentTrustedUrl();
    // YES when `url` is a plain http(s) address whose host (no user part; a
    // port only where the service's setting names it) is a trusted one.
    static bool isTrustedPageURL(const std::string& url);

    void callJavascriptFunc(const std::string& name) { callJavascriptFunc(name, nullptr); }
    // Calls the page's global function `name` with the record (as a JSON
    // object whose "func" is the name); script errors are swallowed.
    void callJavascriptFunc(const std::string& name, const DataItemPtr& dict);

    // Bridge commands.
    bool webview_fetch_user_info(AppUrlSchemeCall& call);
    bool webview_login_and_callback(AppUrlSchemeCall& call);
    bool webview_exit_and_runcmd(AppUrlSchemeCall& call);

    // ui::WebViewDelegate
    std::optional<bool> shouldStartLoadWithRequest(
        ui::WebView& webView, const ui::URLRequest& request, ui::WebNavigationType type) override;
    void webViewDidStartLoad(ui::WebView& webView) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void didFailLoadWithError(ui::WebView& webView, const ui::WebError& error) override;

    // AppUrlSchemeRoute
    std::optional<bool> callAppAction(std::string_view action, AppUrlSchemeCall& call) override;

private:
    bool handOnWebView(AppUrlSchemeCall& call);
    void dispatchAction(const std::string& url);

    std::weak_ptr<ui::WebViewDelegate> eventDelegate_;
};
