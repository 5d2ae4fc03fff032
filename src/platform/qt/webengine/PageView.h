#pragma once

#include "WebEngineModule.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickWindow>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QEvent;
class QImage;
class QQmlComponent;
class QQuickWebEngineProfile;

namespace qtbackend::webengine {

// One page: the engine's view item in a window that is never shown, drawn
// by a render control into a picture when the app asks for one. It is the
// view item's bridge too: the item's handlers call its invokable methods.
class PageView final : public QObject {
    Q_OBJECT
public:
    PageView(QQmlComponent& component, QQuickWebEngineProfile* profile, PageClient& client);

    ~PageView() override;

    bool ready() const { return item_ != nullptr; }
    // The view item made from the view's program (null when it could not be made).
    QQuickItem* item() const { return item_; }

    // Cleared by the page's owner before it lets go, so late signals reach no one.
    PageClient* client() const { return client_; }

    // The page's owner lets go: the load stops, a dialog the script still
    // waits for ends as cancelled, and the view goes once the engine is out
    // of the signal it may be in.
    void close();

    void load(const QUrl& url);

    void stop();

    void runScript(const QString& script);

    void resize(double width, double height, double scale);

    // Whether the view is in its own window on the screen.
    bool isShown() const { return item_ && shown_ && item_->window() == shown_; }

    bool show(std::uintptr_t host, double x, double y, double width, double height, double scale);

    void hide();

    bool grab(Picture& picture, bool evenShown);

    // The page's pointer, wheel and key events go to the window it is in,
    // which hands them to the view item; a press gives the page the keyboard.
    // A key that types a character past U+FFFF goes in as an input method's
    // commit of its text (see typeWhole).
    void send(QEvent& event);
    void focus();
    // Keys the app hands on reach the page even after its own window lost
    // the desktop's keyboard to the app's.
    void focusForKeys();
    // The view item's units per point of the app: pixels offscreen, points
    // in its own window (which has the screen's density) times the scale
    // the app's screen is shown at.
    double unit() const { return isShown() ? shownScale_ : unit_; }

    bool caret(Page::Caret& caret) const;

    long rendererProcessId() const;

    // An action address of the main frame, let through to the action handler
    // to learn which document started it.
    struct PendingAction {
        QString url;
        PageClient::Navigation type;
    };
    // Takes the pending action of `url`, when this page has one.
    std::optional<PendingAction> takeAction(const QString& url);

    // What the view item reports, through its handlers.
    Q_INVOKABLE void navigationRequested(QObject* asked);
    Q_INVOKABLE void titleChanged() { readTitle(); }
    Q_INVOKABLE void urlChanged(const QUrl& url);
    Q_INVOKABLE void renderProcessTerminated(int status);
    Q_INVOKABLE void contentsChanged() { changed(); }
    Q_INVOKABLE void scriptResult(int id, const QVariant& result);
    // Alerts and confirmations are the app's own dialogs; the script waits
    // for the answer, as in a browser. A prompt is answered as cancelled, a
    // question before leaving the page as leave. One dialog at a time.
    Q_INVOKABLE void scriptDialog(QObject* request);

private slots:
    void onLoading(const QWebEngineLoadingInfo& info);

protected:
    // Keys the desktop hands straight to the page's own window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The engine takes a typed character from the key's code in 16 bits,
    // so a character past U+FFFF would arrive cut (U+1F600 as U+F600, an
    // X key code for U+20000 as nothing). Such a key, without Ctrl, Alt or
    // Meta, types its text as an input method's commit, which carries any
    // text whole; its release is the commit's too. True when `event` was
    // taken so.
    bool typeWhole(const QEvent& event);

    bool accepts(const QUrl& url, QWebEngineNavigationRequest::NavigationType type, bool isMainFrame);

    void resizeTo(QSize size);

    // The view item goes into `window` with the page's focus, laid out at
    // the same size in CSS pixels.
    void moveTo(QQuickWindow* window);

    // Points become CSS pixels: the page lays out at the view's size in
    // points and draws at the screen's density (offscreen, the picture's
    // pixels are the window's units).
    void fitZoom();

    // A page in its own window draws itself: the app has nothing to redraw.
    void changed();

    // Runs `script` and hands its result to `answer`, unless the page goes first.
    void runScriptFor(const QString& script, std::function<void(const QVariant&)> answer);

    void readTitle();

    bool wasRefused(const QUrl& url, bool forget);

    // A load is timed from its start, and its renderer's growth from the
    // first reading the watch gets.
    void watchLimits(bool fromNow);

    // A PDF the app opened by an address that does not name one (the
    // server's type said it is) opens again, from the engine's cache where
    // it can, with the viewer's view: the view is read only when the viewer
    // starts. Its finish waits for the new load.
    void refit(const std::string& address);

    // A document whose file cannot be read fails as a page that could not be
    // loaded, not as the viewer's empty backdrop. The wait is within the
    // load's limits.
    void awaitDocument(const std::string& address, const std::string& title);

    void askDocument();

    void endHold();

    void checkLimits();

    void stopAtLimit(int code, const char* message);

    PageClient* client_ = nullptr;
    QQuickRenderControl control_;
    QQuickWindow* window_ = nullptr;
    // The page's own window on the screen, made at its first showing; the
    // app's window owns it.
    QPointer<QQuickWindow> shown_;
    QPointer<QQuickItem> item_;
    std::shared_ptr<QImage> image_;
    // The next typed navigation is the app's own load, already put to the delegate.
    bool ownLoadPending_ = false;
    // The main frame's document is the app's own load (not a link's or a script's).
    bool appLoad_ = false;
    // The main frame's guard program is in the page; without it no action
    // address of the main frame goes on.
    bool actionsGuarded_ = false;
    // The app's load was opened again with the viewer's view (once a load).
    bool refitted_ = false;
    // A load the engine has finished whose end the module still holds: a
    // PDF reloading with the viewer's view, or waiting for its viewer.
    enum class Hold { None, Refit, Viewer };
    Hold hold_ = Hold::None;
    std::string heldAddress_;
    std::string heldTitle_;
    QUrl refitUrl_;
    QTimer documentWatch_;
    // Counts the main frame's load starts: an answer about an earlier load is not news.
    int loads_ = 0;
    // Web addresses the delegate refused; their load events are not reported.
    QList<QUrl> refused_;
    QList<PendingAction> pendingActions_;
    QPointer<QObject> dialog_;
    QHash<int, std::function<void(const QVariant&)>> scripts_;
    int lastScript_ = 0;
    QTimer limitWatch_;
    QElapsedTimer loadClock_;
    std::uint64_t baseline_ = 0;
    bool overLimit_ = false;
    int limitCode_ = 0;
    std::string limitMessage_;
    double unit_ = 1;
    double shownScale_ = 1;
    bool hasSize_ = false;
    bool grabbed_ = false;
    bool stale_ = true;
    bool renderWatched_ = false;
    bool grabbing_ = false;
};

} // namespace qtbackend::webengine
