#include "DesktopApp.h"

#include "QtNetworkReachability.h"
#include "platform/os/Reachability.h"

#include "DesktopScreen.h"
#include "QtRunLoopDriver.h"
#include "QtToolkit.h"
#include "QtWebEngine.h"
#include "StaleExposeFilter.h"

#include "platform/os/Environment.h"
#include "platform/os/LargeBuffer.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Toolkit.h"

#include <QClipboard>
#include <QExposeEvent>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qtbackend {

namespace {

// Paints the app's screen: the root view tree when there is one, else a
// plain page with the product name; over white, which `whiteAlready` says
// the picture is before it.
void paintScreen(QPainter& p, const DesktopOptions& o, bool whiteAlready = false)
{
    if (DesktopScreen::hasContent()) {
        DesktopScreen::paint(p, o.widthPoints, o.heightPoints, whiteAlready);
        return;
    }
    if (!whiteAlready)
        p.fillRect(QRectF(0, 0, o.widthPoints, o.heightPoints), QColor("#ffffff"));
    p.fillRect(QRectF(0, 0, o.widthPoints, 64), QColor("#00d186"));
    QFont f = p.font();
    f.setPixelSize(17);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 20, o.widthPoints, 44), Qt::AlignCenter, QString::fromStdString(o.title));
}

// The desktop's clipboard behind the app's general pasteboard.
class QtClipboard : public ui::PasteboardBackend {
public:
    std::string text() const override { return QGuiApplication::clipboard()->text().toStdString(); }
    void setText(const std::string& text) override
    {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    }
};

// Whether typed text holds something to insert: no control characters
// (those keys are handled by name). Every code point counts, so an emoji
// outside the BMP, typed as a surrogate pair, is text.
bool isTypedText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (char32_t c : text.toUcs4()) {
        if (!QChar::isPrint(c) && c != U'\u200d' && c != U'\ufe0f')
            return false;
    }
    return true;
}

// The input method's cursor inside the composition (UTF-16 units), at its end when it says none.
std::size_t preeditCursor(const QInputMethodEvent& e)
{
    for (const auto& a : e.attributes()) {
        if (a.type == QInputMethodEvent::Cursor)
            return std::size_t(std::max(0, a.start));
    }
    return std::size_t(e.preeditString().size());
}

// A key as the web page takes it: everything the desktop said of it.
ui::WebViewEngine::Key webKeyOf(const QKeyEvent& e)
{
    return { e.type() == QEvent::KeyPress, e.key(), std::uint32_t(e.modifiers().toInt()), e.text().toStdString(),
        e.isAutoRepeat(), e.nativeScanCode(), e.nativeVirtualKey(), e.nativeModifiers() };
}

// Work held back until the first frame of the app's own screen is painted:
// what the first page never needs (the machine's network state and the
// libraries that tell it) does not delay it.
std::function<void()> afterFirstFrame;

void firstFramePainted()
{
    if (!afterFirstFrame || !DesktopScreen::hasContent())
        return;
    // After the paint, not inside it.
    QTimer::singleShot(0, [work = std::exchange(afterFirstFrame, nullptr)] { work(); });
}

class ScreenWindow;
ScreenWindow* shownWindow = nullptr;
long paintedFrames = 0;

// Where the phone's screen sits in a window of any size: it keeps its shape,
// scaled to fit and centred, so nothing is cut off and input lands where it
// is drawn. `scale` is window units per point; (left, top) the screen's
// corner in the window.
struct ScreenFit {
    double scale = 1;
    double left = 0;
    double top = 0;

    static ScreenFit of(double windowWidth, double windowHeight, double widthPoints, double heightPoints)
    {
        ScreenFit fit;
        if (windowWidth <= 0 || windowHeight <= 0 || widthPoints <= 0 || heightPoints <= 0)
            return fit;
        fit.scale = std::min(windowWidth / widthPoints, windowHeight / heightPoints);
        fit.left = (windowWidth - widthPoints * fit.scale) / 2;
        fit.top = (windowHeight - heightPoints * fit.scale) / 2;
        return fit;
    }
    bool isIdentity() const { return scale == 1 && left == 0 && top == 0; }
    QPointF toPoints(QPointF at) const { return { (at.x() - left) / scale, (at.y() - top) / scale }; }
    QRectF toWindow(const QRectF& points) const
    {
        return { left + points.x() * scale, top + points.y() * scale, points.width() * scale, points.height() * scale };
    }
};

// What shows around the screen when the window's shape is not the phone's.
const QColor kScreenSurround(0x2b, 0x2b, 0x2b);

class ScreenWindow : public QRasterWindow {
public:
    explicit ScreenWindow(const DesktopOptions& o)
        : options_(o)
    {
        shownWindow = this;
    }

    // The screen's place in the window as it is now.
    ScreenFit fit() const { return ScreenFit::of(width(), height(), options_.widthPoints, options_.heightPoints); }
    ~ScreenWindow() override
    {
        if (shownWindow == this)
            shownWindow = nullptr;
    }

    // Tells the input method that the focus, the caret or the text moved, so
    // its candidate window follows the caret.
    static void inputChanged() { QGuiApplication::inputMethod()->update(Qt::ImQueryAll); }

public:
    // A view asks to be drawn again: only its rectangle (a point wider for
    // antialiased edges), or the whole screen. What a paint in progress lays
    // out is drawn by that same paint, so it asks for nothing more.
    void requestPaint(const std::optional<ui::Rect>& area)
    {
        if (painting_)
            return;
        if (!area) {
            update();
            return;
        }
        const QRectF at = fit().toWindow(QRectF(area->x(), area->y(), area->width(), area->height()));
        update(at.toAlignedRect().adjusted(-1, -1, 1, 1));
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // Web pages go to windows of their own, or back to pictures, before
        // the screen under them paints.
        DesktopScreen::placeWebPages();
        painting_ = true;
        {
            QPainter p(this);
            p.setClipRegion(e->region());
            p.setRenderHint(QPainter::Antialiasing);
            const ScreenFit at = fit();
            if (!at.isIdentity()) {
                const QRectF screen = at.toWindow(QRectF(0, 0, options_.widthPoints, options_.heightPoints));
                // Up to the screen's edge: a pixel it covers in part is
                // the surround under the screen's own antialiased edge.
                const QRect inside(QPoint(int(std::ceil(screen.left())), int(std::ceil(screen.top()))),
                    QPoint(int(std::floor(screen.right())) - 1, int(std::floor(screen.bottom())) - 1));
                QRegion around(QRect(0, 0, width(), height()));
                around -= inside;
                for (const QRect& r : around)
                    p.fillRect(r, kScreenSurround);
                p.translate(at.left, at.top);
                p.scale(at.scale, at.scale);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
            }
            paintScreen(p, options_);
        }
        painting_ = false;
        ++paintedFrames;
        firstFramePainted();
    }
    // The mouse is a finger, the wheel scrolls, keys type into the focused input.
    // A press around the screen (where the window is wider or taller than
    // the phone's shape) touches nothing.
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPointF at = fit().toPoints(e->position());
        if (!QRectF(0, 0, options_.widthPoints, options_.heightPoints).contains(at))
            return;
        DesktopScreen::mouseDown(at.x(), at.y(), e->modifiers() & Qt::ShiftModifier);
        update();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPointF at = fit().toPoints(e->position());
        DesktopScreen::mouseMove(at.x(), at.y());
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QPointF at = fit().toPoints(e->position());
        DesktopScreen::mouseUp(at.x(), at.y());
        offerPrimarySelection();
        inputChanged();
        update();
    }
    // As X programs do, selected text is offered as the primary selection
    // (a middle click pastes it elsewhere); the clipboard is left alone.
    static void offerPrimarySelection()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard->supportsSelection())
            return;
        const std::string selected = DesktopScreen::selectedText();
        if (!selected.empty())
            clipboard->setText(QString::fromStdString(selected), QClipboard::Selection);
    }
    void wheelEvent(QWheelEvent* e) override
    {
        // Trackpads report pixels; a mouse wheel reports eighths of a degree.
        QPointF delta = e->pixelDelta().isNull() ? QPointF(e->angleDelta()) / 2.0 : QPointF(e->pixelDelta());
        const QPointF at = fit().toPoints(e->position());
        if (!DesktopScreen::wheel(at.x(), at.y(), -delta.x(), -delta.y()))
            update();
    }
    // The screen keeps its shape at every size: scaled to fit and centred,
    // web pages in windows of their own included.
    void resizeEvent(QResizeEvent* e) override
    {
        const ScreenFit at = fit();
        setWebPageHostFit(at.scale, at.left, at.top);
        QRasterWindow::resizeEvent(e);
        update();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (DesktopScreen::webKey(webKeyOf(*e))) {
            inputChanged();
            return;
        }
        using DesktopScreen::EditCommand;
        using DesktopScreen::Key;
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        if (e->matches(QKeySequence::SelectAll))
            DesktopScreen::edit(EditCommand::SelectAll);
        else if (e->matches(QKeySequence::Copy))
            DesktopScreen::edit(EditCommand::Copy);
        else if (e->matches(QKeySequence::Cut))
            DesktopScreen::edit(EditCommand::Cut);
        else if (e->matches(QKeySequence::Paste))
            DesktopScreen::edit(EditCommand::Paste);
        else
            pressKey(*e, shift);
        if (shift || e->matches(QKeySequence::SelectAll))
            offerPrimarySelection();
        inputChanged();
        update();
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (DesktopScreen::webKey(webKeyOf(*e)))
            inputChanged();
    }
    void pressKey(const QKeyEvent& e, bool shift)
    {
        using DesktopScreen::Key;
        switch (e.key()) {
        case Qt::Key_Backspace:
            DesktopScreen::deleteBackward();
            break;
        case Qt::Key_Delete:
            DesktopScreen::pressKey(Key::Delete);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            DesktopScreen::pressKey(Key::Return);
            break;
        case Qt::Key_Tab:
            DesktopScreen::pressKey(shift ? Key::BackTab : Key::Tab);
            break;
        case Qt::Key_Backtab:
            DesktopScreen::pressKey(Key::BackTab);
            break;
        case Qt::Key_Escape:
            DesktopScreen::pressKey(Key::Escape);
            break;
        case Qt::Key_Up:
            DesktopScreen::pressKey(Key::Up, shift);
            break;
        case Qt::Key_Down:
            DesktopScreen::pressKey(Key::Down, shift);
            break;
        case Qt::Key_Left:
            DesktopScreen::pressKey(Key::Left, shift);
            break;
        case Qt::Key_Right:
            DesktopScreen::pressKey(Key::Right, shift);
            break;
        case Qt::Key_Home:
            DesktopScreen::pressKey(Key::Home, shift);
            break;
        case Qt::Key_End:
            DesktopScreen::pressKey(Key::End, shift);
            break;
        default:
            // Shortcuts with Ctrl or Alt type nothing.
            if (!(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && isTypedText(e.text()))
                DesktopScreen::insertText(e.text().toStdString());
        }
    }
    // A minimised or unmapped window shows nothing: what only animates a
    // picture rests until the window is shown again and paints.
    void exposeEvent(QExposeEvent* e) override
    {
        if (os::Environment::exists())
            ui::Toolkit::current().setScreenShown(isExposed());
        QRasterWindow::exposeEvent(e);
    }
    // The window takes input-method text (pinyin and other composed input).
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::InputMethodQuery) {
            answer(*static_cast<QInputMethodQueryEvent*>(e));
            return true;
        }
        if (e->type() == QEvent::InputMethod) {
            // The composition goes first, so a commit replaces it; what is
            // composed next is shown after the committed text.
            auto* input = static_cast<QInputMethodEvent*>(e);
            if (DesktopScreen::webCompose(
                    input->commitString().toStdString(), input->preeditString().toStdString(), preeditCursor(*input))) {
                input->accept();
                inputChanged();
                return true;
            }
            DesktopScreen::setMarkedText("", 0);
            if (!input->commitString().isEmpty())
                DesktopScreen::insertText(input->commitString().toStdString());
            if (!input->preeditString().isEmpty())
                DesktopScreen::setMarkedText(input->preeditString().toStdString(), preeditCursor(*input));
            input->accept();
            inputChanged();
            update();
            return true;
        }
        // Closing the window ends the app from any page. Qt would wait for
        // every visible top-level window to close, and the web engine's
        // off-screen view counts as one while a web page is open.
        if (e->type() == QEvent::Close) {
            bool handled = QRasterWindow::event(e);
            if (e->isAccepted())
                QCoreApplication::exit(0);
            return handled;
        }
        return QRasterWindow::event(e);
    }

public:
    static void answer(QInputMethodQueryEvent& query)
    {
        const auto state = DesktopScreen::inputMethodState();
        const Qt::InputMethodQueries asked = query.queries();
        if (asked & Qt::ImEnabled)
            query.setValue(Qt::ImEnabled, state.enabled);
        if (asked & Qt::ImCursorRectangle) {
            const QRectF caret(state.cursorX, state.cursorY, state.cursorWidth, state.cursorHeight);
            query.setValue(Qt::ImCursorRectangle, shownWindow ? shownWindow->fit().toWindow(caret) : caret);
        }
        if (asked & Qt::ImSurroundingText)
            query.setValue(Qt::ImSurroundingText, QString::fromStdString(state.surroundingText));
        if (asked & Qt::ImCursorPosition)
            query.setValue(Qt::ImCursorPosition, int(state.cursorPosition));
        if (asked & Qt::ImAnchorPosition)
            query.setValue(Qt::ImAnchorPosition, int(state.anchorPosition));
        if (asked & Qt::ImHints) {
            Qt::InputMethodHints hints = Qt::ImhNone;
            if (state.secure)
                hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
            if (state.digitsOnly)
                hints |= Qt::ImhDigitsOnly;
            query.setValue(Qt::ImHints, int(hints));
        }
        query.accept();
    }

private:
    DesktopOptions options_;
    bool painting_ = false;
};

// Reads the lines a test adds to the input-method script and sends each as
// the input method would: "preedit TEXT" shows a composition, "commit TEXT"
// commits (ending the composition). Under a virtual display no input method
// runs, so this is how a window test composes.
class InputMethodScript {
public:
    explicit InputMethodScript(std::string path)
        : path_(std::move(path))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(100);
    }

private:
    void poll()
    {
        QFile file(QString::fromStdString(path_));
        if (!shownWindow || !file.open(QIODevice::ReadOnly))
            return;
        const QByteArray all = file.readAll();
        while (true) {
            qsizetype end = all.indexOf('\n', qsizetype(done_));
            if (end < 0)
                break;
            const QString line = QString::fromUtf8(all.mid(qsizetype(done_), end - qsizetype(done_)));
            done_ = std::size_t(end) + 1;
            const qsizetype space = line.indexOf(' ');
            const QString verb = space < 0 ? line : line.left(space);
            const QString text = space < 0 ? QString() : line.mid(space + 1);
            if (verb == QLatin1String("preedit")) {
                QList<QInputMethodEvent::Attribute> attributes {
                    { QInputMethodEvent::Cursor, int(text.size()), 1, QVariant() },
                };
                QInputMethodEvent event(text, attributes);
                QCoreApplication::sendEvent(shownWindow, &event);
            } else if (verb == QLatin1String("commit")) {
                QInputMethodEvent event;
                event.setCommitString(text);
                QCoreApplication::sendEvent(shownWindow, &event);
            }
        }
    }

    std::string path_;
    std::size_t done_ = 0;
    QTimer timer_;
};

} // namespace

std::string describeInputMethod()
{
    if (!shownWindow)
        return "input method: none";
    QInputMethodQueryEvent query(Qt::ImQueryAll);
    QCoreApplication::sendEvent(shownWindow, &query);
    const QRectF r = query.value(Qt::ImCursorRectangle).toRectF();
    auto number = [](double v) { return QString::number(v, 'f', 0).toStdString(); };
    std::string out = "input method: enabled=" + std::string(query.value(Qt::ImEnabled).toBool() ? "1" : "0");
    out += " cursor={{" + number(r.x()) + ", " + number(r.y()) + "}, {" + number(r.width()) + ", " + number(r.height())
        + "}}";
    out += " position=" + std::to_string(query.value(Qt::ImCursorPosition).toInt());
    out += " hints=" + std::to_string(query.value(Qt::ImHints).toInt());
    out += " surrounding=\"" + query.value(Qt::ImSurroundingText).toString().toStdString() + "\"";
    return out;
}

long framesPainted()
{
    return paintedFrames + webPageFramesShown();
}

bool writeScreenshot(const DesktopOptions& o, const std::string& path, const std::function<void()>& painted)
{
    const int width = int(o.widthPoints * o.scale);
    const int height = int(o.heightPoints * o.scale);
    // The picture's 4 MB of pixels in huge pages, made white as they are
    // mapped (the screen is painted over it without a white fill of its own):
    // in small pages the first fill faults a thousand times, which costs more
    // than painting the page into them.
    os::MappedPixels pixels(std::size_t(width) * std::size_t(height), 0xffffffffu);
    QImage image(reinterpret_cast<uchar*>(pixels.data()), width, height, qsizetype(width) * 4,
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(o.scale);
    {
        const WebPageCapture capture;
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paintScreen(p, o, true);
    }
    if (painted)
        painted();
    firstFramePainted();
    return image.save(QString::fromStdString(path), "PNG");
}

void quitDesktop(int code)
{
    QGuiApplication::exit(code);
}

int runDesktop(
    int argc, char** argv, os::Environment& env, const DesktopOptions& options, const std::function<void()>& onStarted)
{
    const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    DesktopOptions o = options;
    if (noDisplay)
        o.offscreen = true;
    if (o.offscreen) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (o.screenshotPath.empty())
            o.screenshotPath = env.paths().temporary() + "/screenshot.png";
    }
    // The window paints in software and so does the web engine (it runs
    // without GPU): without OpenGL on X the system's OpenGL driver, a large
    // library, is never loaded into the app, and the engine draws as it
    // does offscreen.
    if (!std::getenv("QT_XCB_GL_INTEGRATION"))
        setenv("QT_XCB_GL_INTEGRATION", "none", 1);
    // The web engine starts in this application at the first web page (its
    // pages are drawn offscreen or in plain child windows, with no widget of
    // their own). On X the
    // engine reads the shared OpenGL context even when it draws in software,
    // so the context is asked for; without OpenGL it exists with no driver
    // behind it (Qt says once that it cannot make one).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QString::fromStdString(o.title));
    installToolkitBackend();
    // The machine's own network state, from the first frame until the
    // application ends; until then the network counts as Wi-Fi, as it does
    // where no backend tells the state. The app's own work for after the
    // first frame follows it.
    struct NetworkSource {
        NetworkSource(os::Reachability& r, std::function<void()> appWork)
            : reachability(r)
        {
            afterFirstFrame = [this, appWork = std::move(appWork)] {
                reachability.setSource(std::make_shared<QtNetworkReachability>());
                if (appWork)
                    appWork();
            };
        }
        ~NetworkSource()
        {
            afterFirstFrame = nullptr;
            reachability.setSource(nullptr);
        }
        os::Reachability& reachability;
    } network(env.reachability(), o.afterFirstFrame);
    QtRunLoopDriver driver(env.runLoop());
    if (onStarted)
        env.runLoop().post(onStarted);
    if (o.onActiveChanged)
        QObject::connect(&app, &QGuiApplication::applicationStateChanged,
            [&o](Qt::ApplicationState state) { o.onActiveChanged(state == Qt::ApplicationActive); });

    if (o.offscreen && o.appDrivesExit)
        return app.exec();
    if (o.offscreen) {
        int code = 0;
        // Let start-up work run for a moment, then paint one frame and quit.
        QTimer::singleShot(300, [&] {
            if (writeScreenshot(o, o.screenshotPath)) {
                std::printf("screenshot written to %s\n", o.screenshotPath.c_str());
            } else {
                std::fprintf(stderr, "could not write %s\n", o.screenshotPath.c_str());
                code = 1;
            }
            QGuiApplication::quit();
        });
        app.exec();
        return code;
    }

    // Copy and paste reach other programs through the desktop's clipboard.
    struct Clipboard {
        Clipboard() { ui::Pasteboard::generalPasteboard()->setBackend(std::make_shared<QtClipboard>()); }
        ~Clipboard() { ui::Pasteboard::generalPasteboard()->setBackend(nullptr); }
    } clipboard;
    ScreenWindow window(o);
    std::unique_ptr<InputMethodScript> script;
    if (!o.inputMethodScript.empty())
        script = std::make_unique<InputMethodScript>(o.inputMethodScript);
    // The screen paints when something may have changed: after input, after
    // a turn of the run loop that ran work (replies, timers, animations'
    // ends, layout passes) and when a view says its content changed. An idle
    // screen neither paints nor wakes.
    auto& toolkit = ui::Toolkit::current();
    toolkit.setFrameRequestHandler([&window](const std::optional<ui::Rect>& area) { window.requestPaint(area); });
    driver.setActivityHandler([&window] { window.update(); });
    struct Unhook {
        ui::Toolkit& toolkit;
        QtRunLoopDriver& driver;
        ~Unhook()
        {
            toolkit.setFrameRequestHandler(nullptr);
            driver.setActivityHandler(nullptr);
            setWebPageHostWindow(0);
        }
    } unhook { toolkit, driver };
    window.setTitle(QString::fromStdString(o.title));
    window.resize(o.widthPoints, o.heightPoints);
    // Any size from half the phone's up; the screen is scaled to fit.
    window.setMinimumSize(QSize((o.widthPoints + 1) / 2, (o.heightPoints + 1) / 2));
    // The window paints once when it is mapped, not again for the server's
    // exposure of that same mapping.
    const StaleExposeFilter staleExposes(window);
    // The window is shown once the start-up work has made the first page
    // (that work is queued on the run loop before this), so its first frame
    // is that page, not an empty screen painted over a moment later.
    env.runLoop().post([&window] {
        window.show();
        // On X a web page shown whole gets a window of its own inside this
        // one, which the engine draws directly (elsewhere it stays a picture).
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            setWebPageHostWindow(std::uintptr_t(window.winId()));
    });
    return app.exec();
}

} // namespace qtbackend
