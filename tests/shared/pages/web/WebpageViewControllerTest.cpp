// The in-app web page: which addresses it opens, its title, its loading
// bar and its retry view, and what the page's own navigation may do.

#include "shared/pages/web/WebpageViewController.h"

#include "kit/app/AppUrlSchemeRoute.h"
#include "kit/app/URLCallBack.h"
#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataItem.h"
#include "kit/net/DataHttpUri.h"
#include "kit/view/UILoadingView.h"
#include "kit/view/UIWebViewEx.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "kit/controller/AppNavigationController.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <map>
#include <optional>

namespace {

// An empty root page. With it alone on the stack the controller count is 1, which the tests read
// as "nothing was opened".
class HomePage : public BaseViewController { };

// Runs the real page against a scripted loader in virtual time, so a test can stop at a moment
// before or after the answer and look at the page there.
class WebpageViewControllerTest : public testing_support::EnvironmentTest {
protected:
    WebpageViewControllerTest()
    {
        // Names the one host whose pages may run application actions. elsewhere.example is left
        // out on purpose, as the last test needs a page from an unlisted host.
        DataHttpUri::setTrustedDomainsSource([] { return std::string("www.quillmere.example"); });
        // Pages answer after 0.3 s of virtual time; an address without a page fails as offline.
        ui::WebView::setLoader([this](const ui::URLRequest& request, ui::WebView::LoadResult done) {
            // Counts each request that reaches the loader, failing ones included. An address
            // refused by openUrl() does not get this far.
            ++loads;
            // The table is searched by the full address at the time of the request, so a page
            // added later is found by the next load or retry.
            auto it = pages.find(request.url);
            std::optional<ui::WebPage> page;
            if (it != pages.end())
                page = it->second;
            // The answer is captured by value: a change to the table during the 0.3 s does not
            // alter a load already under way. An empty page tells the web view that the load
            // failed, and the error beside it supplies the text.
            loop().schedule(0.3, [page, done] {
                done(page, { ui::WebError::kNotConnected, "The Internet connection appears to be offline." });
            });
        });
        home = BaseViewController::create<HomePage>();
        nav = AppNavigationController::create(home);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // Lets the root page finish appearing, so that later pushes start from a settled stack.
        advance(1);
    }

    // Gives null when the top page is of another class, such as HomePage, so a comparison with an
    // expected page fails instead of crashing.
    std::shared_ptr<WebpageViewController> webpageOnTop() const
    {
        return std::dynamic_pointer_cast<WebpageViewController>(nav->topViewController());
    }

    // Maps a full address to the page's title and text. An address that is missing here fails to
    // load, which the retry test uses.
    std::map<std::string, ui::WebPage> pages { { "https://www.quillmere.example/notice", { "通知", "正文" } },
        { "http://elsewhere.example/", { "Elsewhere", "text" } } };
    int loads = 0;
    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::shared_ptr<HomePage> home;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(WebpageViewControllerTest, OpensOnlyWebAddresses)
{
    // An action address of the application runs through the kit's action table instead.
    std::vector<std::string> actions;
    // Records the "id" of each call, or an empty string when the call has no parameters, so a lost
    // parameter shows up in the comparison below.
    URLCallBack::registerAction("reload_list", [&](AppUrlSchemeCall& call) {
        actions.push_back(call.param ? call.param->getString("id") : std::string());
        return true;
    });
    // Only http and https addresses open a page. The last entry names a known host but has no
    // scheme, so it is refused as well.
    for (const char* refused : { "", "orvapp:reload_list?id=7", "javascript:alert(1)", "file:///etc/passwd",
             "ftp://www.quillmere.example/a", "www.quillmere.example/notice" }) {
        EXPECT_FALSE(WebpageViewController::openUrl(nav->topViewController(), refused, "标题")) << refused;
        // Waits before counting, so that a page pushed with a delay would be noticed too.
        advance(1);
        EXPECT_EQ(nav->viewControllers().size(), 1u) << refused;
    }
    EXPECT_EQ(loads, 0);
    // The action address returned no page, yet its action ran once with the id from its query.
    // None of the other refused addresses ran it.
    EXPECT_EQ(actions, std::vector<std::string> { "7" });

    auto page = WebpageViewController::openUrl(nav->topViewController(), "https://www.quillmere.example/notice", "");
    ASSERT_TRUE(page);
    advance(1);
    EXPECT_EQ(webpageOnTop(), page);
    EXPECT_TRUE(page->showNavBar());
    EXPECT_EQ(loads, 1);
}

TEST_F(WebpageViewControllerTest, TitleComesFromTheOpenerElseFromThePage)
{
    // The page calls itself 通知, but a title given by the opener wins and stays after loading.
    auto titled
        = WebpageViewController::openUrl(nav->topViewController(), "https://www.quillmere.example/notice", "系统消息");
    advance(1);
    EXPECT_EQ(titled->title(), "系统消息");
    EXPECT_EQ(titled->webView()->currentURL(), "https://www.quillmere.example/notice");
    EXPECT_TRUE(titled->isLoadingFinished());

    auto untitled
        = WebpageViewController::openUrl(nav->topViewController(), "https://www.quillmere.example/notice", "");
    // Stops at 0.1 s, before the loader's answer at 0.3 s, to see the page while it is still
    // loading. With no title from the opener, the loading text stands in until the page brings its
    // own.
    advance(0.1);
    EXPECT_EQ(untitled->title(), LibStrings::get_common_text_loading());
    // The loading bar slides in while the page loads and out when it is there.
    EXPECT_DOUBLE_EQ(untitled->loadingView()->frame().origin.y, 0);
    EXPECT_TRUE(untitled->loadingView()->activityView()->isAnimating());
    advance(1);
    EXPECT_EQ(untitled->title(), "通知");
    EXPECT_TRUE(untitled->isLoadingFinished());
    // Out of sight means moved up by exactly its own height, so the bar's lower edge meets the top
    // of the view.
    EXPECT_DOUBLE_EQ(untitled->loadingView()->frame().origin.y, -WebpageViewController::kLoadingBarHeight);
    // The loaded page is idle: the spinner stopped once its bar slid away,
    // and turns again when the page loads anew.
    EXPECT_FALSE(untitled->loadingView()->activityView()->isAnimating());
    // Loads the same address again in the same page object; the spinner has to restart although it
    // was stopped after the first load.
    untitled->loadWebpage();
    advance(0.1);
    EXPECT_TRUE(untitled->loadingView()->activityView()->isAnimating());
    advance(1);
    EXPECT_FALSE(untitled->loadingView()->activityView()->isAnimating());
    EXPECT_TRUE(untitled->eventView()->isHidden());
}

TEST_F(WebpageViewControllerTest, EveryFailureBeforeAPageShowsTheRetryView)
{
    // This address is not in the table, so the loader answers with the offline error after 0.3 s.
    auto page = WebpageViewController::openUrl(nav->topViewController(), "https://www.quillmere.example/missing", "");
    advance(1);
    EXPECT_EQ(page->title(), WebpageViewController::kLoadFailedTitle);
    EXPECT_FALSE(page->eventView()->isHidden());
    EXPECT_TRUE(page->webView()->isHidden());
    // The retry view passes on the loader's own message; the search only looks for a part of it,
    // so text around it may change.
    EXPECT_NE(page->eventView()->errorLabel()->text().find("offline"), std::string::npos);

    // A retry that fails again shows the retry view again rather than a blank page.
    ASSERT_TRUE(ui::testing::tap(*page->eventView()->reloadButton()));
    // The retry view goes away at the tap itself, before the new load has an answer.
    EXPECT_TRUE(page->eventView()->isHidden());
    advance(1);
    // One load from opening and one from the retry.
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(page->eventView()->isHidden());
    EXPECT_TRUE(page->webView()->isHidden());

    // Once the page is there, a failing link leaves it as it is.
    pages["https://www.quillmere.example/missing"] = { "到了", "" };
    // The retry repeats the same address, which the table now answers, so the title changes from
    // the failure text to the page's own.
    ASSERT_TRUE(ui::testing::tap(*page->eventView()->reloadButton()));
    advance(1);
    EXPECT_EQ(page->title(), "到了");
    // The address is missing from the table, so this load fails as well. The difference is that a
    // page is already shown, and hiding it behind the retry view would take it from the reader.
    page->webView()->followLink("https://www.quillmere.example/gone");
    advance(1);
    EXPECT_TRUE(page->eventView()->isHidden());
    EXPECT_FALSE(page->webView()->isHidden());
    EXPECT_EQ(page->title(), "到了");
}

TEST_F(WebpageViewControllerTest, ClosingWhileLoadingEndsEveryLaterChange)
{
    // Holding the pointer keeps the page alive after it leaves the stack, so its state can still
    // be read when the late answer arrives.
    auto page = WebpageViewController::openUrl(nav->topViewController(), "https://www.quillmere.example/missing", "");
    advance(0.1);
    // Closes at 0.1 s while the failure is due at 0.3 s. The answer still comes, but a closed page
    // must ignore it.
    page->closeViewController(false);
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // Had the failure been taken in, the title would now be kLoadFailedTitle and the retry view
    // would be visible.
    EXPECT_EQ(page->title(), LibStrings::get_common_text_loading());
    EXPECT_TRUE(page->eventView()->isHidden());
}

TEST_F(WebpageViewControllerTest, ThePageItselfMayRunActionsOnlyFromATrustedAddress)
{
    auto stranger = WebpageViewController::openUrl(nav->topViewController(), "http://elsewhere.example/", "");
    advance(1);
    // The host of this page is not in the domain list, so the action link must not close it. The
    // script link must not load anything either, which the unchanged address and load count
    // confirm.
    stranger->webView()->followLink("orvapp:webview_exit_and_runcmd?cmd=x");
    stranger->webView()->followLink("javascript:alert(1)");
    advance(1);
    EXPECT_EQ(webpageOnTop(), stranger);
    EXPECT_EQ(stranger->webView()->currentURL(), "http://elsewhere.example/");
    EXPECT_EQ(loads, 1);

    // Opens above the first page, so the stack is now home, stranger, trusted.
    auto trusted = WebpageViewController::openUrl(nav->topViewController(), "https://www.quillmere.example/notice", "");
    advance(1);
    ASSERT_EQ(webpageOnTop(), trusted);
    trusted->webView()->followLink("orvapp:webview_exit_and_runcmd?cmd=x");
    advance(1);
    // The same link that did nothing before now closes its page, because the page's host is
    // listed. The earlier page is on top again.
    EXPECT_EQ(webpageOnTop(), stranger);
}

} // namespace
