/*
 * Paints views offscreen into pictures or PNG files, and sets up the Qt application, codecs and
 * fonts this relies on. Each render goes through one helper that lays out the view and paints it
 * into a QImage, which is then copied into a toolkit image or saved. An application made here is
 * remembered, so that it alone is ended here.
 */
#include "QtToolkit.h"

#include "QtFonts.h"
#include "QtImageCodecs.h"
#include "QtPainter.h"
#include "QtRunLoopDriver.h"

#include "platform/ui/TextMetrics.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewRenderer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace qtbackend {

namespace {

QImage paint(ui::View& view, double scale, std::vector<LeftOutText>* texts = nullptr)
{
    view.layoutIfNeeded();
    ui::Size s = view.frame().size;
    // Part pixels round up, so 100.3 points at scale 2 give 201 pixels, and an empty view still
    // gets a 1 by 1 image, as a QImage without size cannot be painted on.
    QImage image(std::max(1, int(std::ceil(s.width * scale))), std::max(1, int(std::ceil(s.height * scale))),
        QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter works in points and Qt does the scaling.
    image.setDevicePixelRatio(scale);
    // A new QImage holds uninitialised pixels, which would show wherever the view paints nothing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    QtPainter painter(p);
    painter.setTextsLeftOut(texts);
    ui::ViewRenderer::paint(view, painter);
    return image;
}

// Expects four bytes a pixel, as `paint` makes them. Copying by rows packs the pixels whatever the
// QImage's stride.
ui::ImagePtr toImage(const QImage& img, double scale)
{
    std::vector<std::uint32_t> px(std::size_t(img.width()) * std::size_t(img.height()));
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(
            px.data() + std::size_t(y) * std::size_t(img.width()), img.constScanLine(y), std::size_t(img.width()) * 4);
    return ui::Image::create(img.width(), img.height(), scale, std::move(px));
}

} // namespace

namespace {

QGuiApplication*& madeApplication()
{
    static QGuiApplication* app = nullptr;
    return app;
}

} // namespace

bool driveRunLoopForTesting(
    os::RunLoop& loop, int ms, const std::function<bool()>& done, const std::function<void()>& onActivity)
{
    ensureGuiApplication();
    QtRunLoopDriver driver(loop);
    driver.setActivityHandler(onActivity);
    QDeadlineTimer deadline(ms);
    // `done` is asked before the deadline, so a condition met in the last pass still counts.
    // Without `done` the loop runs its full time and answers false.
    while (!(done && done())) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    // Qt reads this while the application is constructed, so it is set first; a platform chosen by
    // the caller stands.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to these, so they must outlive this call.
    static int argc = 1;
    static char name[] = "quillmere";
    static char* argv[] = { name, nullptr };
    // The context the web engine shares is asked for before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    madeApplication() = new QGuiApplication(argc, argv);
    // Gone before the process ends, so leak checkers see the fonts freed.
    std::atexit(endGuiApplication);
}

void endGuiApplication()
{
    delete madeApplication();
    // After an early end the exit handler runs this again and then deletes null, which does
    // nothing.
    madeApplication() = nullptr;
}

void installToolkitBackend(bool fonts)
{
    installImageCodecs();
    if (fonts)
        ui::TextMetrics::setMeasurer(std::make_shared<QtFonts>());
}

std::shared_ptr<ui::TextMeasurer> makeTextMeasurerForTesting(bool readsGlyphRuns)
{
    auto fonts = std::make_shared<QtFonts>();
    fonts->setReadsGlyphRunsForTesting(readsGlyphRuns);
    return fonts;
}

ui::ImagePtr renderToImage(ui::View& view, double scale)
{
    return toImage(paint(view, scale), scale);
}

ui::ImagePtr renderWithoutText(ui::View& view, double scale, std::vector<LeftOutText>& texts)
{
    // Texts are appended; nothing here empties the caller's list first.
    return toImage(paint(view, scale, &texts), scale);
}

bool renderToPng(ui::View& view, const std::string& path, double scale)
{
    // The pictures are for people to look at (the tests write hundreds): zlib's
    // fastest level (Qt's quality 80) writes a page in about a third less time
    // than the default for a sixth more bytes, with the same pixels.
    constexpr int kFastestCompression = 80;
    return paint(view, scale).save(QString::fromStdString(path), "PNG", kFastestCompression);
}

} // namespace qtbackend
