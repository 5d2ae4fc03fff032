#pragma once

// The seam between the app and the browser engine module. The engine's
// libraries are large, so they live in a module of their own that is loaded
// at the first web page rather than at start-up. Only standard types and
// abstract classes cross the seam: the module calls nothing of the app's.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qtbackend::webengine {

// What an engine page reports; every call arrives on the Qt main thread,
// inside the engine's own signal handlers.
class PageClient {
public:
    virtual ~PageClient() = default;
    // Navigation types as the phone's web view names them.
    enum class Navigation { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };
    // The page starts a navigation of its own; true lets the engine load it.
    // `initiator` is the origin of the document that started it ("null" for
    // one without an origin of its own), "" when the engine does not say.
    // An action address (a scheme given to `Engine::start`) is reported with
    // its initiator and never loads.
    virtual bool shouldNavigate(const std::string& url, Navigation type, bool mainFrame, const std::string& initiator)
        = 0;
    virtual void loadStarted(const std::string& url) = 0;
    // The main frame's address changed: a server redirect, a committed
    // navigation, a change of the page's own history.
    virtual void urlChanged(const std::string& url) = 0;
    virtual void loadFinished(const std::string& url, const std::string& title) = 0;
    virtual void loadFailed(const std::string& url, int code, const std::string& message) = 0;
    virtual void titleChanged(const std::string& title) = 0;
    virtual void rendererTerminated(int code, const std::string& message) = 0;
    virtual void contentsChanged() = 0;
    // The page's script shows an alert (one button) or asks to confirm (two).
    // The script waits until `answer` is called with whether it was accepted;
    // a client must call it once, also when it shows nothing.
    enum class Dialog { Alert, Confirm };
    virtual void scriptDialog(Dialog kind, const std::string& message, std::function<void(bool)> answer) = 0;
    // The page, shown in a window of its own, took the desktop's keyboard
    // (it was clicked).
    virtual void tookKeyboard() { }
};

// A picture of the page: opaque ARGB pixels, row by row. They are the
// page's own: its next grab draws over them where the page changed.
struct Picture {
    int width = 0;
    int height = 0;
    // width x height pixels, alive as long as `owner` is.
    const std::uint32_t* pixels = nullptr;
    std::shared_ptr<const void> owner;
};

class Page {
public:
    virtual ~Page() = default;
    virtual void load(const std::string& url) = 0;
    virtual void stop() = 0;
    virtual void runScript(const std::string& script) = 0;
    virtual void resize(double width, double height, double scale) = 0;
    // Fills `picture` with the page as drawn now and answers true; false
    // (nothing filled) when nothing changed since the last grab or the page
    // has no size yet. A page shown in a window of its own is grabbed only
    // when `evenShown` asks (a picture of the whole screen).
    virtual bool grab(Picture& picture, bool evenShown = false) = 0;
    // Shows the page in a window of its own, a child of the top-level window
    // `host` (the desktop's window id) at (x, y, width, height) in that
    // window's coordinates, at `scale` of its units per point of the page
    // (the window shows the app's screen scaled to fit): the engine draws it
    // there itself and takes its mouse, wheel and keys directly. False when
    // it cannot (no such window).
    virtual bool show(std::uintptr_t host, double x, double y, double width, double height, double scale) = 0;
    // Back to pictures drawn by the app (the page's window hides).
    virtual void hide() = 0;
    enum class Pointer { Down, Move, Up };
    virtual void pointer(Pointer phase, double x, double y) = 0;
    virtual void wheel(double x, double y, double dx, double dy) = 0;
    // Text typed into the page's focused input, as an input method commits it.
    virtual void typeText(const std::string& text) = 0;
    // A key pressed or released on the page, as the desktop reported it: Qt's
    // key code and modifiers, the text it types and the native codes (from
    // which the page's script learns the key's place on the keyboard).
    struct Key {
        bool press = true;
        int code = 0;
        std::uint32_t modifiers = 0;
        std::string text;
        bool autoRepeat = false;
        std::uint32_t scanCode = 0;
        std::uint32_t virtualKey = 0;
        std::uint32_t nativeModifiers = 0;
    };
    virtual void key(const Key& key) = 0;
    // An input method's composition in the page's focused input: `preedit`
    // shown with the caret `cursor` UTF-16 units into it, after `commit` is typed.
    virtual void compose(const std::string& commit, const std::string& preedit, int cursor) = 0;
    // Where the focused input's caret is, in the page's points; false when
    // no input of the page has the focus.
    struct Caret {
        double x = 0, y = 0, width = 0, height = 0;
    };
    virtual bool caret(Caret& caret) = 0;
    // The process id of the page's renderer, or 0 (tests end it to act a crash).
    virtual long rendererProcessIdForTesting() = 0;
};

class Engine {
public:
    virtual ~Engine() = default;
    // Starts the engine once (later calls answer the first result): an error
    // text when it cannot run here (no GUI application), else "".
    // Navigations to `actionSchemes` are judged by the document that starts
    // them: they are reported with its origin, and never load.
    virtual std::string start(const std::vector<std::string>& actionSchemes) = 0;
    // A page of the started engine; the engine's profile (and with it its
    // renderer) is made for the first page and let go after the last one.
    virtual std::unique_ptr<Page> createPage(PageClient& client) = 0;
    // The engine's views, pages and profiles that exist now (0 when no page
    // has been opened since the last one closed, and the engine has let go).
    virtual int liveObjectCountForTesting() = 0;
    // What one page load may take: its time in seconds, and how far its
    // renderer may grow in bytes while it loads (what the page's bytes
    // become). A load past either is stopped and reported as failed:
    // "timed out" (-1001) or "too large" (-1103).
    virtual void setPageLimits(double seconds, std::uint64_t bytes) = 0;
    // The frames the pages' own windows have put on screen since the start.
    virtual long framesShown() = 0;
};

} // namespace qtbackend::webengine

// The module's one entry point: the engine (a process-wide object owned by
// the module).
extern "C" qtbackend::webengine::Engine* quillmere_webengine();
inline constexpr const char* kQuillmereWebEngineEntry = "quillmere_webengine";
