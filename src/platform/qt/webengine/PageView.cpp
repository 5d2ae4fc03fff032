#include "PageView.h"

#include "ModuleState.h"
#include "PageAddresses.h"
#include "QmlNames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickRenderTarget>
#include <QQuickWebEngineProfile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace qtbackend::webengine {

namespace {

PageClient::Navigation navigationOf(QWebEngineNavigationRequest::NavigationType type)
{
    switch (type) {
    case QWebEngineNavigationRequest::LinkClickedNavigation:
        return PageClient::Navigation::LinkClicked;
    case QWebEngineNavigationRequest::FormSubmittedNavigation:
        return PageClient::Navigation::FormSubmitted;
    case QWebEngineNavigationRequest::BackForwardNavigation:
        return PageClient::Navigation::BackForward;
    case QWebEngineNavigationRequest::ReloadNavigation:
        return PageClient::Navigation::Reload;
    default:
        return PageClient::Navigation::Other;
    }
}

// The app's top-level window with the desktop's id `id`, or null.
QWindow* topLevelWindow(std::uintptr_t id)
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle() && std::uintptr_t(window->winId()) == id)
            return window;
    return nullptr;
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

// A program the page view runs in the page, built into the module beside
// WebView.qml (MainFrameActions.js, DocumentState.js); "" when it is missing
// or empty, which is logged: the caller must then refuse what the program
// would have judged.
QString pageProgram(const char* name)
{
    const QString folder
        = pageProgramFolder().isEmpty() ? QStringLiteral(":/quillmere/webengine/") : pageProgramFolder();
    QFile file(folder + QLatin1String(name));
    QString program;
    if (file.open(QIODevice::ReadOnly))
        program = QString::fromUtf8(file.readAll());
    if (program.trimmed().isEmpty()) {
        std::fprintf(stderr, "quillmere: the web view's program %s could not be read from %s: %s\n", name,
            qPrintable(folder), file.error() == QFileDevice::NoError ? "it is empty" : qPrintable(file.errorString()));
        return {};
    }
    return program;
}

// How much of a PDF the document's script reads to judge it.
constexpr qint64 kDocumentReadCap = qint64 { 64 } << 20;

} // namespace

PageView::PageView(QQmlComponent& component, QQuickWebEngineProfile* profile, PageClient& client)
    : client_(&client)
{
    livePages().append(this);
    window_ = new QQuickWindow(&control_);
    // The view's handlers hold this bridge; the page's owner, not the
    // script engine, decides when it goes.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    QStringList schemes;
    for (const QByteArray& scheme : actionSchemes())
        if (isPlainScheme(scheme))
            schemes.append(QLatin1Char('\'') + QString::fromLatin1(scheme) + QLatin1Char('\''));
    QString guard = pageProgram("MainFrameActions.js");
    actionsGuarded_ = !guard.isEmpty();
    if (actionsGuarded_)
        guard = guard.arg(QLatin1Char('[') + schemes.join(QLatin1Char(',')) + QLatin1Char(']'));
    else
        std::fprintf(stderr, "quillmere: without its main frame's guard this web page runs no action address\n");
    QObject* made = component.createWithInitialProperties(
        { { QString::fromLatin1(qml::kBridge.name), QVariant::fromValue<QObject*>(this) },
            { QString::fromLatin1(qml::kProfile.name), QVariant::fromValue(profile) },
            { QString::fromLatin1(qml::kMainFrameScript.name), guard } });
    item_ = qobject_cast<QQuickItem*>(made);
    if (!item_) {
        std::fprintf(stderr, "quillmere: the web view could not be made: %s\n", qPrintable(component.errorString()));
        delete made;
        return;
    }
    QQmlEngine::setObjectOwnership(item_, QQmlEngine::CppOwnership);
    ++pagesAlive();
    QObject::connect(item_, &QObject::destroyed, [] { --pagesAlive(); });
    item_->setParentItem(window_->contentItem());
    item_->setParent(window_);
    QObject::connect(item_, qml::method(*item_->metaObject(), qml::kLoadingChanged), this,
        qml::method(staticMetaObject, qml::kOnLoading));
    // Every frame the engine sends, and every change of the scene, makes
    // the picture stale; a frame drawn for a grab is not news.
    auto renderedElsewhere = [this] {
        if (grabbing_)
            return;
        renderWatched_ = true;
        changed();
    };
    QObject::connect(&control_, &QQuickRenderControl::renderRequested, this, renderedElsewhere);
    QObject::connect(&control_, &QQuickRenderControl::sceneChanged, this, renderedElsewhere);
    control_.initialize();
    resizeTo(QSize(1, 1));
    focus();
    limitWatch_.setInterval(200);
    QObject::connect(&limitWatch_, &QTimer::timeout, this, [this] { checkLimits(); });
    documentWatch_.setInterval(100);
    QObject::connect(&documentWatch_, &QTimer::timeout, this, [this] { askDocument(); });
}

PageView::~PageView()
{
    // The windows (and the view item in one of them) go before the render control.
    delete shown_.data();
    delete window_;
    livePages().removeAll(this);
    viewGone();
}

void PageView::close()
{
    client_ = nullptr;
    endHold();
    if (item_)
        qml::call<qml::kStop>(item_);
    if (dialog_)
        qml::call<qml::kDialogReject>(dialog_);
    dialog_ = nullptr;
    deleteLater();
}

void PageView::load(const QUrl& url)
{
    if (!item_)
        return;
    endHold();
    ownLoadPending_ = true;
    refitted_ = false;
    qml::setProperty<qml::kUrl>(item_, withDocumentView(url));
}

void PageView::stop()
{
    if (!item_)
        return;
    // A document the module still holds ends as a stopped load would.
    if (hold_ != Hold::None) {
        const std::string address = heldAddress_;
        endHold();
        if (client_)
            client_->loadFailed(address, -999, "cancelled");
    }
    qml::call<qml::kStop>(item_);
}

void PageView::runScript(const QString& script)
{
    if (item_)
        qml::call<qml::kRunScriptQuietly>(item_, script);
}

void PageView::resize(double width, double height, double scale)
{
    unit_ = scale > 0 ? scale : 1;
    resizeTo(QSize(std::max(1, int(std::lround(width * unit_))), std::max(1, int(std::lround(height * unit_)))));
    fitZoom();
    hasSize_ = width > 0 && height > 0;
    changed();
}

bool PageView::show(std::uintptr_t host, double x, double y, double width, double height, double scale)
{
    QWindow* parent = item_ ? topLevelWindow(host) : nullptr;
    if (!parent)
        return false;
    if (!shown_) {
        shown_ = new QQuickWindow();
        shown_->setColor(Qt::white);
        shown_->installEventFilter(this);
        QObject::connect(shown_, &QQuickWindow::frameSwapped, this, [] { ++framesShown(); });
        // A click gives the window the keyboard; the app hears the page has it.
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
            if (focused && focused == shown_ && client_)
                client_->tookKeyboard();
        });
    }
    if (shown_->parent() != parent)
        shown_->setParent(parent);
    // The frame's edges on whole points of the app's window.
    const int left = int(std::lround(x));
    const int top = int(std::lround(y));
    const QRect frame(
        left, top, std::max(1, int(std::lround(x + width)) - left), std::max(1, int(std::lround(y + height)) - top));
    if (shown_->geometry() != frame)
        shown_->setGeometry(frame);
    const double zoom = scale > 0 ? scale : 1;
    if (!isShown()) {
        shownScale_ = zoom;
        moveTo(shown_);
        shown_->show();
    } else if (shownScale_ != zoom) {
        shownScale_ = zoom;
        fitZoom();
    }
    return true;
}

void PageView::hide()
{
    if (!isShown())
        return;
    shown_->hide();
    moveTo(window_);
    changed();
}

bool PageView::grab(Picture& picture, bool evenShown)
{
    if (isShown()) {
        if (!evenShown)
            return false;
        // A picture of the whole screen: the window draws the page once more into one.
        auto shot = std::make_shared<QImage>(shown_->grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        if (shot->isNull())
            return false;
        picture.width = shot->width();
        picture.height = shot->height();
        picture.pixels = reinterpret_cast<const std::uint32_t*>(shot->constBits());
        picture.owner = shot;
        stale_ = true;
        return true;
    }
    // Without word from the renderer that it drew, every grab is fresh.
    if (!item_ || !hasSize_ || (grabbed_ && !stale_ && renderWatched_))
        return false;
    stale_ = false;
    grabbed_ = true;
    grabbing_ = true;
    const QSize size = window_->size();
    if (!image_ || image_->size() != size) {
        // The scene draws over what it drew before, only where it
        // changed; a new picture starts as the view's white.
        image_ = std::make_shared<QImage>(size, QImage::Format_ARGB32_Premultiplied);
        image_->fill(Qt::white);
        window_->setRenderTarget(QQuickRenderTarget::fromPaintDevice(image_.get()));
    }
    control_.polishItems();
    control_.beginFrame();
    control_.sync();
    control_.render();
    control_.endFrame();
    grabbing_ = false;
    picture.width = image_->width();
    picture.height = image_->height();
    picture.pixels = reinterpret_cast<const std::uint32_t*>(image_->constBits());
    picture.owner = image_;
    return true;
}

void PageView::send(QEvent& event)
{
    if (item_ && item_->window() && !typeWhole(event))
        QCoreApplication::sendEvent(item_->window(), &event);
}

bool PageView::eventFilter(QObject* watched, QEvent* event)
{
    // Only key events are looked at, and before the window is compared: a
    // window being destroyed still sends its last events here, and is by then
    // no longer the quick window the pointer names.
    if (event && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && watched == static_cast<QObject*>(shown_.data()) && typeWhole(*event))
        return true;
    return QObject::eventFilter(watched, event);
}

bool PageView::typeWhole(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    const QString text = key.text();
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)
        || std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); }))
        return false;
    if (event.type() == QEvent::KeyPress && item_ && item_->window()) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(item_->window(), &commit);
    }
    return true;
}

void PageView::focus()
{
    if (!item_)
        return;
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    send(in);
    item_->forceActiveFocus();
}

void PageView::focusForKeys()
{
    if (item_ && !item_->hasActiveFocus())
        focus();
}

bool PageView::caret(Page::Caret& caret) const
{
    if (!item_ || !item_->hasActiveFocus() || !item_->inputMethodQuery(Qt::ImEnabled).toBool())
        return false;
    const QRectF at = item_->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    const double u = unit();
    caret = { at.x() / u, at.y() / u, at.width() / u, at.height() / u };
    return true;
}

long PageView::rendererProcessId() const
{
    return item_ ? long(qml::property<qml::kRenderProcessPid>(item_).toLongLong()) : 0;
}

std::optional<PageView::PendingAction> PageView::takeAction(const QString& url)
{
    for (qsizetype i = 0; i < pendingActions_.size(); ++i)
        if (pendingActions_[i].url == url)
            return pendingActions_.takeAt(i);
    return std::nullopt;
}

void PageView::navigationRequested(QObject* asked)
{
    auto* request = qobject_cast<QWebEngineNavigationRequest*>(asked);
    if (!request)
        return;
    if (accepts(request->url(), request->navigationType(), request->isMainFrame()))
        request->accept();
    else
        request->reject();
}

void PageView::urlChanged(const QUrl& url)
{
    if (isWebScheme(url) && client_)
        client_->urlChanged(utf8(withoutDocumentView(url).toString(QUrl::FullyEncoded)));
}

void PageView::renderProcessTerminated(int status)
{
    // The view's statuses: normal, abnormal, crashed, killed.
    if (status == 0 || !client_)
        return;
    const char* why = status == 2 ? "The web page crashed."
        : status == 3             ? "The web page was stopped."
                                  : "The web page ended unexpectedly.";
    client_->rendererTerminated(-1100, why);
}

void PageView::scriptResult(int id, const QVariant& result)
{
    auto answer = scripts_.take(id);
    if (answer)
        answer(result);
}

void PageView::scriptDialog(QObject* request)
{
    enum { Alert, Confirm, Prompt, Unload };
    const int type = qml::property<qml::kDialogType>(request).toInt();
    if (type == Unload) {
        qml::call<qml::kDialogAccept>(request);
        return;
    }
    if (type == Prompt || !client_ || dialog_) {
        qml::call<qml::kDialogReject>(request);
        return;
    }
    dialog_ = request;
    QPointer<QObject> open = request;
    QPointer<PageView> self = this;
    client_->scriptDialog(type == Alert ? PageClient::Dialog::Alert : PageClient::Dialog::Confirm,
        utf8(qml::property<qml::kDialogMessage>(request).toString()), [self, open](bool ok) {
            if (self && self->dialog_ == open)
                self->dialog_ = nullptr;
            if (open)
                ok ? qml::call<qml::kDialogAccept>(open) : qml::call<qml::kDialogReject>(open);
        });
}

void PageView::onLoading(const QWebEngineLoadingInfo& info)
{
    const QUrl url = info.url();
    // Action addresses and refused schemes end in a failed "load" of
    // their own; they were never a page load.
    if (!isWebScheme(url) || !client_)
        return;
    const bool ends = info.status() != QWebEngineLoadingInfo::LoadStartedStatus;
    if (wasRefused(url, ends))
        return;
    const std::string address = utf8(withoutDocumentView(url).toString(QUrl::FullyEncoded));
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        ++loads_;
        // The module's own reload of a document is part of the load the
        // client already saw start, and is timed with it.
        const bool ownReload = hold_ == Hold::Refit;
        endHold();
        watchLimits(!ownReload);
        if (ownReload) {
            changed();
            return;
        }
    } else {
        limitWatch_.stop();
    }
    // A load stopped at its limits fails as what it passed, not as cancelled.
    if (overLimit_ && info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
        overLimit_ = false;
        client_->loadFailed(address, limitCode_, limitMessage_);
        changed();
        return;
    }
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        client_->loadStarted(address);
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus: {
        // The finish is reported with the document's own title (the
        // engine's title falls back to the address when there is none).
        // A PDF is not done before its viewer has read it.
        const int load = loads_;
        const bool hasView = url.hasFragment();
        runScriptFor(QStringLiteral("[document.title, document.contentType]"),
            [this, address, load, hasView](const QVariant& found) {
                if (!client_)
                    return;
                const QVariantList answer = found.toList();
                const std::string title = utf8(answer.value(0).toString());
                if (load != loads_ || answer.value(1).toString() != QLatin1String("application/pdf")) {
                    client_->loadFinished(address, title);
                    return;
                }
                if (appLoad_ && !hasView && !refitted_)
                    refit(address);
                else
                    awaitDocument(address, title);
            });
        break;
    }
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        client_->loadFailed(address, -999, "cancelled");
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus: {
        QString message = info.errorString();
        if (message.isEmpty())
            message = QStringLiteral("The page could not be loaded.");
        client_->loadFailed(address, info.errorCode() ? info.errorCode() : -1, utf8(message));
        break;
    }
    }
    changed();
}

bool PageView::accepts(const QUrl& url, QWebEngineNavigationRequest::NavigationType type, bool isMainFrame)
{
    if (isMainFrame && type == QWebEngineNavigationRequest::TypedNavigation && ownLoadPending_) {
        ownLoadPending_ = false;
        appLoad_ = isWebScheme(url);
        return appLoad_;
    }
    // The reload that opens the app's document with the viewer's view
    // (the engine names its type as it likes).
    if (isMainFrame && hold_ == Hold::Refit && url == refitUrl_)
        return true;
    const std::string address = utf8(url.toString(QUrl::FullyEncoded));
    // An action address for the main frame goes on to the action handler,
    // which learns the origin of the document that asked (a frame may
    // move the top page). It never loads there.
    // Without the guard in its document the page cannot tell its own
    // request from a frame's, so none goes on.
    if (isMainFrame && isActionScheme(url)) {
        if (!client_ || !actionsGuarded_)
            return false;
        pendingActions_.append({ url.toString(QUrl::FullyEncoded), navigationOf(type) });
        return true;
    }
    // Only web addresses ever load. Everything else (a frame's own action
    // address included) is the client's to act on, and a refusal here
    // also keeps the engine from handing the address to another program.
    bool allowed = client_ && client_->shouldNavigate(address, navigationOf(type), isMainFrame, {});
    if (!isWebScheme(url))
        return false;
    if (!allowed && isMainFrame)
        refused_.append(url);
    if (allowed && isMainFrame)
        appLoad_ = false;
    return allowed;
}

void PageView::resizeTo(QSize size)
{
    if (window_->size() == size)
        return;
    window_->resize(size);
    window_->contentItem()->setSize(size);
}

void PageView::moveTo(QQuickWindow* window)
{
    item_->setParentItem(window->contentItem());
    item_->setParent(window);
    fitZoom();
    focus();
    stale_ = true;
}

void PageView::fitZoom()
{
    const double zoom = unit();
    if (item_ && qml::property<qml::kZoomFactor>(item_).toDouble() != zoom)
        qml::setProperty<qml::kZoomFactor>(item_, zoom);
}

void PageView::changed()
{
    stale_ = true;
    if (client_ && !isShown())
        client_->contentsChanged();
}

void PageView::runScriptFor(const QString& script, std::function<void(const QVariant&)> answer)
{
    if (!item_)
        return;
    const int id = ++lastScript_;
    scripts_.insert(id, std::move(answer));
    qml::call<qml::kRunScriptFor>(item_, id, script);
}

void PageView::readTitle()
{
    runScriptFor(QStringLiteral("document.title"), [this](const QVariant& title) {
        if (client_)
            client_->titleChanged(utf8(title.toString()));
    });
}

bool PageView::wasRefused(const QUrl& url, bool forget)
{
    int at = refused_.indexOf(url);
    if (at < 0)
        return false;
    if (forget)
        refused_.removeAt(at);
    return true;
}

void PageView::watchLimits(bool fromNow)
{
    overLimit_ = false;
    baseline_ = 0;
    if (fromNow)
        loadClock_.start();
    limitWatch_.start();
}

void PageView::refit(const std::string& address)
{
    hold_ = Hold::Refit;
    refitUrl_ = QUrl(QString::fromStdString(address));
    refitUrl_.setFragment(documentView());
    heldAddress_ = address;
    refitted_ = true;
    limitWatch_.start();
    runScript(QStringLiteral("history.replaceState(history.state, '', '#%1'); location.reload();").arg(documentView()));
}

void PageView::awaitDocument(const std::string& address, const std::string& title)
{
    hold_ = Hold::Viewer;
    heldAddress_ = address;
    heldTitle_ = title;
    limitWatch_.start();
    documentWatch_.start();
    askDocument();
}

void PageView::askDocument()
{
    const int load = loads_;
    static const QString program = pageProgram("DocumentState.js");
    if (program.isEmpty()) {
        // A document that cannot be judged is not reported as shown.
        if (hold_ != Hold::Viewer || !client_)
            return;
        const std::string address = heldAddress_;
        endHold();
        client_->loadFailed(address, -1016, "The document could not be opened.");
        changed();
        return;
    }
    static const QString script = program.arg(kDocumentReadCap);
    runScriptFor(script, [this, load](const QVariant& found) {
        if (hold_ != Hold::Viewer || load != loads_ || !client_)
            return;
        const QString state = found.toString();
        if (state.isEmpty())
            return;
        const std::string address = heldAddress_;
        const std::string title = heldTitle_;
        endHold();
        if (state == QLatin1String("success"))
            client_->loadFinished(address, title);
        else
            client_->loadFailed(address, -1016, "The document could not be opened.");
        changed();
    });
}

void PageView::endHold()
{
    if (hold_ == Hold::None)
        return;
    hold_ = Hold::None;
    heldAddress_.clear();
    heldTitle_.clear();
    documentWatch_.stop();
    limitWatch_.stop();
}

void PageView::checkLimits()
{
    const PageLimits& limits = pageLimits();
    if (loadClock_.elapsed() > qint64(limits.seconds * 1000)) {
        stopAtLimit(-1001, "The request timed out.");
        return;
    }
    const std::uint64_t resident = residentBytes(rendererProcessId());
    if (resident == 0)
        return;
    if (baseline_ == 0 || resident < baseline_)
        baseline_ = resident;
    else if (resident - baseline_ > limits.growthBytes)
        stopAtLimit(-1103, "The page is too large to show.");
}

void PageView::stopAtLimit(int code, const char* message)
{
    // A document the module holds has no load of the engine's to stop.
    if (hold_ != Hold::None) {
        const std::string address = heldAddress_;
        endHold();
        if (item_)
            qml::call<qml::kStop>(item_);
        if (client_)
            client_->loadFailed(address, code, message);
        changed();
        return;
    }
    limitWatch_.stop();
    overLimit_ = true;
    limitCode_ = code;
    limitMessage_ = message;
    stop();
}

} // namespace qtbackend::webengine
