// Web views on Qt WebEngine, against pages the stand-in serves on 127.0.0.1:
// a page load with its picture, an action address, a bridge call, refused
// schemes and a renderer that ends. The engine starts once for the binary;
// waits are bounded loops on conditions with generous limits, since an
// engine on a loaded two-core machine takes seconds to start.

#include "kit/app/URLCallBack.h"
#include "kit/constant/AppSettings.h"
#include "kit/constant/LibStrings.h"
#include "kit/net/DataHttpUri.h"
#include "kit/tips/UIConfirmView.h"
#include "kit/view/UIWebViewEx.h"
#include "shared/pages/web/WebpageViewController.h"
#include "standin/StandinServer.h"

#include "platform/qt/DesktopScreen.h"
#include "platform/qt/QtToolkit.h"
#include "platform/qt/QtWebEngine.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "kit/controller/AppNavigationController.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kWebHost = "http://www.quillmere.example";
constexpr const char* kPlanHost = "http://plan.quillmere.example";
// Seconds the engine may take for one step (its first start included).
constexpr double kPatience = 120;

// The stand-in and the engine's start, once for the binary.
struct Suite {
    std::unique_ptr<StandinServer> standin;
    std::string error;
};

Suite& suite()
{
    static Suite s = [] {
        Suite made;
        made.standin = std::make_unique<StandinServer>(StandinOptions {});
        if (auto error = made.standin->start()) {
            made.error = "stand-in: " + *error;
            return made;
        }
        // The product's web hosts resolve to the stand-in, every other name
        // to nothing, so pages keep their plain addresses and nothing leaves
        // the machine.
        const std::string to = "127.0.0.1:" + std::to_string(made.standin->port());
        const std::string flags = "--no-proxy-server --host-resolver-rules=\"MAP www.quillmere.example " + to
            + ", MAP plan.quillmere.example " + to + ", MAP elsewhere.example " + to + ", MAP * ~NOTFOUND\"";
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
        qtbackend::ensureGuiApplication();
        // The app's web views give the engine their action schemes before it starts.
        UIWebViewEx::create();
        made.error = qtbackend::startWebEngine();
        return made;
    }();
    return s;
}

// The engine ends with the application, before the exit handlers take its
// libraries' statics away.
class EndEngine : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (suite().standin)
            suite().standin->stop();
        qtbackend::endGuiApplication();
    }
};
const auto* const kEndEngine = ::testing::AddGlobalTestEnvironment(new EndEngine);

// Records what a web view tells its owner.
class Owner : public ui::WebViewDelegate, public AppUrlSchemeRoute {
public:
    std::optional<bool> shouldStartLoadWithRequest(
        ui::WebView&, const ui::URLRequest& request, ui::WebNavigationType) override
    {
        asked.push_back(request.url);
        return ui::WebView::isLoadableURL(request.url);
    }
    void webViewDidStartLoad(ui::WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(ui::WebView& webView) override
    {
        events.push_back("finish");
        titles.push_back(webView.stringByEvaluatingJavaScript("document.title"));
    }
    void didFailLoadWithError(ui::WebView&, const ui::WebError& error) override
    {
        events.push_back("fail");
        errors.push_back(error);
    }

    std::vector<std::string> asked;
    std::vector<std::string> events;
    std::vector<std::string> titles;
    std::vector<ui::WebError> errors;
};

class HomePage : public BaseViewController { };

class WebEngineTest : public testing_support::EnvironmentTest {
protected:
    WebEngineTest()
    {
        ui::testing::useQtText();
        qtbackend::installWebEngine();
        DataHttpUri::setTrustedDomainsSource(
            [] { return std::string("www.quillmere.example:plan.quillmere.example"); });
        AppSettings::current().webHost = kWebHost;
        AppSettings::current().weeklyPlanHost = kPlanHost;
    }

    // The user-info action answers the asking page with a name and counts
    // each time the bridge ran it.
    static void answerUserInfoCounting(int& bridged)
    {
        URLCallBack::registerAction("webview_fetch_user_info", [&bridged](AppUrlSchemeCall& call) {
            ++bridged;
            if (auto view = call.webView.lock())
                view->callJavascriptFunc(
                    call.param->getString("cb"), DataItem::fromDictionary({ { "name", "王思雨" } }));
            return true;
        });
    }

    ~WebEngineTest() override
    {
        // Engine pages go with their web views; the engine lets go of them
        // (and of its profile) before the next test starts.
        webView.reset();
        window.reset();
        nav.reset();
        pump([] { return qtbackend::webEngineObjectCountForTesting() == 0; }, 10);
    }

    void SetUp() override { ASSERT_EQ(suite().error, "") << "the web engine must run here"; }

    // Runs the engine's events and the app's run loop until `done` holds or
    // `seconds` of real time pass.
    bool pump(const std::function<bool()>& done, double seconds = kPatience)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            runUntilIdle();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QEventLoop wait;
            QTimer::singleShot(20, &wait, &QEventLoop::quit);
            wait.exec();
        }
    }

    std::shared_ptr<UIWebViewEx> showWebView()
    {
        window = ui::Window::create();
        window->makeKeyAndVisible();
        webView = UIWebViewEx::create({ 0, 64, 375, 603 });
        webView->setDelegate(owner);
        window->addSubview(webView);
        return webView;
    }

    // Taps the middle of the web view until `seen` holds or `seconds` pass.
    // A page whose frames have not yet been drawn drops a tap, as it would a
    // person's (the first tap after a load, mostly), so the tap is made
    // again: soon at first, then at longer spans (up to two seconds), which
    // give a slow engine on a loaded machine time to draw before the next.
    bool tapUntil(const std::function<bool()>& seen, double seconds = kPatience)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        double span = 0.25;
        while (!seen()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            webView->engine()->snapshot();
            qtbackend::DesktopScreen::mouseDown(180, 64 + 200);
            qtbackend::DesktopScreen::mouseUp(180, 64 + 200);
            pump(seen, span);
            span = std::min(2.0, span * 2);
        }
        return true;
    }

    bool finished(std::size_t count = 1) const
    {
        std::size_t n = 0;
        for (const auto& e : owner->events)
            n += e == "finish";
        return n >= count;
    }

    // Opens the app's web page for `url` in a navigation stack and waits for it.
    std::shared_ptr<WebpageViewController> openPage(const std::string& url, const std::string& title)
    {
        window = ui::Window::create();
        nav = AppNavigationController::create(BaseViewController::create<HomePage>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        advance(1);
        auto page = WebpageViewController::openUrl(nav->topViewController(), url, title);
        if (!page)
            return nullptr;
        pump([&] { return page->isLoadingFinished() || !page->eventView()->isHidden(); });
        advance(1);
        return page;
    }

    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<UIWebViewEx> webView;
};

// The module reaches the engine's view and its dialog requests by name
// (they have no public C++ class), and the view's program calls back into
// the module by name: a renamed function or property would only skip its
// call. Every name the module uses is in one table, held here to the real
// objects of a view made from the program, and so is every call of the
// program on its bridge.
TEST_F(WebEngineTest, EveryNameTheModuleAndItsViewCallByNameIsThere)
{
    ASSERT_EQ(qtbackend::startWebEngine(), "");
    void* module = dlopen(QM_WEBENGINE_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr) << dlerror();
    auto missing = reinterpret_cast<const char* (*)()>(dlsym(module, "quillmere_webengine_missing_qml_names"));
    ASSERT_NE(missing, nullptr) << dlerror();
    EXPECT_STREQ(missing(), "");
    dlclose(module);
}

TEST_F(WebEngineTest, LoadsAPageAndDrawsItInTheFrame)
{
    auto view = showWebView();
    view->loadRequest({ std::string(kWebHost) + "/1/html?htmlType=agreement" });
    ASSERT_TRUE(pump([&] { return finished(); }));

    EXPECT_EQ(owner->events, (std::vector<std::string> { "start", "finish" }));
    EXPECT_EQ(owner->titles, std::vector<std::string> { "用户服务协议" });
    EXPECT_EQ(view->currentURL(), std::string(kWebHost) + "/1/html?htmlType=agreement");
    EXPECT_FALSE(view->isLoading());
    ASSERT_NE(view->engine(), nullptr);

    // The picture has the view's size at the screen's density and shows the
    // page's green header at its top.
    ui::ImagePtr picture;
    ASSERT_TRUE(pump([&] {
        picture = view->engine()->snapshot();
        return picture && picture->colorAt(20, 20) == ui::Color::hex(0x00D186);
    })) << "the page's header was never drawn";
    EXPECT_EQ(picture->pixelWidth(), 750);
    EXPECT_EQ(picture->pixelHeight(), 1206);
    auto screen = qtbackend::renderToImage(*window);
    EXPECT_EQ(screen->colorAt(40, 64 * 2 + 20), ui::Color::hex(0x00D186)) << "drawn in the web view's frame";
    EXPECT_NE(screen->colorAt(40, 20), ui::Color::hex(0x00D186)) << "and nowhere else";

    // A later load replaces the page; a stopped load reports nothing more.
    owner->events.clear();
    view->loadRequest({ std::string(kWebHost) + "/1/html?htmlType=point" });
    ASSERT_TRUE(pump([&] { return finished(); }));
    EXPECT_EQ(owner->titles.back(), "积分规则");
    owner->events.clear();
    view->loadRequest({ std::string(kWebHost) + "/1/html?htmlType=constructing" });
    view->ui::WebView::stopLoading();
    pump([] { return false; }, 1.0);
    for (const auto& e : owner->events)
        EXPECT_NE(e, "finish") << "a stopped load finished";
    EXPECT_FALSE(view->isLoading());
}

TEST_F(WebEngineTest, ScriptNavigationToAnActionAddressRunsTheActionAndNeverLoads)
{
    std::vector<std::string> reloaded;
    URLCallBack::registerAction("reload_list", [&](AppUrlSchemeCall& call) {
        reloaded.push_back(call.param->getString("id"));
        return true;
    });
    auto page = openPage(std::string(kWebHost) + "/web/test/action.html", "");
    ASSERT_TRUE(page);
    ASSERT_TRUE(pump([&] { return !reloaded.empty(); })) << "the page's action never ran";

    EXPECT_EQ(reloaded, std::vector<std::string> { "7" });
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "the page closed itself";
    EXPECT_EQ(page->webView()->currentURL(), std::string(kWebHost) + "/web/test/action.html");
}

TEST_F(WebEngineTest, BridgeResultsReachThePageAsData)
{
    // The application's handler answers the page through its callback; the
    // note would end the script if it were pasted into one.
    URLCallBack::registerAction("webview_fetch_user_info", [](AppUrlSchemeCall& call) {
        auto view = call.webView.lock();
        if (!view)
            return false;
        auto user = DataItem::fromDictionary({ { "name", "王思雨" }, { "note", "\");document.title='owned';(\"" } });
        view->callJavascriptFunc(call.param->getString("cb"), user);
        return true;
    });
    auto view = showWebView();
    view->loadRequest({ std::string(kWebHost) + "/web/test/bridge.html" });
    ASSERT_TRUE(pump([&] { return view->stringByEvaluatingJavaScript("document.title").starts_with("user:"); }));
    EXPECT_EQ(view->stringByEvaluatingJavaScript("document.title"), "user:王思雨|\");document.title='owned';(\"");
}

// A trusted address the server redirects elsewhere is judged by where the
// page ended up, from its first script on (before it has finished loading):
// its bridge calls are refused and its dialogs name its host.
TEST_F(WebEngineTest, ARedirectedPageIsJudgedByItsNewAddress)
{
    int bridged = 0;
    URLCallBack::registerAction("webview_fetch_user_info", [&](AppUrlSchemeCall&) {
        ++bridged;
        return true;
    });
    // A timer plays the person: it notes each dialog shown and closes it.
    std::vector<std::string> shown;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        runUntilIdle();
        for (const auto& w : ui::Application::shared().windows())
            for (const auto& v : w->subviews())
                if (auto dialog = std::dynamic_pointer_cast<ui::AlertView>(v); dialog && dialog->isVisible()) {
                    shown.push_back(dialog->title() + "|" + dialog->message());
                    ui::testing::tap(*dialog->buttonAtIndex(dialog->numberOfButtons() - 1));
                    return;
                }
    });
    person.start(20);
    auto view = showWebView();
    view->loadRequest({ std::string(kWebHost) + "/web/test/away.html?page=eager.html" });
    ASSERT_TRUE(pump([&] { return view->stringByEvaluatingJavaScript("document.title") == "eager:done"; }))
        << view->stringByEvaluatingJavaScript("document.title") << " shown " << shown.size();
    pump([&] { return bridged > 0; }, 0.5);
    person.stop();

    EXPECT_EQ(bridged, 0) << "a page the server moved off the trusted host used the bridge";
    EXPECT_EQ(view->currentURL(), "http://elsewhere.example/web/test/eager.html");
    EXPECT_NE(std::find(owner->asked.begin(), owner->asked.end(), "http://elsewhere.example/web/test/eager.html"),
        owner->asked.end())
        << "the redirect was put to the owner";
    EXPECT_NE(std::find(shown.begin(), shown.end(), "elsewhere.example|页面提示"), shown.end())
        << "the page's alert is titled with its own host";
    bool refused = std::any_of(shown.begin(), shown.end(),
        [](const std::string& s) { return s.ends_with("|" + LibStrings::get_common_text_untrusted_operating()); });
    EXPECT_TRUE(refused || UIConfirmView::currentConfirm()) << "the bridge call was refused with the untrusted alert";
    for (const auto& s : shown)
        EXPECT_FALSE(s.starts_with("www.quillmere.example|")) << s;
    UIConfirmView::hideConfirm();
}

// A trusted page framing another, whichever way a framed document asks for
// the bridge when tapped (moving the top page by script, link, form or
// window.open; moving itself by script or a refresh; from a child of a
// trusted frame; from a sandboxed, srcdoc or about:blank frame): the
// request is judged by the document that made it, and refused. The page
// itself is heard.
TEST_F(WebEngineTest, AFramedPagesTapCannotUseTheBridgeOfTheTrustedPage)
{
    int bridged = 0;
    answerUserInfoCounting(bridged);
    const char* ways[]
        = { "own", "top", "replace", "link", "form", "open", "self", "meta", "nest", "srcdoc", "blank", "sandboxed" };
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        const bool own = std::string(way) == "own";
        owner = std::make_shared<Owner>();
        auto view = showWebView();
        bridged = 0;
        view->loadRequest({ std::string(kWebHost) + "/web/test/frames.html?way=" + way });
        ASSERT_TRUE(pump([&] { return finished(); }));
        auto title = [&] { return view->stringByEvaluatingJavaScript("document.title"); };
        auto seen = [&] { return title().starts_with("tapped:") || title().starts_with("user:"); };
        // Tapped until the frame has seen a tap (a page not ready yet drops it).
        ASSERT_TRUE(tapUntil(seen, 60)) << title();
        pump([&] { return bridged > 0; }, own ? kPatience : 0.6);
        if (own) {
            EXPECT_GE(bridged, 1) << "the trusted page's own request";
            EXPECT_TRUE(pump([&] { return title() == "user:王思雨"; })) << title();
        } else {
            EXPECT_EQ(bridged, 0) << "the framed page used the bridge";
            EXPECT_NE(title(), "user:王思雨");
        }
        EXPECT_EQ(view->currentURL(), std::string(kWebHost) + "/web/test/frames.html?way=" + way) << "the page stays";
        while (UIConfirmView::currentConfirm()) {
            UIConfirmView::hideConfirm();
            runUntilIdle();
        }
        view->removeFromSuperview();
    }
}

// Only the main frame's document of a trusted page runs actions. A frame of
// the page's own host, or a srcdoc or about:blank child of one, asks every
// way a document can (moving the top page at load or on a tap, by script,
// through the page's Location, link, form or window.open; calling the
// page's own asking function; moving itself; a refresh) and is refused, as
// are a frame of another host at load, a sandboxed or data: frame, and a
// pop-up. The page's own tap runs, and so does the page's function run by
// the page's timer at a frame's request: that is the page asking.
TEST_F(WebEngineTest, OnlyTheMainFramesDocumentRunsActions)
{
    int bridged = 0;
    answerUserInfoCounting(bridged);
    struct Road {
        const char* way;
        bool ownHost;
        bool runs;
    } roads[] = {
        { "own", true, true },
        { "later", true, true },
        { "call", true, false },
        { "load", true, false },
        { "top", true, false },
        { "replace", true, false },
        { "parent", true, false },
        { "link", true, false },
        { "form", true, false },
        { "open", true, false },
        { "self", true, false },
        { "meta", true, false },
        { "srcdoc", true, false },
        { "blank", true, false },
        { "load", false, false },
        { "sandboxed", true, false },
        { "data", true, false },
        { "popup", true, false },
        // The frame tampers with the top page so the move looks the person's
        // or the page's own: a refresh or a timer's click (no script on the
        // stack), a stack formatter or depth of its own, the string and
        // array helpers the judging might use.
        { "topmeta", true, false },
        { "click", true, false },
        { "stack", true, false },
        { "depth", true, false },
        { "proto", true, false },
    };
    for (const auto& road : roads) {
        const std::string url
            = std::string(kWebHost) + "/web/test/frames.html?way=" + road.way + (road.ownHost ? "&from=own" : "");
        SCOPED_TRACE(url);
        owner = std::make_shared<Owner>();
        auto view = showWebView();
        bridged = 0;
        view->loadRequest({ url });
        auto title = [&] { return view->stringByEvaluatingJavaScript("document.title"); };
        auto seen = [&] { return title().starts_with("tapped:") || title().starts_with("user:"); };
        ASSERT_TRUE(pump([&] { return finished() || seen(); }));
        // Tapped until the page has seen a tap (a page not ready yet drops
        // it); a frame that was refused its document shows nothing to tap,
        // and is tapped for several times what a drawn frame takes to answer.
        if (std::string(road.way) != "data")
            ASSERT_TRUE(tapUntil(seen, 60)) << title();
        else
            tapUntil(seen, 5);
        pump([&] { return bridged > 0; }, road.runs ? kPatience : 0.6);
        if (road.runs) {
            EXPECT_GE(bridged, 1) << "the page's own request";
            EXPECT_TRUE(pump([&] { return title() == "user:王思雨"; })) << title();
        } else {
            EXPECT_EQ(bridged, 0) << "a frame used the bridge";
            EXPECT_NE(title(), "user:王思雨");
        }
        EXPECT_EQ(view->currentURL(), url) << "the page stays";
        while (UIConfirmView::currentConfirm()) {
            UIConfirmView::hideConfirm();
            runUntilIdle();
        }
        view->removeFromSuperview();
    }
}

// A module whose main-frame guard cannot be read runs no action address at
// all, neither the page's own tap nor a frame moving the top page: without
// the guard the page cannot tell them apart.
TEST_F(WebEngineTest, WithoutItsGuardProgramAPageRunsNoAction)
{
    void* module = dlopen(QM_WEBENGINE_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr) << dlerror();
    auto readFrom
        = reinterpret_cast<void (*)(const char*)>(dlsym(module, "quillmere_webengine_read_programs_from_for_testing"));
    ASSERT_NE(readFrom, nullptr) << dlerror();
    const testing_support::TempDir empty;
    readFrom(empty.path().c_str());
    // The built-in programs again for the tests that follow, however this one ends.
    const std::shared_ptr<void> builtIn(nullptr, [readFrom](void*) { readFrom(""); });
    int bridged = 0;
    answerUserInfoCounting(bridged);
    for (const char* query : { "way=own&from=own", "way=top&from=own" }) {
        const std::string url = std::string(kWebHost) + "/web/test/frames.html?" + query;
        SCOPED_TRACE(url);
        owner = std::make_shared<Owner>();
        auto view = showWebView();
        view->loadRequest({ url });
        auto tapped = [&] { return view->stringByEvaluatingJavaScript("document.title").starts_with("tapped:"); };
        ASSERT_TRUE(pump([&] { return finished() || tapped(); }));
        for (int attempt = 0; attempt < 10 && !tapped(); ++attempt) {
            view->engine()->snapshot();
            qtbackend::DesktopScreen::mouseDown(180, 64 + 200);
            qtbackend::DesktopScreen::mouseUp(180, 64 + 200);
            pump(tapped, 2);
        }
        ASSERT_TRUE(tapped());
        pump([&] { return bridged > 0; }, 0.6);
        EXPECT_EQ(bridged, 0) << "an action ran without the guard";
        EXPECT_EQ(view->currentURL(), url) << "the page stays";
        view->removeFromSuperview();
    }
}

// A page's dialogs are titled with its host alone: a trusted name put in
// front of another host as a user part does not reach the title.
TEST_F(WebEngineTest, ADialogIsTitledWithTheHostAlone)
{
    std::vector<std::string> shown;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        runUntilIdle();
        for (const auto& w : ui::Application::shared().windows())
            for (const auto& v : w->subviews())
                if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(v); alert && alert->isVisible()) {
                    shown.push_back(alert->title());
                    ui::testing::tap(*alert->buttonAtIndex(alert->numberOfButtons() - 1));
                    return;
                }
    });
    person.start(20);
    auto view = showWebView();
    view->loadRequest({ "http://www.quillmere.example@elsewhere.example/web/test/dialogs.html" });
    ASSERT_TRUE(pump([&] { return view->stringByEvaluatingJavaScript("document.title") == "kept:closed"; }))
        << view->stringByEvaluatingJavaScript("document.title") << " shown " << shown.size();
    person.stop();
    EXPECT_EQ(shown, (std::vector<std::string> { "elsewhere.example", "elsewhere.example" }));
}

// A page without a length that never ends, or that stops sending, fails at
// what one page may take (its growth, its time) through the web page's own
// failure view, and the engine goes on to load the next page.
TEST_F(WebEngineTest, APageThatNeverEndsFailsAtItsLimits)
{
    struct Case {
        const char* path;
        double seconds;
        std::uint64_t bytes;
    } cases[] = {
        { "/web/test/endless.html", 600, std::uint64_t { 40 } << 20 },
        { "/web/test/stalled.html", 3, std::uint64_t { 768 } << 20 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        qtbackend::setWebPageLimits(c.seconds, c.bytes);
        auto page = openPage(std::string(kWebHost) + c.path, "晨检");
        qtbackend::setWebPageLimits(90, std::uint64_t { 768 } << 20);
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->isLoadingFinished());
        EXPECT_FALSE(page->eventView()->isHidden()) << "the failure view shows";
        EXPECT_TRUE(page->webView()->isHidden());
        EXPECT_FALSE(page->webView()->isLoading());
        page->closeViewController(false);
    }
    auto next = openPage(std::string(kWebHost) + "/1/html?htmlType=point", "");
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isLoadingFinished());
}

TEST_F(WebEngineTest, OnlyWebAddressesLoad)
{
    auto view = showWebView();
    const std::string address = std::string(kWebHost) + "/web/test/schemes.html";
    view->loadRequest({ address });
    ASSERT_TRUE(pump([&] { return view->stringByEvaluatingJavaScript("document.title") == "tried"; }));
    pump([] { return false; }, 0.5);

    // The engine refuses local files and data pages from a web page itself;
    // whatever of them reached the owner was refused there. None loaded, and
    // the page is still the one shown, with its own text.
    bool mail = false;
    for (const auto& url : owner->asked) {
        mail = mail || url.starts_with("mailto:");
        EXPECT_TRUE(ui::WebView::isLoadableURL(url) || url.starts_with("file:") || url.starts_with("data:")
            || url.starts_with("mailto:"))
            << url;
    }
    EXPECT_TRUE(mail) << "the mail address reached the owner's load policy, which refused it";
    EXPECT_EQ(view->currentURL(), address);
    EXPECT_EQ(owner->events, (std::vector<std::string> { "start", "finish" }));
    EXPECT_TRUE(owner->errors.empty());
    // A "javascript:" address is not a navigation: the engine runs it as the
    // page's own script, in the page, and it reaches neither the owner nor the app.
}

TEST_F(WebEngineTest, KeysTypeIntoThePageLastClicked)
{
    auto view = showWebView();
    // A text field of the app has the keyboard until the page is clicked.
    auto field = ui::TextField::create({ 0, 0, 375, 30 });
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    view->loadRequest({ std::string(kWebHost) + "/web/test/input.html" });
    ASSERT_TRUE(pump([&] { return finished(); }));
    EXPECT_EQ(view->stringByEvaluatingJavaScript("document.title"), "input");

    // The click lands on the input across the top of the page; a page that
    // is not ready for input yet drops it, as it would a person's, so the
    // click is made again until the page has seen one.
    ASSERT_TRUE(pump([&] {
        if (view->stringByEvaluatingJavaScript("document.title").starts_with("down:"))
            return true;
        view->engine()->snapshot();
        qtbackend::DesktopScreen::mouseDown(100, 64 + 30);
        qtbackend::DesktopScreen::mouseUp(100, 64 + 30);
        return false;
    })) << view->stringByEvaluatingJavaScript("document.title");
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());

    qtbackend::DesktopScreen::insertText("班级 ok");
    ASSERT_TRUE(pump([&] { return view->stringByEvaluatingJavaScript("document.title") == "typed:班级 ok"; }))
        << view->stringByEvaluatingJavaScript("document.title");
    qtbackend::DesktopScreen::deleteBackward();
    ASSERT_TRUE(pump([&] { return view->stringByEvaluatingJavaScript("document.title") == "typed:班级 o"; }))
        << view->stringByEvaluatingJavaScript("document.title");
    qtbackend::DesktopScreen::insertText("\n");
    ASSERT_TRUE(pump([&] { return view->stringByEvaluatingJavaScript("document.title") == "sent:班级 o"; }))
        << view->stringByEvaluatingJavaScript("document.title");
    EXPECT_EQ(field->text(), "") << "nothing typed reached the app's own field";

    // A desktop key goes to the page whole: Home moves the caret to the
    // start, Shift+End selects to the end, and Backspace deletes the selection.
    auto press = [](int code, std::uint32_t modifiers = 0) {
        for (bool down : { true, false })
            EXPECT_TRUE(qtbackend::DesktopScreen::webKey({ down, code, modifiers, {} }));
    };
    press(Qt::Key_Home);
    qtbackend::DesktopScreen::insertText("A");
    ASSERT_TRUE(pump([&] { return view->stringByEvaluatingJavaScript("document.title") == "typed:A班级 o"; }))
        << view->stringByEvaluatingJavaScript("document.title");
    press(Qt::Key_End, Qt::ShiftModifier);
    press(Qt::Key_Backspace);
    ASSERT_TRUE(pump([&] { return view->stringByEvaluatingJavaScript("document.title") == "typed:A"; }))
        << view->stringByEvaluatingJavaScript("document.title");
    EXPECT_EQ(field->text(), "");
    field->becomeFirstResponder();
    EXPECT_FALSE(qtbackend::DesktopScreen::webKey({ true, Qt::Key_A, 0, "a" })) << "the app's field has the keyboard";
}

// Every character typed into a web field arrives whole: the keys go in as
// the window hands them on from the desktop (for a character outside the
// keyboard's map, its code point as the key and as the native keysym, its
// text in UTF-16), and the field's value, which the page puts in its title,
// is read back as code points.
TEST_F(WebEngineTest, TypedCharactersArriveWholeInAWebField)
{
    auto view = showWebView();
    view->loadRequest({ std::string(kWebHost) + "/web/test/input.html" });
    ASSERT_TRUE(pump([&] { return finished(); }));
    // The field has the keyboard once the page says it is the active
    // element (the page puts the answer in its title); a click the page was
    // not ready for is made again.
    ASSERT_TRUE(pump([&] {
        if (view->stringByEvaluatingJavaScript("document.title") == "focused")
            return true;
        view->engine()->snapshot();
        qtbackend::DesktopScreen::mouseDown(100, 64 + 30);
        qtbackend::DesktopScreen::mouseUp(100, 64 + 30);
        view->stringByEvaluatingJavaScript(
            "document.title = document.activeElement === document.getElementById('name') ? 'focused' : 'not yet'");
        return false;
    })) << view->stringByEvaluatingJavaScript("document.title");
    ASSERT_TRUE(view->isFirstResponder());

    // The key of one character as the desktop's keyboard reports it.
    auto keyOf = [](char32_t c, bool down) {
        ui::WebViewEngine::Key key;
        key.press = down;
        key.text = QString::fromUcs4(&c, 1).toStdString();
        if (c >= U'a' && c <= U'z') {
            key.code = int(c - U'a' + U'A');
            key.virtualKey = std::uint32_t(c);
            key.scanCode = 26;
        } else {
            key.code = int(c);
            key.virtualKey = 0x1000000 + std::uint32_t(c);
            key.scanCode = 8;
        }
        return key;
    };
    auto typed = [&] {
        std::string points;
        const QString title = QString::fromStdString(view->stringByEvaluatingJavaScript("document.title"));
        if (!title.startsWith(u"typed:"))
            return title.toStdString();
        for (char32_t c : title.mid(6).toUcs4())
            points += (points.empty() ? "" : " ") + QString::number(uint(c), 16).toStdString();
        return points;
    };
    const struct {
        const char* what;
        std::u32string typed;
        const char* value;
    } cases[] = {
        { "an emoji", U"\U0001F600", "1f600" },
        { "a character of CJK Extension B", U"\U00020000", "20000" },
        { "a letter and a combining accent", U"e\u0301", "65 301" },
        { "two CJK characters", U"你好", "4f60 597d" },
        { "emoji between letters", U"a\U0001F3A8b\U0001F44D", "61 1f3a8 62 1f44d" },
    };
    for (const auto& c : cases) {
        // The field is emptied before the first key goes in: the page's
        // scripts and its keys arrive by different roads.
        const std::string cleared = std::string("cleared:") + c.what;
        view->stringByEvaluatingJavaScript(
            "document.getElementById('name').value = ''; document.title = '" + cleared + "'");
        ASSERT_TRUE(pump([&] { return view->stringByEvaluatingJavaScript("document.title") == cleared; }));
        for (char32_t ch : c.typed) {
            for (bool down : { true, false })
                EXPECT_TRUE(qtbackend::DesktopScreen::webKey(keyOf(ch, down))) << c.what;
        }
        EXPECT_TRUE(pump([&] { return typed() == c.value; }, 20)) << c.what << ": the field holds " << typed();
    }
}

TEST_F(WebEngineTest, ScriptDialogsWaitForTheAppsAnswer)
{
    auto view = showWebView();
    // The script waits inside the engine while the dialog is up: a timer
    // plays the person, running the app's loop and tapping the dialog's
    // last button ("确定") each time one shows.
    std::vector<std::string> shown;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        runUntilIdle();
        for (const auto& w : ui::Application::shared().windows())
            for (const auto& v : w->subviews())
                if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(v); alert && alert->isVisible()) {
                    shown.push_back(
                        alert->title() + "|" + alert->message() + "|" + std::to_string(alert->numberOfButtons()));
                    ui::testing::tap(*alert->buttonAtIndex(alert->numberOfButtons() - 1));
                    return;
                }
    });
    person.start(20);
    view->loadRequest({ std::string(kWebHost) + "/web/test/dialogs.html" });
    ASSERT_TRUE(pump([&] { return view->stringByEvaluatingJavaScript("document.title") == "kept:closed"; }))
        << view->stringByEvaluatingJavaScript("document.title") << " shown " << shown.size();
    person.stop();
    EXPECT_EQ(shown,
        (std::vector<std::string> { "www.quillmere.example|保存这份周计划吗？|2", "www.quillmere.example|已保存|1" }));

    // A page closed while its script waits on a dialog takes the dialog with
    // it, and the engine goes on.
    view = showWebView();
    bool closed = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        runUntilIdle();
        for (const auto& w : ui::Application::shared().windows())
            for (const auto& v : w->subviews())
                if (std::dynamic_pointer_cast<ui::AlertView>(v) && !closed) {
                    closed = true;
                    view->removeFromSuperview();
                    view.reset();
                    webView.reset();
                    return;
                }
    });
    closer.start(20);
    webView->loadRequest({ std::string(kWebHost) + "/web/test/dialogs.html" });
    ASSERT_TRUE(pump([&] { return closed; }));
    closer.stop();
    pump([] { return false; }, 0.5);
    for (const auto& w : ui::Application::shared().windows())
        for (const auto& v : w->subviews())
            EXPECT_FALSE(std::dynamic_pointer_cast<ui::AlertView>(v)) << "the dialog went with its page";
    // The engine still loads pages.
    auto next = showWebView();
    next->loadRequest({ std::string(kWebHost) + "/1/html?htmlType=point" });
    ASSERT_TRUE(pump([&] { return next->stringByEvaluatingJavaScript("document.title") == "积分规则"; }));
}

TEST_F(WebEngineTest, AnEndedRendererIsAFailedLoad)
{
    auto page = openPage(std::string(kWebHost) + "/1/html?htmlType=agreement", "");
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->isLoadingFinished());
    EXPECT_EQ(page->title(), "用户服务协议");
    auto* engine = page->webView()->engine();
    ASSERT_NE(engine, nullptr);
    const long pid = engine->rendererProcessIdForTesting();
    ASSERT_GT(pid, 0);

    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(pump([&] { return !page->eventView()->isHidden(); })) << "the retry view never came";
    EXPECT_TRUE(page->webView()->isHidden());
    EXPECT_FALSE(page->isLoadingFinished());

    // A retry starts a new renderer and shows the page again.
    page->loadWebpage();
    ASSERT_TRUE(pump([&] { return page->isLoadingFinished(); }));
    EXPECT_FALSE(page->webView()->isHidden());
}

// Whether process `pid` still runs (a process that ended but was not yet
// reaped does not).
bool processRuns(long pid)
{
    FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!stat)
        return false;
    char state = 'Z';
    const int read = std::fscanf(stat, "%*d (%*[^)]) %c", &state);
    std::fclose(stat);
    return read == 1 && state != 'Z' && state != 'X';
}

// The engine lets go of its view, page, profile and renderer when the last
// web page closes, also one closed while it still loads, and starts them
// again for the next page, whose bridge still works.
TEST_F(WebEngineTest, TheEngineLetsGoAfterTheLastPageAndComesBackForTheNext)
{
    int bridged = 0;
    URLCallBack::registerAction("webview_fetch_user_info", [&](AppUrlSchemeCall& call) {
        ++bridged;
        auto view = call.webView.lock();
        if (!view)
            return false;
        view->callJavascriptFunc(
            call.param->getString("cb"), DataItem::fromDictionary({ { "name", "王思雨" }, { "note", "ok" } }));
        return true;
    });
    auto released = [&](const char* when) {
        const bool none = pump([] { return qtbackend::webEngineObjectCountForTesting() == 0; }, 30);
        EXPECT_TRUE(none) << when << ": " << qtbackend::webEngineObjectCountForTesting() << " engine objects left";
        return none;
    };

    auto page = openPage(std::string(kWebHost) + "/1/html?htmlType=agreement", "");
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->isLoadingFinished());
    ASSERT_NE(page->webView()->engine(), nullptr);
    EXPECT_GT(qtbackend::webEngineObjectCountForTesting(), 0);
    const long renderer = page->webView()->engine()->rendererProcessIdForTesting();
    ASSERT_GT(renderer, 0);
    page->closeViewController(false);
    page.reset();
    ASSERT_TRUE(released("after the loaded page closed"));
    EXPECT_TRUE(pump([&] { return !processRuns(renderer); }, 30)) << "the renderer outlived the last page";

    // A page closed before it has loaded.
    page
        = WebpageViewController::openUrl(nav->topViewController(), std::string(kWebHost) + "/web/test/bridge.html", "");
    ASSERT_TRUE(page);
    advance(0.1);
    ASSERT_NE(page->webView()->engine(), nullptr);
    page->closeViewController(false);
    page.reset();
    ASSERT_TRUE(released("after the page closed while loading"));

    page
        = WebpageViewController::openUrl(nav->topViewController(), std::string(kWebHost) + "/web/test/bridge.html", "");
    ASSERT_TRUE(page);
    ASSERT_TRUE(pump([&] {
        return page->webView()->stringByEvaluatingJavaScript("document.title").starts_with("user:");
    })) << page->webView()->stringByEvaluatingJavaScript("document.title");
    EXPECT_EQ(page->webView()->stringByEvaluatingJavaScript("document.title"), "user:王思雨|ok");
    EXPECT_GE(bridged, 1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    page->closeViewController(false);
    page.reset();
    released("after the page opened again closed");
}

TEST_F(WebEngineTest, PicturesOfTheAgreementAndTheWeeklyPlan)
{
    struct Shot {
        std::string url;
        std::string title;
        const char* name;
    } shots[] = {
        { std::string(kWebHost) + "/1/html?htmlType=agreement", "用户协议", "webengine-agreement" },
        { std::string(kPlanHost)
                + "/1/plan/getWeeklyPlanFtl.do?SchoolId=5&studentId=7&classId=12&productname="
                  "quillmere&partner=quillmere-desktop&uuid=0&version=100",
            "学生课表", "webengine-weekly-plan" },
    };
    for (const auto& shot : shots) {
        auto page = openPage(shot.url, shot.title);
        ASSERT_TRUE(page) << shot.name;
        ASSERT_TRUE(page->isLoadingFinished()) << shot.name;
        auto* engine = page->webView()->engine();
        ASSERT_NE(engine, nullptr);
        ASSERT_TRUE(pump([&] {
            auto picture = engine->snapshot();
            return picture && picture->colorAt(20, 20) == ui::Color::hex(0x00D186);
        })) << shot.name
            << ": the page was never drawn";
        std::string path = ui::testing::renderPng(*window, shot.name);
        EXPECT_FALSE(path.empty()) << shot.name;
    }
}

// The white of a document's paper in a picture: the first and last white
// columns of the row where they lie furthest apart, and how many of the
// rows looked at are not white at all (the viewer's backdrop).
struct Paper {
    int left = -1;
    int right = -1;
    int backdropRows = 0;
};

Paper widestPaper(const ui::Image& picture)
{
    Paper widest;
    for (int y = 0; y < picture.pixelHeight(); y += 4) {
        int left = -1;
        int right = -1;
        for (int x = 0; x < picture.pixelWidth(); ++x)
            if (picture.colorAt(x, y) == ui::Color::white()) {
                if (left < 0)
                    left = x;
                right = x;
            }
        if (left < 0)
            ++widest.backdropRows;
        else if (right - left > widest.right - widest.left) {
            widest.left = left;
            widest.right = right;
        }
    }
    return widest;
}

TEST_F(WebEngineTest, ACoursewareDocumentShowsInThePageAcrossItsWidth)
{
    // The courseware's document tile opens the file's address in the web
    // page, where the phone's web view shows a PDF scaled to fit; the
    // engine's viewer shows its first page across the view's width, with no
    // bar above it and no list of pages beside it. So it does when only the
    // server's type says the address is a PDF.
    const struct {
        const char* path;
        const char* shot;
    } documents[] = {
        { "/files/courseware-guide.pdf", "webengine-courseware-document" },
        { "/web/test/document", "webengine-typed-document" },
    };
    for (const auto& document : documents) {
        SCOPED_TRACE(document.path);
        const std::string url = std::string(kWebHost) + document.path;
        auto page = openPage(url, "毛毛虫共读教案");
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->isLoadingFinished());
        EXPECT_TRUE(page->eventView()->isHidden()) << "the failed-load view came";
        EXPECT_FALSE(page->webView()->isHidden());
        EXPECT_EQ(page->webView()->currentURL(), url) << "the address is the one the app opened";
        auto* engine = page->webView()->engine();
        ASSERT_NE(engine, nullptr);
        // Waits for the viewer's own drawing of the page, not for a time.
        ui::ImagePtr picture;
        Paper paper;
        const bool across = pump([&] {
            picture = engine->snapshot();
            if (!picture)
                return false;
            // The viewer has drawn once its backdrop shows below the page (a
            // picture not yet drawn is all white).
            paper = widestPaper(*picture);
            return paper.backdropRows > 4 && paper.left >= 0 && paper.left < picture->pixelWidth() * 4 / 100
                && paper.right > picture->pixelWidth() * 96 / 100;
        });
        EXPECT_FALSE(ui::testing::renderPng(*window, document.shot).empty());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(across) << "the paper spans columns " << paper.left << " to " << paper.right << " of "
                            << picture->pixelWidth() << ", " << paper.backdropRows << " rows of backdrop";
    }
}

TEST_F(WebEngineTest, ADocumentKnownByItsTypeIsOneLoadOfTheAddressOpened)
{
    // Opening it with the viewer's view is the module's own affair: the
    // owner hears one start and one finish of the address it opened, and is
    // asked about it once.
    auto view = showWebView();
    const std::string url = std::string(kWebHost) + "/web/test/document";
    view->loadRequest({ url });
    ASSERT_TRUE(pump([&] { return finished(); }));
    pump([] { return false; }, 1.0);

    EXPECT_EQ(owner->events, (std::vector<std::string> { "start", "finish" }));
    EXPECT_EQ(owner->asked, std::vector<std::string> { url });
    EXPECT_EQ(view->currentURL(), url);
    EXPECT_FALSE(view->isLoading());
}

TEST_F(WebEngineTest, ADocumentCrossesTheNetworkOncePerOpening)
{
    // The check that a document can be read takes the file from the
    // engine's cache, where its load left it: the page's own reading of
    // the file moves no bytes over the network (a transfer size of 0). So
    // it does when only the server's type says the address is a PDF and
    // the module opens it again with the viewer's view.
    for (const char* path : { "/files/courseware-guide.pdf", "/web/test/document" }) {
        SCOPED_TRACE(path);
        owner->events.clear();
        auto view = showWebView();
        const std::string url = std::string(kWebHost) + path;
        view->loadRequest({ url });
        ASSERT_TRUE(pump([&] { return finished(); }));
        EXPECT_EQ(owner->events, (std::vector<std::string> { "start", "finish" }));
        view->stringByEvaluatingJavaScript(
            "document.title = 'read:' + performance.getEntriesByType('resource').filter(function (e) {"
            "  return e.name.split('#')[0] === location.href.split('#')[0]; })"
            ".map(function (e) { return e.initiatorType + ':' + e.transferSize; }).join(' ')");
        ASSERT_TRUE(pump([&] { return view->stringByEvaluatingJavaScript("document.title").starts_with("read:"); }));
        EXPECT_EQ(view->stringByEvaluatingJavaScript("document.title"), "read:fetch:0");
    }
}

TEST_F(WebEngineTest, ADamagedDocumentShowsTheFailedLoadViewAndTheWebViewGoesOn)
{
    // A PDF cut off after its first lines: the viewer could draw only its
    // empty backdrop, so the page fails as a page that could not be loaded
    // and shows the failed-load view; nothing ends, the renderer stays, and
    // the next address loads.
    auto page = openPage(std::string(kWebHost) + "/web/test/damaged.pdf", "教案");
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->isLoadingFinished());
    EXPECT_FALSE(page->eventView()->isHidden()) << "the failed-load view never came";
    EXPECT_TRUE(page->webView()->isHidden());
    // Told in the interface's language, not in the engine's.
    EXPECT_EQ(page->eventView()->errorLabel()->text(), "文档已损坏，无法打开");
    EXPECT_FALSE(ui::testing::renderPng(*window, "webengine-damaged-document").empty());
    auto* engine = page->webView()->engine();
    ASSERT_NE(engine, nullptr);
    EXPECT_GT(engine->rendererProcessIdForTesting(), 0);

    page->webView()->loadRequest({ std::string(kWebHost) + "/1/html?htmlType=point" });
    EXPECT_TRUE(pump([&] { return page->webView()->stringByEvaluatingJavaScript("document.title") == "积分规则"; }));
}

} // namespace
