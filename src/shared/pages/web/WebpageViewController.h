#pragma once

#include "kit/view/EventLoadingView.h"
#include "shared/view/BaseViewController.h"

#include "platform/ui/WebView.h"

#include <memory>
#include <string>

class UILoadingView;
class UIWebViewEx;

// One web page inside the application, under the navigation bar, with a
// loading bar that slides in while the page loads and a retry view when it
// cannot be loaded. `openUrl` is how pages open an address in the
// application: an action address of the application runs as an action
// instead of being shown, and only web (http and https) addresses load.
// Action addresses the page itself navigates to are run by the kit's web
// view, and only for trusted pages.
class WebpageViewController : public BaseViewController, public ui::WebViewDelegate, public EventLoadingViewDelegate {
public:
    static constexpr double kLoadingBarHeight = 44;
    static constexpr double kSlideSeconds = 0.5;
    static constexpr const char* kLoadFailedTitle = "网络出错，打开页面失败";

    // The new page pushed onto `from`'s stack, or nothing for an
    // empty address, an action address (run instead) or an address that is
    // not a web address.
    static std::shared_ptr<WebpageViewController> openUrl(
        const std::shared_ptr<ui::ViewController>& from, const std::string& url, const std::string& title);

    const std::string& pageUrl() const { return pageUrl_; }
    void setPageUrl(std::string url) { pageUrl_ = std::move(url); }
    const std::string& pageTitle() const { return pageTitle_; }
    void setPageTitle(std::string title) { pageTitle_ = std::move(title); }
    bool isLoadingFinished() const { return isLoadingFinished_; }

    // (Re)starts loading `pageUrl`.
    void loadWebpage();
    // Stops the page first, so nothing it does afterwards reaches this page.
    void closeViewController(bool animated = true) override;

    // ui::WebViewDelegate
    std::optional<bool> shouldStartLoadWithRequest(
        ui::WebView& webView, const ui::URLRequest& request, ui::WebNavigationType type) override;
    void webViewDidStartLoad(ui::WebView& webView) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void didFailLoadWithError(ui::WebView& webView, const ui::WebError& error) override;
    // EventLoadingViewDelegate: the retry tap.
    void reloadByEventLoadingView(EventLoadingView& view) override;

    const std::shared_ptr<UIWebViewEx>& webView() const { return webView_; }
    const std::shared_ptr<UILoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<EventLoadingView>& eventView() const { return eventView_; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void slideLoadingBar(bool in);
    void stopWebView();

    std::string pageUrl_;
    std::string pageTitle_;
    std::shared_ptr<UIWebViewEx> webView_;
    std::shared_ptr<UILoadingView> loadingView_;
    std::shared_ptr<EventLoadingView> eventView_;
    bool isLoadingFinished_ = false;
};
