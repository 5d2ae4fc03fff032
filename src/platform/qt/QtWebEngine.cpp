#include "QtWebEngine.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/os/StringTable.h"
#include "platform/qt/webengine/WebEngineModule.h"
#include "platform/ui/WebView.h"

#include <QtCore/qnamespace.h>

#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qtbackend {

namespace {

namespace we = qtbackend::webengine;

// What a failed page tells its reader, in the interface's language: the
// engine and the module speak English, so each of their codes that reaches
// the page's failure view has a text of the string table (with its default).
struct FailureText {
    int code;
    const char* key;
    const char* text;
};
constexpr FailureText kFailureTexts[] = {
    { -1016, "webview_error_document_damaged", "文档已损坏，无法打开" },
    { -1001, "webview_error_timed_out", "网页加载超时，请稍后重试" },
    { -1103, "webview_error_too_large", "网页过大，无法显示" },
    { -1100, "webview_error_page_ended", "网页意外终止，请重新打开" },
    // The engine's own network errors that a user meets most.
    { -105, "webview_error_host_unknown", "找不到服务器，请检查网络设置" },
    { -106, "webview_error_offline", "网络连接已断开，请检查网络设置" },
    { -102, "webview_error_refused", "无法连接到服务器" },
    { -118, "webview_error_timed_out", "网页加载超时，请稍后重试" },
    { -7, "webview_error_timed_out", "网页加载超时，请稍后重试" },
};
constexpr FailureText kAnyFailure { 0, "webview_error_load_failed", "网页无法加载，请稍后重试" };

std::string failureText(int code)
{
    const FailureText* found = &kAnyFailure;
    for (const auto& entry : kFailureTexts)
        if (entry.code == code)
            found = &entry;
    static const os::StringTable table = os::StringTable::loadResource("Localizable");
    return table.lookup(found->key).value_or(found->text);
}

// The engine of the process, loaded once.
struct LoadedEngine {
    we::Engine* engine = nullptr;
    std::string error;
    bool tried = false;
    // Limits given before the engine started, handed to it at its start.
    std::optional<std::pair<double, std::uint64_t>> limits;
};

LoadedEngine& loaded()
{
    static LoadedEngine state;
    return state;
}

// Where pages may show in windows of their own, and whether the screen is
// being painted into a picture (which draws every page's picture too).
struct PageHost {
    std::uintptr_t window = 0;
    int captures = 0;
    // How the window shows the app's screen: units per point and the screen's corner.
    double scale = 1;
    double left = 0;
    double top = 0;
};

PageHost& pageHost()
{
    static PageHost host;
    return host;
}

std::string modulePath()
{
    if (const char* path = std::getenv("QM_WEBENGINE_MODULE"); path && *path)
        return path;
    return QM_WEBENGINE_MODULE_PATH;
}

we::Engine* engine()
{
    LoadedEngine& state = loaded();
    if (state.tried)
        return state.engine;
    state.tried = true;
    const std::string path = modulePath();
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        state.error = "cannot load " + path + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    // The module stays loaded for the life of the process.
    auto entry = reinterpret_cast<we::Engine* (*)()>(dlsym(module, kQuillmereWebEngineEntry));
    we::Engine* candidate = entry ? entry() : nullptr;
    if (!candidate) {
        state.error = path + " has no engine";
        return nullptr;
    }
    state.error = candidate->start(ui::WebView::actionSchemes());
    if (state.error.empty())
        state.engine = candidate;
    if (state.engine && state.limits)
        state.engine->setPageLimits(state.limits->first, state.limits->second);
    return state.engine;
}

ui::WebNavigationType navigationType(we::PageClient::Navigation type)
{
    switch (type) {
    case we::PageClient::Navigation::LinkClicked:
        return ui::WebNavigationType::LinkClicked;
    case we::PageClient::Navigation::FormSubmitted:
        return ui::WebNavigationType::FormSubmitted;
    case we::PageClient::Navigation::BackForward:
        return ui::WebNavigationType::BackForward;
    case we::PageClient::Navigation::Reload:
        return ui::WebNavigationType::Reload;
    case we::PageClient::Navigation::FormResubmitted:
        return ui::WebNavigationType::FormResubmitted;
    case we::PageClient::Navigation::Other:
        break;
    }
    return ui::WebNavigationType::Other;
}

// One web view's engine page. The engine's reports travel to the web view
// through the run loop, so the web view hears of them outside the engine's
// own signal handlers; they stop when this object goes.
class QtWebViewEngine final : public ui::WebViewEngine, private we::PageClient {
public:
    QtWebViewEngine(ui::WebViewEngineClient& client, we::Engine& engine)
        : client_(client)
        , loop_(os::Environment::current().runLoop())
        , alive_(std::make_shared<bool>(true))
    {
        page_ = engine.createPage(*this);
    }

    bool valid() const { return page_ != nullptr; }

    void load(const std::string& url) override { page_->load(url); }
    void stop() override { page_->stop(); }
    void runScript(const std::string& script) override { page_->runScript(script); }
    void resize(ui::Size size, double scale) override
    {
        scale_ = scale;
        page_->resize(size.width, size.height, scale);
    }
    ui::ImagePtr snapshot() override
    {
        we::Picture picture;
        const bool capturing = pageHost().captures > 0;
        if (shown_ && !capturing)
            return nullptr;
        // The page's pixels change under it at its next grab: the picture
        // the web view draws is a copy, opaque, so it is drawn as a copy too.
        if (page_->grab(picture, capturing) && picture.pixels) {
            const std::span<const std::uint32_t> pixels(
                picture.pixels, std::size_t(picture.width) * std::size_t(picture.height));
            picture_ = ui::Image::createOpaque(
                picture.width, picture.height, scale_, std::vector<std::uint32_t>(pixels.begin(), pixels.end()));
        }
        return picture_;
    }
    bool present(const std::optional<ui::Rect>& frame) override
    {
        const PageHost& at = pageHost();
        if (frame && at.window)
            shown_ = page_->show(at.window, at.left + frame->x() * at.scale, at.top + frame->y() * at.scale,
                frame->width() * at.scale, frame->height() * at.scale, at.scale);
        else
            shown_ = false;
        if (!shown_)
            page_->hide();
        return shown_;
    }
    void pointer(PointerPhase phase, ui::Point at) override
    {
        auto p = phase == PointerPhase::Down ? we::Page::Pointer::Down
            : phase == PointerPhase::Up      ? we::Page::Pointer::Up
                                             : we::Page::Pointer::Move;
        page_->pointer(p, at.x, at.y);
    }
    void wheel(ui::Point at, double dx, double dy) override { page_->wheel(at.x, at.y, dx, dy); }
    void typeText(const std::string& text) override { page_->typeText(text); }
    void editKey(EditKey key) override
    {
        we::Page::Key pressed;
        pressed.code = key == EditKey::Backspace ? Qt::Key_Backspace : Qt::Key_Return;
        pressed.text = key == EditKey::Backspace ? "\b" : "\r";
        page_->key(pressed);
        pressed.press = false;
        page_->key(pressed);
    }
    void key(const Key& key) override
    {
        page_->key({ key.press, key.code, key.modifiers, key.text, key.autoRepeat, key.scanCode, key.virtualKey,
            key.nativeModifiers });
    }
    void compose(const std::string& commit, const std::string& preedit, std::size_t cursor) override
    {
        page_->compose(commit, preedit, int(cursor));
    }
    std::optional<ui::Rect> caretRect() override
    {
        we::Page::Caret at;
        if (!page_->caret(at))
            return std::nullopt;
        return ui::Rect { at.x, at.y, at.width, at.height };
    }

    long rendererProcessIdForTesting() override { return page_->rendererProcessIdForTesting(); }

private:
    // we::PageClient
    bool shouldNavigate(const std::string& url, Navigation type, bool mainFrame, const std::string& initiator) override
    {
        ui::URLRequest request { url };
        request.mainFrame = mainFrame;
        // A document of the page started it: one the engine does not name
        // has no origin to vouch for it.
        request.initiator = initiator.empty() ? std::string("null") : initiator;
        return client_.engineShouldNavigate(request, navigationType(type));
    }
    void loadStarted(const std::string& url) override
    {
        later([url](ui::WebViewEngineClient& c) { c.engineDidStartLoad(url); });
    }
    void urlChanged(const std::string& url) override
    {
        later([url](ui::WebViewEngineClient& c) { c.engineURLChanged(url); });
    }
    void loadFinished(const std::string& url, const std::string& title) override
    {
        later([url, title](ui::WebViewEngineClient& c) { c.engineDidFinishLoad(url, title); });
    }
    void loadFailed(const std::string& url, int code, const std::string& message) override
    {
        ui::WebError error { code, code == -999 ? message : failureText(code) };
        if (code == -999)
            error.code = ui::WebError::kCancelled;
        later([url, error](ui::WebViewEngineClient& c) { c.engineDidFailLoad(url, error); });
    }
    void titleChanged(const std::string& title) override
    {
        later([title](ui::WebViewEngineClient& c) { c.engineTitleChanged(title); });
    }
    void rendererTerminated(int code, const std::string&) override
    {
        ui::WebError error { ui::WebError::kWebContentTerminated, failureText(code) };
        later([error](ui::WebViewEngineClient& c) { c.engineRendererTerminated(error); });
    }
    void contentsChanged() override
    {
        // One report at a time, however often the page draws.
        if (changeReported_)
            return;
        changeReported_ = true;
        later([this](ui::WebViewEngineClient& c) {
            changeReported_ = false;
            c.engineContentsChanged();
        });
    }

    void scriptDialog(Dialog kind, const std::string& message, std::function<void(bool)> answer) override
    {
        // Answered once: by the web view, or as cancelled when the report or
        // the dialog is dropped unanswered (the script must not wait forever).
        struct Once {
            std::function<void(bool)> answer;
            void operator()(bool ok)
            {
                if (auto a = std::exchange(answer, nullptr))
                    a(ok);
            }
            ~Once() { (*this)(false); }
        };
        auto once = std::make_shared<Once>();
        once->answer = std::move(answer);
        const auto shown = kind == Dialog::Alert ? ui::WebScriptDialog::Alert : ui::WebScriptDialog::Confirm;
        later([shown, message, once](ui::WebViewEngineClient& c) {
            c.engineScriptDialog(shown, message, [once](bool ok) { (*once)(ok); });
        });
    }

    void tookKeyboard() override
    {
        later([](ui::WebViewEngineClient& c) { c.engineTookKeyboard(); });
    }

    void later(std::function<void(ui::WebViewEngineClient&)> report)
    {
        std::weak_ptr<bool> alive = alive_;
        ui::WebViewEngineClient* client = &client_;
        loop_.post([alive, client, report = std::move(report)] {
            if (alive.lock())
                report(*client);
        });
    }

    ui::WebViewEngineClient& client_;
    os::RunLoop& loop_;
    std::shared_ptr<bool> alive_;
    std::unique_ptr<we::Page> page_;
    ui::ImagePtr picture_;
    double scale_ = 2;
    bool changeReported_ = false;
    // The page is in a window of its own.
    bool shown_ = false;
};

} // namespace

std::string startWebEngine()
{
    engine();
    return loaded().error;
}

void setWebPageLimits(double seconds, std::uint64_t bytes)
{
    LoadedEngine& state = loaded();
    state.limits = std::make_pair(seconds, bytes);
    if (state.engine)
        state.engine->setPageLimits(seconds, bytes);
}

void setWebPageHostWindow(std::uintptr_t window)
{
    pageHost().window = window;
}

void setWebPageHostFit(double scale, double left, double top)
{
    PageHost& host = pageHost();
    host.scale = scale > 0 ? scale : 1;
    host.left = left;
    host.top = top;
}

WebPageCapture::WebPageCapture()
{
    ++pageHost().captures;
}

WebPageCapture::~WebPageCapture()
{
    --pageHost().captures;
}

long webPageFramesShown()
{
    LoadedEngine& state = loaded();
    return state.engine ? state.engine->framesShown() : 0;
}

int webEngineObjectCountForTesting()
{
    LoadedEngine& state = loaded();
    return state.engine ? state.engine->liveObjectCountForTesting() : 0;
}

void installWebEngine()
{
    ui::WebView::setEngineFactory([](ui::WebViewEngineClient& client) -> std::unique_ptr<ui::WebViewEngine> {
        we::Engine* started = engine();
        if (!started) {
            static bool logged = false;
            if (!logged)
                os::Environment::current().log().warning("web engine: " + loaded().error + "; pages show as text");
            logged = true;
            return nullptr;
        }
        auto page = std::make_unique<QtWebViewEngine>(client, *started);
        if (!page->valid())
            return nullptr;
        return page;
    });
}

} // namespace qtbackend
