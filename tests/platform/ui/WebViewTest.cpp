#include "platform/ui/WebView.h"

#include "support/EnvironmentTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class Events : public ui::WebViewDelegate {
public:
    std::optional<bool> shouldStartLoadWithRequest(
        ui::WebView&, const ui::URLRequest& r, ui::WebNavigationType type) override
    {
        log.push_back("should " + r.url + (type == ui::WebNavigationType::LinkClicked ? " link" : ""));
        if (r.url.starts_with("orvapp:"))
            return false;
        return std::nullopt;
    }
    void webViewDidStartLoad(ui::WebView&) override { log.push_back("start"); }
    void webViewDidFinishLoad(ui::WebView& w) override { log.push_back("finish " + w.currentURL()); }
    void didFailLoadWithError(ui::WebView&, const ui::WebError& e) override
    {
        log.push_back("fail " + std::to_string(e.code));
    }
    std::vector<std::string> log;
};

class WebViewTest : public testing_support::EnvironmentTest {
protected:
    WebViewTest()
    {
        web->setDelegate(events);
        ui::WebView::setLoader([this](const ui::URLRequest& r, ui::WebView::LoadResult done) {
            requested.push_back(r.url);
            loop().schedule(0.5, [done] { done(ui::WebPage { "Quillmere", "Hello" }, {}); });
        });
    }
    std::shared_ptr<ui::WebView> web = ui::WebView::create({ 0, 0, 375, 600 });
    std::shared_ptr<Events> events = std::make_shared<Events>();
    std::vector<std::string> requested;
};

TEST_F(WebViewTest, LoadsAPageAndAnswersItsTitle)
{
    web->loadRequest({ "https://www.quillmere.example/help" });
    EXPECT_TRUE(web->isLoading());
    advance(1);
    EXPECT_EQ(events->log,
        (std::vector<std::string> {
            "should https://www.quillmere.example/help", "start", "finish https://www.quillmere.example/help" }));
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "Quillmere");
    EXPECT_EQ(web->stringByEvaluatingJavaScript(" document.title; "), "Quillmere");
    EXPECT_EQ(web->stringByEvaluatingJavaScript("window.location.href"), "https://www.quillmere.example/help");
    EXPECT_EQ(web->stringByEvaluatingJavaScript("(function(){})();"), "");
    EXPECT_EQ(web->evaluatedScripts().size(), 1u);
}

TEST_F(WebViewTest, OnlyWebAddressesLoad)
{
    for (const char* url :
        { "file:///etc/passwd", "javascript:alert(1)", "data:text/html,x", "http://", "ftp://a/b" }) {
        SCOPED_TRACE(url);
        events->log.clear();
        web->loadRequest({ url });
        EXPECT_EQ(events->log, (std::vector<std::string> { std::string("should ") + url, "fail -1002" }));
    }
    EXPECT_TRUE(requested.empty());
    EXPECT_TRUE(ui::WebView::isLoadableURL("HTTP://www.quillmere.example"));
}

TEST_F(WebViewTest, DelegateRefusesActionAddresses)
{
    web->followLink("orvapp:webview_exit_and_runcmd?cmd=x");
    EXPECT_EQ(events->log, std::vector<std::string> { "should orvapp:webview_exit_and_runcmd?cmd=x link" });
    EXPECT_FALSE(web->isLoading());
    EXPECT_TRUE(web->currentURL().empty());
}

TEST_F(WebViewTest, StoppedLoadReportsNothing)
{
    web->loadRequest({ "http://a.example/" });
    web->stopLoading();
    advance(1);
    EXPECT_EQ(events->log, (std::vector<std::string> { "should http://a.example/", "start" }));
    web->loadRequest({ "http://a.example/1" });
    web->loadRequest({ "http://a.example/2" });
    advance(1);
    EXPECT_EQ(events->log.back(), "finish http://a.example/2");
    EXPECT_EQ(std::count(events->log.begin(), events->log.end(), "finish http://a.example/2"), 1);
    EXPECT_EQ(events->log.size(), 7u) << "the first of the two reports nothing";
}

TEST_F(WebViewTest, WithoutALoaderTheLoadFailsOffline)
{
    ui::WebView::setLoader({});
    web->loadRequest({ "https://www.quillmere.example/" });
    advance(0);
    EXPECT_EQ(events->log.back(), "fail -1009");
}

} // namespace
