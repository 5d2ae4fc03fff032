#include "PageView.h"

#include "ModuleState.h"
#include "PageAddresses.h"
#include "QmlNames.h"

#include <QCoreApplication>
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

// Put into the main frame's document before any of its own scripts: an
// action address the top page is moved to goes on only when the main
// document itself moves it. A frame of the same origin can move the top
// page by script, by its link or form, or through the top page's Location,
// and the engine names only the origin that asked; the page's navigation
// event is dispatched while the asking script still runs, so the scripts
// on the stack tell whose it is: each must be the main document's own (its
// address or a script it loaded). With no script on the stack the person
// asked, by a link or form where the focus is: refused when the focus is
// inside a frame. %1 is the list of action schemes.
const char* const kMainFrameActionsScript = R"JS((function () {
  if (window !== window.top || !window.navigation) return;
  var schemes = %1;
  var ErrorType = Error, capture = Error.captureStackTrace, own = [location.href.split('#')[0]];
  function scriptOf(site) {
    var name = site.getScriptNameOrSourceURL() || '';
    if (!name && site.isEval()) name = String(site.getEvalOrigin() || '');
    return name;
  }
  function mine(name) {
    name = name.split('#')[0];
    if (own.indexOf(name) >= 0) return true;
    var scripts = document.scripts;
    for (var i = 0; i < scripts.length; ++i)
      if (scripts[i].src && scripts[i].src.split('#')[0] === name) return true;
    for (var j = 0; j < own.length; ++j)
      if (name.indexOf('(' + own[j] + ':') >= 0 || name.indexOf(' ' + own[j] + ':') >= 0) return true;
    return false;
  }
  function askedHere() {
    var holder = {}, kept = ErrorType.prepareStackTrace, limit = ErrorType.stackTraceLimit, sites;
    ErrorType.prepareStackTrace = function (e, frames) { return frames; };
    ErrorType.stackTraceLimit = Infinity;
    try {
      capture(holder, onNavigate);
      sites = holder.stack;
    } finally {
      ErrorType.prepareStackTrace = kept;
      ErrorType.stackTraceLimit = limit;
    }
    if (!sites || typeof sites.length !== 'number') return false;
    var named = 0;
    for (var i = 0; i < sites.length; ++i) {
      var name = scriptOf(sites[i]);
      if (!name) return false;
      if (!mine(name)) return false;
      ++named;
    }
    if (named > 0) return true;
    var focus = document.activeElement;
    return !(focus && /^(IFRAME|FRAME|OBJECT|EMBED)$/.test(focus.tagName));
  }
  function onNavigate(event) {
    var url = String(event.destination.url), at = url.indexOf(':');
    if (at < 0 || schemes.indexOf(url.slice(0, at).toLowerCase()) < 0) return;
    if (document.URL.split('#')[0] !== own[own.length - 1]) own.push(document.URL.split('#')[0]);
    if (!askedHere() && event.cancelable) event.preventDefault();
  }
  window.navigation.addEventListener('navigate', onNavigate);
})();)JS";

// The engine's PDF viewer shows only its empty backdrop for a file it
// cannot read, and tells the page nothing. So the document's script reads
// the file once more, from the engine's cache whenever the load left it
// there however old (so the file crosses the network once), else with the
// page's own cookies from its server, and judges it as a reader does: the "%PDF-" header in
// its first 1,024 bytes and the "%%EOF" marker in its last 1,024. Only those
// are kept of what it reads, and it stops past %1 bytes: a file that large
// is left to the viewer. The answer is "success", "failed", or "" while the
// reading goes on.
const char* const kDocumentStateScript = R"JS((function () {
  var seen = window.__quillmereDocument;
  if (seen) return seen.state;
  seen = window.__quillmereDocument = { state: '' };
  var cap = %1, read = 0, head = '', tail = '', decoder = new TextDecoder('latin1');
  function judge(state) { if (!seen.state) seen.state = state; }
  fetch(location.href.split('#')[0], { credentials: 'same-origin', cache: 'force-cache' }).then(function (response) {
    if (!response.ok || !response.body) return judge('failed');
    var reader = response.body.getReader();
    function next() {
      return reader.read().then(function (part) {
        if (part.done)
          return judge(head.indexOf('%PDF-') >= 0 && tail.indexOf('%%EOF') >= 0 ? 'success' : 'failed');
        var bytes = part.value;
        if (head.length < 1024) head += decoder.decode(bytes.subarray(0, 1024 - head.length));
        tail = (tail + decoder.decode(bytes.subarray(Math.max(0, bytes.length - 1024)))).slice(-1024);
        read += bytes.length;
        if (read > cap) {
          reader.cancel();
          return judge('success');
        }
        return next();
      });
    }
    return next();
  }).catch(function () { judge('failed'); });
  return seen.state;
})())JS";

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
    const QString guard = QString::fromLatin1(kMainFrameActionsScript)
                              .arg(QLatin1Char('[') + schemes.join(QLatin1Char(',')) + QLatin1Char(']'));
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
    if (watched == shown_ && event && typeWhole(*event))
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
    if (isMainFrame && isActionScheme(url)) {
        if (!client_)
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
    static const QString script = QString::fromLatin1(kDocumentStateScript).arg(kDocumentReadCap);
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
