#include "DesktopApp.h"

#include "QtRunLoopDriver.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace qtbackend {

namespace {

// Paints the app's screen. The view tree is painted here once the toolkit
// has a root to show; until then a plain page with the product name.
void paintScreen(QPainter& p, const DesktopOptions& o)
{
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
        paintScreen(p, options_);
    }

private:
    DesktopOptions options_;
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

int runDesktop(int argc, char** argv, os::Environment& env, const DesktopOptions& options,
    const std::function<void()>& onStarted)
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
