#include "DesktopApp.h"

#include "QtPainter.h"
#include "QtRunLoopDriver.h"
#include "QtToolkit.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewRenderer.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qtbackend {

namespace {

// Paints the app's screen: the root view tree when there is one, else a
// plain page with the product name.
void paintScreen(QPainter& p, const DesktopOptions& o)
{
    if (auto root = o.rootView ? o.rootView() : nullptr) {
        p.fillRect(QRectF(0, 0, o.widthPoints, o.heightPoints), QColor("#ffffff"));
        QtPainter painter(p);
        ui::ViewRenderer::paint(*root, painter);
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
        , dispatcher_(nullptr)
    {
        // Redraw about 30 times a second; the tree changes on the run loop.
        connect(&frameTimer_, &QTimer::timeout, this, [this] { update(); });
        frameTimer_.start(33);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintScreen(p, options_);
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        auto root = options_.rootView ? options_.rootView() : nullptr;
        if (!root || e->button() != Qt::LeftButton)
            return;
        dispatcher_.setRoot(root);
        touch_ = dispatcher_.touchDown(point(e->position()));
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (touch_ >= 0)
            dispatcher_.touchMove(touch_, point(e->position()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (touch_ >= 0 && e->button() == Qt::LeftButton) {
            dispatcher_.touchUp(touch_, point(e->position()));
            touch_ = -1;
            update();
        }
    }
    void wheelEvent(QWheelEvent* e) override
    {
        auto root = options_.rootView ? options_.rootView() : nullptr;
        if (!root)
            return;
        // The innermost scroll view under the pointer moves by the wheel's pixels.
        for (ui::View* v = root->hitTest(point(e->position())); v; v = v->superview()) {
            auto* scroll = dynamic_cast<ui::ScrollView*>(v);
            if (!scroll || !scroll->isScrollEnabled())
                continue;
            QPointF delta = e->pixelDelta().isNull() ? QPointF(e->angleDelta()) / 2.0 : QPointF(e->pixelDelta());
            ui::Point lo = scroll->minimumContentOffset(), hi = scroll->maximumContentOffset();
            ui::Point o = scroll->contentOffset();
            scroll->setContentOffset(
                { std::clamp(o.x - delta.x(), lo.x, hi.x), std::clamp(o.y - delta.y(), lo.y, hi.y) });
            update();
            return;
        }
    }

private:
    static ui::Point point(const QPointF& p) { return { p.x(), p.y() }; }

    DesktopOptions options_;
    ui::TouchDispatcher dispatcher_;
    int touch_ = -1;
    QTimer frameTimer_;
};

bool renderOffscreen(const DesktopOptions& o)
{
    QImage image(int(o.widthPoints * o.scale), int(o.heightPoints * o.scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(o.scale);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paintScreen(p, o);
    }
    return image.save(QString::fromStdString(o.screenshotPath), "PNG");
}

} // namespace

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
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QString::fromStdString(o.title));
    installToolkitBackend(true);
    QtRunLoopDriver driver(env.runLoop());
    if (onStarted)
        env.runLoop().post(onStarted);

    if (o.offscreen) {
        int code = 0;
        // Let start-up work run for a moment, then paint one frame and quit.
        QTimer::singleShot(300, [&] {
            if (renderOffscreen(o)) {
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
    window.setTitle(QString::fromStdString(o.title));
    window.resize(o.widthPoints, o.heightPoints);
    window.show();
    return app.exec();
}

} // namespace qtbackend
