#include "DesktopApp.h"

#include "QtNetworkReachability.h"
#include "platform/os/Reachability.h"

#include "DesktopScreen.h"
#include "QtRunLoopDriver.h"
#include "QtToolkit.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Toolkit.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>
#include <QWheelEvent>
#include <cstdio>
#include <cstdlib>

namespace qtbackend {

namespace {

// Paints the app's screen: the root view tree when there is one, else a
// plain page with the product name.
void paintScreen(QPainter& p, const DesktopOptions& o)
{
    if (DesktopScreen::hasContent()) {
        DesktopScreen::paint(p, o.widthPoints, o.heightPoints);
        return;
    }
    p.fillRect(QRectF(0, 0, o.widthPoints, o.heightPoints), QColor("#ffffff"));
    p.fillRect(QRectF(0, 0, o.widthPoints, 64), QColor("#00d186"));
    QFont f = p.font();
    f.setPixelSize(17);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 20, o.widthPoints, 44), Qt::AlignCenter, QString::fromStdString(o.title));
}

class ScreenWindow : public QRasterWindow {
public:
    explicit ScreenWindow(const DesktopOptions& o)
        : options_(o)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintScreen(p, options_);
    }
    // The mouse is a finger, the wheel scrolls, keys type into the focused input.
    void mousePressEvent(QMouseEvent* e) override
    {
        DesktopScreen::mouseDown(e->position().x(), e->position().y());
        update();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        DesktopScreen::mouseMove(e->position().x(), e->position().y());
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        DesktopScreen::mouseUp(e->position().x(), e->position().y());
        update();
    }
    void wheelEvent(QWheelEvent* e) override
    {
        // Trackpads report pixels; a mouse wheel reports eighths of a degree.
        QPointF delta = e->pixelDelta().isNull() ? QPointF(e->angleDelta()) / 2.0 : QPointF(e->pixelDelta());
        DesktopScreen::wheel(e->position().x(), e->position().y(), -delta.x(), -delta.y());
        update();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        using DesktopScreen::Key;
        switch (e->key()) {
        case Qt::Key_Backspace:
            DesktopScreen::deleteBackward();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            DesktopScreen::insertText("\n");
            break;
        case Qt::Key_Tab:
            DesktopScreen::pressKey((e->modifiers() & Qt::ShiftModifier) ? Key::BackTab : Key::Tab);
            break;
        case Qt::Key_Backtab:
            DesktopScreen::pressKey(Key::BackTab);
            break;
        case Qt::Key_Escape:
            DesktopScreen::pressKey(Key::Escape);
            break;
        case Qt::Key_Up:
            DesktopScreen::pressKey(Key::Up);
            break;
        case Qt::Key_Down:
            DesktopScreen::pressKey(Key::Down);
            break;
        case Qt::Key_Left:
            DesktopScreen::pressKey(Key::Left);
            break;
        case Qt::Key_Right:
            DesktopScreen::pressKey(Key::Right);
            break;
        default:
            if (!e->text().isEmpty() && e->text().at(0).isPrint())
                DesktopScreen::insertText(e->text().toStdString());
        }
        update();
    }
    // The window takes input-method text (pinyin and other composed input).
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::InputMethodQuery) {
            auto* query = static_cast<QInputMethodQueryEvent*>(e);
            if (query->queries() & Qt::ImEnabled)
                query->setValue(Qt::ImEnabled, true);
            query->accept();
            return true;
        }
        if (e->type() == QEvent::InputMethod) {
            auto* input = static_cast<QInputMethodEvent*>(e);
            if (!input->commitString().isEmpty())
                DesktopScreen::insertText(input->commitString().toStdString());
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

private:
    DesktopOptions options_;
};

} // namespace

bool writeScreenshot(const DesktopOptions& o, const std::string& path, const std::function<void()>& painted)
{
    QImage image(int(o.widthPoints * o.scale), int(o.heightPoints * o.scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(o.scale);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paintScreen(p, o);
    }
    if (painted)
        painted();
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
    // A widget application, so the web engine can start in it at the first
    // web page. On X the engine reads the shared OpenGL context even when it
    // draws in software, so the context is asked for; without OpenGL it
    // exists with no driver behind it (Qt says once that it cannot make one).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QString::fromStdString(o.title));
    installToolkitBackend();
    // The machine's own network state, from now until the application ends.
    struct NetworkSource {
        explicit NetworkSource(os::Reachability& r)
            : reachability(r)
        {
            reachability.setSource(std::make_shared<QtNetworkReachability>());
        }
        ~NetworkSource() { reachability.setSource(nullptr); }
        os::Reachability& reachability;
    } network(env.reachability());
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

    ScreenWindow window(o);
    // The screen paints when something may have changed: after input, after
    // a turn of the run loop that ran work (replies, timers, animations'
    // ends, layout passes) and when a view says its content changed. An idle
    // screen neither paints nor wakes.
    auto& toolkit = ui::Toolkit::current();
    toolkit.setFrameRequestHandler([&window] { window.update(); });
    driver.setActivityHandler([&window] { window.update(); });
    struct Unhook {
        ui::Toolkit& toolkit;
        QtRunLoopDriver& driver;
        ~Unhook()
        {
            toolkit.setFrameRequestHandler(nullptr);
            driver.setActivityHandler(nullptr);
        }
    } unhook { toolkit, driver };
    window.setTitle(QString::fromStdString(o.title));
    window.resize(o.widthPoints, o.heightPoints);
    window.show();
    return app.exec();
}

} // namespace qtbackend
