// Qt WebEngine behind the app's web views, built as a module that the app
// loads at its first web page.
#include "WebEngineModule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace qtbackend::webengine {

namespace {

bool isWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

PageClient::Navigation navigationOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return PageClient::Navigation::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return PageClient::Navigation::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return PageClient::Navigation::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return PageClient::Navigation::Reload;
    default:
        return PageClient::Navigation::Other;
    }
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Adds `flag` to the engine's command line unless it is there already.
void addChromiumFlag(const char* flag)
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.split(' ').contains(flag))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    flags += flag;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

// The views of live pages, so they can go before the engine when the
// application ends with pages still open. Never destroyed: the application
// may end after the module's statics have gone.
QList<QPointer<QWebEngineView>>& liveViews()
{
    static auto* views = new QList<QPointer<QWebEngineView>>();
    return *views;
}

// Views and engine pages that exist, the closed ones still waiting to be
// deleted included.
int& viewsAlive()
{
    static int count = 0;
    return count;
}
int& pagesAlive()
{
    static int count = 0;
    return count;
}

// Called as each page's view goes; the engine lets its profile go after the last.
void viewGone();

// What one page load may take (see Engine::setPageLimits).
struct PageLimits {
    double seconds = 90;
    std::uint64_t growthBytes = std::uint64_t { 768 } << 20;
};
PageLimits& pageLimits()
{
    static PageLimits limits;
    return limits;
}

// The resident memory of process `pid` in bytes; 0 when it cannot be read.
std::uint64_t residentBytes(long pid)
{
    if (pid <= 0)
        return 0;
    FILE* statm = std::fopen(("/proc/" + std::to_string(pid) + "/statm").c_str(), "r");
    if (!statm)
        return 0;
    unsigned long long size = 0;
    unsigned long long resident = 0;
    const int read = std::fscanf(statm, "%llu %llu", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * std::uint64_t(::sysconf(_SC_PAGESIZE)) : 0;
}

// The action schemes given at the start, lower case.
QList<QByteArray>& actionSchemes()
{
    static auto* schemes = new QList<QByteArray>();
    return *schemes;
}

bool isActionScheme(const QUrl& url)
{
    return actionSchemes().contains(url.scheme().toLower().toLatin1());
}

class EnginePage;
// Live engine pages, for the action handler to find the page an action
// address came from.
QList<EnginePage*>& livePages()
{
    static auto* pages = new QList<EnginePage*>();
    return *pages;
}

class EnginePage : public QWebEnginePage {
public:
    EnginePage(QWebEngineProfile* profile, QObject* parent)
        : QWebEnginePage(profile, parent)
    {
        ++pagesAlive();
        livePages().append(this);
    }
    // The engine answers scripts still running as the page goes from inside
    // its own destructor, when this part of the page is already gone: their
    // callbacks check `alive` before they touch the page.
    ~EnginePage() override
    {
        *alive = false;
        --pagesAlive();
        livePages().removeAll(this);
    }
    const std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // Cleared by the page's owner before it lets go, so late signals reach no one.
    PageClient* client = nullptr;

    // Ends a dialog the script still waits for, as cancelled, and lets
    // `view` (the page's owner) go once the engine is out of it; without a
    // dialog the view goes at once.
    void closeWith(QObject* view)
    {
        auto open = openDialog_.lock();
        if (!open) {
            view->deleteLater();
            return;
        }
        deleteAfterDialog_ = view;
        open->finish(false);
    }
    // The next typed navigation is the app's own load, already put to the delegate.
    bool ownLoadPending = false;
    // Web addresses the delegate refused; their load events are not reported.
    QList<QUrl> refused;

    // An action address of the main frame, let through to the action handler
    // to learn which document started it.
    struct PendingAction {
        QString url;
        PageClient::Navigation type;
    };
    QList<PendingAction> pendingActions;
    // Takes the pending action of `url`, when this page has one.
    std::optional<PendingAction> takeAction(const QString& url)
    {
        for (qsizetype i = 0; i < pendingActions.size(); ++i)
            if (pendingActions[i].url == url)
                return pendingActions.takeAt(i);
        return std::nullopt;
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && type == NavigationTypeTyped && ownLoadPending) {
            ownLoadPending = false;
            return isWebScheme(url);
        }
        const std::string address = utf8(url.toString(QUrl::FullyEncoded));
        // An action address for the main frame goes on to the action handler,
        // which learns the origin of the document that asked (a frame may
        // move the top page). It never loads there.
        if (isMainFrame && isActionScheme(url)) {
            if (!client)
                return false;
            pendingActions.append({ url.toString(QUrl::FullyEncoded), navigationOf(type) });
            return true;
        }
        // Only web addresses ever load. Everything else (a frame's own action
        // address included) is the client's to act on, and a refusal here
        // also keeps the engine from handing the address to another program.
        bool allowed = client && client->shouldNavigate(address, navigationOf(type), isMainFrame, {});
        if (!isWebScheme(url))
            return false;
        if (!allowed && isMainFrame)
            refused.append(url);
        return allowed;
    }

    // Pages get no windows, file pickers or modal dialogs of their own.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }
    // Alerts and confirmations are the app's own dialogs; the script waits
    // for the answer, as in a browser. A prompt is answered as cancelled.
    void javaScriptAlert(const QUrl&, const QString& message) override { ask(PageClient::Dialog::Alert, message); }
    bool javaScriptConfirm(const QUrl&, const QString& message) override
    {
        return ask(PageClient::Dialog::Confirm, message);
    }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override { }

private:
    // One dialog the script waits for: an event loop of its own runs until
    // the answer comes or the page goes.
    struct OpenDialog {
        QEventLoop loop;
        bool answered = false;
        bool accepted = false;
        void finish(bool ok)
        {
            if (answered)
                return;
            answered = true;
            accepted = ok;
            loop.quit();
        }
    };

    bool ask(PageClient::Dialog kind, const QString& message)
    {
        if (!client || openDialog_.lock())
            return false;
        auto open = std::make_shared<OpenDialog>();
        openDialog_ = open;
        std::weak_ptr<OpenDialog> weak = open;
        client->scriptDialog(kind, utf8(message), [weak](bool ok) {
            if (auto dialog = weak.lock())
                dialog->finish(ok);
        });
        if (!open->answered)
            open->loop.exec();
        // A page closed meanwhile is deleted from here, outside the dialog's
        // own loop, once the engine has its answer.
        if (deleteAfterDialog_)
            deleteAfterDialog_->deleteLater();
        return open->accepted;
    }

    std::weak_ptr<OpenDialog> openDialog_;
    QPointer<QObject> deleteAfterDialog_;
};

// Answers every request of an action scheme as aborted (nothing loads, no
// error page shows) and reports the main frame's action addresses to their
// page's client with the origin of the document that started them. A
// request no page let through (a picture, a script's fetch) reports nothing.
class ActionSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QString url = job->requestUrl().toString(QUrl::FullyEncoded);
        const QUrl from = job->initiator();
        const std::string initiator = from.isValid() && !from.isEmpty() && !from.host().isEmpty()
            ? utf8(from.toString(QUrl::RemovePath))
            : std::string("null");
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
        for (EnginePage* page : livePages()) {
            auto action = page->takeAction(url);
            if (!action)
                continue;
            if (page->client)
                page->client->shouldNavigate(utf8(url), action->type, true, initiator);
            return;
        }
    }
};

// Input events carry the time they happen, on the clock Qt's own input uses.
quint64 inputTime()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return quint64(clock.msecsSinceReference() + clock.elapsed());
}

class PageImpl final : public Page {
public:
    PageImpl(QWebEngineProfile* profile, PageClient& client)
    {
        view_ = new QWebEngineView();
        liveViews().append(view_);
        ++viewsAlive();
        QObject::connect(view_, &QObject::destroyed, [] {
            --viewsAlive();
            viewGone();
        });
        // Shown as far as the engine can tell, but never on the screen: the
        // app draws its pictures in the web view's frame.
        view_->setAttribute(Qt::WA_DontShowOnScreen);
        // Nor does it keep the app running once the app's window is closed.
        view_->setAttribute(Qt::WA_QuitOnClose, false);
        page_ = new EnginePage(profile, view_);
        page_->client = &client;
        view_->setPage(page_);
        view_->resize(1, 1);
        view_->show();

        // Handlers that use this object are tied to `context_`, so none runs
        // once it is gone, even while the page itself waits to be deleted.
        QObject* context = &context_;
        QObject::connect(page_, &QWebEnginePage::loadingChanged, context,
            [this](const QWebEngineLoadingInfo& info) { onLoading(info); });
        QObject::connect(page_, &QWebEnginePage::titleChanged, context, [this](const QString&) { readTitle(); });
        QObject::connect(page_, &QWebEnginePage::urlChanged, context, [this](const QUrl& url) {
            if (isWebScheme(url) && this->client())
                this->client()->urlChanged(utf8(url.toString(QUrl::FullyEncoded)));
        });
        QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, context,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) { onTerminated(status); });
        QObject::connect(page_, &QWebEnginePage::featurePermissionRequested, page_,
            [page = page_](const QUrl& origin, QWebEnginePage::Feature feature) {
                page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
        QObject::connect(page_, &QWebEnginePage::fullScreenRequested, page_,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
        QObject::connect(page_, &QWebEnginePage::registerProtocolHandlerRequested, page_,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
        QObject::connect(page_, &QWebEnginePage::scrollPositionChanged, context, [this] { changed(); });
        QObject::connect(page_, &QWebEnginePage::contentsSizeChanged, context, [this] { changed(); });
        limitWatch_.setInterval(200);
        QObject::connect(&limitWatch_, &QTimer::timeout, context, [this] { checkLimits(); });
    }

    ~PageImpl() override
    {
        liveViews().removeAll(view_);
        if (!page_ || !view_ || !QCoreApplication::instance())
            return;
        page_->client = nullptr;
        page_->triggerAction(QWebEnginePage::Stop);
        // The owner may let go inside one of the page's own signals, or while
        // its script waits on a dialog.
        page_->closeWith(view_);
    }

    void load(const std::string& url) override
    {
        page_->ownLoadPending = true;
        page_->load(QUrl(QString::fromStdString(url)));
    }

    void stop() override { page_->triggerAction(QWebEnginePage::Stop); }

    void runScript(const std::string& script) override { page_->runJavaScript(QString::fromStdString(script)); }

    void resize(double width, double height, double scale) override
    {
        scale_ = scale > 0 ? scale : 1;
        QSize size(std::max(1, int(std::lround(width * scale_))), std::max(1, int(std::lround(height * scale_))));
        if (view_->size() != size)
            view_->resize(size);
        // Points become CSS pixels: the page lays out at the view's size in
        // points and draws at the screen's density.
        if (page_->zoomFactor() != scale_)
            page_->setZoomFactor(scale_);
        hasSize_ = width > 0 && height > 0;
        changed();
    }

    bool grab(Picture& picture) override
    {
        watchRendering();
        // Without word from the renderer that it drew, every grab is fresh.
        if (!hasSize_ || (grabbed_ && !stale_ && renderWatched_))
            return false;
        stale_ = false;
        grabbed_ = true;
        grabbing_ = true;
        QImage image = view_->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        grabbing_ = false;
        if (image.isNull())
            return false;
        picture.width = image.width();
        picture.height = image.height();
        picture.pixels.resize(std::size_t(image.width()) * std::size_t(image.height()));
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(picture.pixels.data() + std::size_t(y) * std::size_t(image.width()), image.constScanLine(y),
                std::size_t(image.width()) * 4);
        return true;
    }

    // The widget that takes the page's pointer, wheel and key events.
    QWidget* keyTarget() const { return view_->focusProxy() ? view_->focusProxy() : view_.data(); }

    void pointer(Pointer phase, double x, double y) override
    {
        QWidget* target = keyTarget();
        QPointF at(x * scale_, y * scale_);
        QEvent::Type type = phase == Pointer::Down ? QEvent::MouseButtonPress
            : phase == Pointer::Up                 ? QEvent::MouseButtonRelease
                                                   : QEvent::MouseMove;
        Qt::MouseButtons buttons = phase == Pointer::Up ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, Qt::LeftButton, buttons, Qt::NoModifier);
        event.setTimestamp(inputTime());
        QCoreApplication::sendEvent(target, &event);
    }

    void wheel(double x, double y, double dx, double dy) override
    {
        QWidget* target = keyTarget();
        QPointF at(x * scale_, y * scale_);
        // Positive deltas move the content up and left, as a finger's drag
        // the other way would; a wheel notch (120) is 60 points.
        QPoint pixels(int(-dx * scale_), int(-dy * scale_));
        QPoint angle(int(-dx * 2), int(-dy * 2));
        QWheelEvent event(at, at, pixels, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        event.setTimestamp(inputTime());
        QCoreApplication::sendEvent(target, &event);
    }

    void typeText(const std::string& text) override
    {
        // Committed as an input method's text, so any script is typed whole.
        QInputMethodEvent event;
        event.setCommitString(QString::fromStdString(text));
        QCoreApplication::sendEvent(keyTarget(), &event);
    }

    void key(Key key) override
    {
        const int code = key == Key::Backspace ? Qt::Key_Backspace : Qt::Key_Return;
        const QString text = key == Key::Backspace ? QStringLiteral("\b") : QStringLiteral("\r");
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        press.setTimestamp(inputTime());
        QCoreApplication::sendEvent(keyTarget(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        release.setTimestamp(inputTime());
        QCoreApplication::sendEvent(keyTarget(), &release);
    }

    long rendererProcessIdForTesting() override { return long(page_->renderProcessPid()); }

private:
    PageClient* client() const { return page_ ? page_->client : nullptr; }

    void changed()
    {
        stale_ = true;
        if (auto* c = client())
            c->contentsChanged();
    }

    // The page draws through a Qt Quick widget that the engine makes (and
    // remakes after a renderer ends); each frame it renders marks the
    // picture stale.
    void watchRendering()
    {
        auto* quick = qobject_cast<QQuickWidget*>(view_->focusProxy());
        if (!quick || quick == watched_ || !quick->quickWindow())
            return;
        watched_ = quick;
        // Direct: the widget renders on this thread, and a frame rendered for
        // a grab is not news.
        QObject::connect(
            quick->quickWindow(), &QQuickWindow::afterRendering, &context_,
            [this] {
                if (grabbing_)
                    return;
                renderWatched_ = true;
                changed();
            },
            Qt::DirectConnection);
    }

    bool wasRefused(const QUrl& url, bool forget)
    {
        int at = page_->refused.indexOf(url);
        if (at < 0)
            return false;
        if (forget)
            page_->refused.removeAt(at);
        return true;
    }

    void onLoading(const QWebEngineLoadingInfo& info)
    {
        const QUrl url = info.url();
        // Action addresses and refused schemes end in a failed "load" of
        // their own; they were never a page load.
        if (!isWebScheme(url) || !client())
            return;
        watchRendering();
        const bool ends = info.status() != QWebEngineLoadingInfo::LoadStartedStatus;
        if (wasRefused(url, ends))
            return;
        const std::string address = utf8(url.toString(QUrl::FullyEncoded));
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            watchLimits();
        else
            limitWatch_.stop();
        // A load stopped at its limits fails as what it passed, not as cancelled.
        if (overLimit_ && info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
            overLimit_ = false;
            client()->loadFailed(address, limitCode_, limitMessage_);
            changed();
            return;
        }
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            client()->loadStarted(address);
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus: {
            // The finish is reported with the document's own title (the
            // engine's title falls back to the address when there is none).
            EnginePage* page = page_;
            page_->runJavaScript(
                QStringLiteral("document.title"), [page, alive = page_->alive, address](const QVariant& title) {
                    if (*alive && page->client)
                        page->client->loadFinished(address, utf8(title.toString()));
                });
            break;
        }
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            client()->loadFailed(address, -999, "cancelled");
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus: {
            QString message = info.errorString();
            if (message.isEmpty())
                message = QStringLiteral("The page could not be loaded.");
            client()->loadFailed(address, info.errorCode() ? info.errorCode() : -1, utf8(message));
            break;
        }
        }
        changed();
    }

    // A load is timed from its start, and its renderer's growth from the
    // first reading the watch gets.
    void watchLimits()
    {
        overLimit_ = false;
        baseline_ = 0;
        loadClock_.start();
        limitWatch_.start();
    }

    void checkLimits()
    {
        const PageLimits& limits = pageLimits();
        if (loadClock_.elapsed() > qint64(limits.seconds * 1000)) {
            stopAtLimit(-1001, "The request timed out.");
            return;
        }
        const std::uint64_t resident = residentBytes(long(page_->renderProcessPid()));
        if (resident == 0)
            return;
        if (baseline_ == 0 || resident < baseline_)
            baseline_ = resident;
        else if (resident - baseline_ > limits.growthBytes)
            stopAtLimit(-1103, "The page is too large to show.");
    }

    void stopAtLimit(int code, const char* message)
    {
        limitWatch_.stop();
        overLimit_ = true;
        limitCode_ = code;
        limitMessage_ = message;
        page_->triggerAction(QWebEnginePage::Stop);
    }

    void readTitle()
    {
        EnginePage* page = page_;
        page_->runJavaScript(QStringLiteral("document.title"), [page, alive = page_->alive](const QVariant& title) {
            if (*alive && page->client)
                page->client->titleChanged(utf8(title.toString()));
        });
    }

    void onTerminated(QWebEnginePage::RenderProcessTerminationStatus status)
    {
        if (status == QWebEnginePage::NormalTerminationStatus || !client())
            return;
        const char* why = status == QWebEnginePage::CrashedTerminationStatus ? "The web page crashed."
            : status == QWebEnginePage::KilledTerminationStatus              ? "The web page was stopped."
                                                                             : "The web page ended unexpectedly.";
        client()->rendererTerminated(-1100, why);
    }

    QObject context_;
    QTimer limitWatch_;
    QElapsedTimer loadClock_;
    std::uint64_t baseline_ = 0;
    bool overLimit_ = false;
    int limitCode_ = 0;
    std::string limitMessage_;
    QPointer<QWebEngineView> view_;
    QPointer<EnginePage> page_;
    QPointer<QQuickWidget> watched_;
    double scale_ = 1;
    bool hasSize_ = false;
    bool grabbed_ = false;
    bool stale_ = true;
    bool renderWatched_ = false;
    bool grabbing_ = false;
};

// Whether the engine's sandbox is off: as root it cannot start, and the
// environment may turn it off.
bool sandboxDisabled()
{
    if (!qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    return qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ').contains("--no-sandbox");
}

class EngineImpl final : public Engine {
public:
    std::string start(const std::vector<std::string>& schemes) override
    {
        if (started_)
            return error_;
        started_ = true;
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            error_ = "the web engine needs a widget application";
            return error_;
        }
        // The action schemes are known to the engine before its first
        // profile, so their navigations reach the action handler.
        for (const auto& name : schemes) {
            QByteArray scheme = QByteArray::fromStdString(name).toLower();
            if (scheme.isEmpty() || scheme == "http" || scheme == "https" || actionSchemes().contains(scheme))
                continue;
            QWebEngineUrlScheme action(scheme);
            action.setSyntax(QWebEngineUrlScheme::Syntax::Path);
            QWebEngineUrlScheme::registerScheme(action);
            actionSchemes().append(scheme);
        }
        // The page's picture is drawn by the app, so the engine composites in
        // software; as root the engine's sandbox cannot start at all.
        addChromiumFlag("--disable-gpu");
        if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // The fewest processes the engine can do with: the app shows one web
        // page at a time, so one renderer serves every page (at the limit
        // none is started ahead for the next page either). Without a sandbox
        // the zygote processes, kept to start sandboxed renderers, are not
        // needed: the renderer is started directly and ends with its pages.
        addChromiumFlag("--renderer-process-limit=1");
        if (sandboxDisabled())
            addChromiumFlag("--no-zygote");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

        // Pages and the profile go before the engine does: this runs before
        // the engine's own clean-up, which was registered with the profile.
        qAddPostRoutine(&EngineImpl::shutdown);
        // When the app's run loop ends with a page still open (its window was
        // closed), the pages go while the application is whole: a view
        // deleted from inside the application's destructor takes the
        // process down with it.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
            &EngineImpl::shutdown);
        return {};
    }

    std::unique_ptr<Page> createPage(PageClient& client) override
    {
        if (!started_ || !error_.empty() || quitting_)
            return nullptr;
        if (!profile_)
            makeProfile();
        return std::make_unique<PageImpl>(profile_, client);
    }

    int liveObjectCountForTesting() override { return viewsAlive() + pagesAlive() + (profile_ ? 1 : 0); }

    void setPageLimits(double seconds, std::uint64_t bytes) override
    {
        pageLimits().seconds = seconds;
        pageLimits().growthBytes = bytes;
    }

    // The last page's view has gone: the profile goes too, and the engine's
    // renderer with it, once the engine is out of the view's deletion. A
    // page opened meanwhile keeps it.
    void release()
    {
        if (releasePending_ || quitting_)
            return;
        releasePending_ = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [this] {
            releasePending_ = false;
            if (!profile_ || viewsAlive() > 0 || pagesAlive() > 0 || quitting_)
                return;
            delete profile_;
            profile_ = nullptr;
            // The engine frees the profile's parts on its own threads; what
            // the allocator keeps of them afterwards goes back to the system.
            QTimer::singleShot(1000, QCoreApplication::instance(), [this] {
                if (!profile_)
                    malloc_trim(0);
            });
        });
    }

private:
    static void shutdown();

    // Off the record: cookies, cache and storage stay in memory and end
    // with the profile.
    void makeProfile()
    {
        profile_ = new QWebEngineProfile(QCoreApplication::instance());
        profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        // The cache in memory is bounded too: a huge page is not kept there.
        profile_->setHttpCacheMaximumSize(32 << 20);
        profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile_->setSpellCheckEnabled(false);
        QObject::connect(profile_, &QWebEngineProfile::downloadRequested, profile_,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
        auto* actions = new ActionSchemeHandler(profile_);
        for (const QByteArray& scheme : actionSchemes())
            profile_->installUrlSchemeHandler(scheme, actions);
        QWebEngineSettings* s = profile_->settings();
        // Action addresses must reach the navigation hook, which refuses every
        // address that is not a web address; without this the engine drops
        // those a script starts before the hook sees them.
        s->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        // The engine's own PDF viewer is a plugin of its own: a document
        // address (a courseware's attachment) shows as on the phone, where
        // the web view draws PDF files, instead of becoming a download that
        // is cancelled. No other plugin is installed.
        s->setAttribute(QWebEngineSettings::PluginsEnabled, true);
        s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
        s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
        s->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
        s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
        s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
        s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
        s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    }

    bool started_ = false;
    bool releasePending_ = false;
    // Set once the application ends: no page opens after that.
    bool quitting_ = false;
    std::string error_;
    QWebEngineProfile* profile_ = nullptr;
};

EngineImpl& theEngine()
{
    // Lives as long as the process, like the liveViews list.
    static auto* engine = new EngineImpl();
    return *engine;
}

void viewGone()
{
    if (QCoreApplication::instance() && !QCoreApplication::closingDown())
        theEngine().release();
}

void EngineImpl::shutdown()
{
    EngineImpl& engine = theEngine();
    engine.quitting_ = true;
    for (const auto& view : liveViews()) {
        if (view) {
            static_cast<EnginePage*>(view->page())->client = nullptr;
            delete view.data();
        }
    }
    liveViews().clear();
    delete engine.profile_;
    engine.profile_ = nullptr;
}

} // namespace

} // namespace qtbackend::webengine

extern "C" __attribute__((visibility("default"))) qtbackend::webengine::Engine* quillmere_webengine()
{
    return &qtbackend::webengine::theEngine();
}
