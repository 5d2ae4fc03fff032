#include "QtToolkit.h"

#include "QtFonts.h"
#include "QtPainter.h"

#include "platform/ui/TextMetrics.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewRenderer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cmath>
#include <cstring>

namespace qtbackend {

namespace {

// Caps what a corrupt header may ask us to allocate.
constexpr int kMaxPixels = 64 * 1024 * 1024 / 4 * 4;

bool decode(const std::string& bytes, ui::Image::Decoded& out)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
        return false;
    const int frames = reader.supportsAnimation() ? std::max(1, reader.imageCount()) : 1;
    for (int i = 0; i < frames; ++i) {
        QImage img;
        if (!reader.read(&img) || img.isNull())
            break;
        if (qint64(img.width()) * img.height() > kMaxPixels)
            return false;
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ui::Image::Frame f;
        f.width = img.width();
        f.height = img.height();
        f.pixels.resize(std::size_t(f.width) * std::size_t(f.height));
        for (int y = 0; y < f.height; ++y)
            std::memcpy(f.pixels.data() + std::size_t(y) * std::size_t(f.width), img.constScanLine(y),
                std::size_t(f.width) * 4);
        int delay = reader.nextImageDelay();
        f.delay = delay > 0 ? delay / 1000.0 : 0.1;
        out.frames.push_back(std::move(f));
        if (!reader.supportsAnimation())
            break;
    }
    out.loopCount = std::max(0, reader.loopCount());
    return !out.frames.empty();
}

std::optional<std::string> encode(const ui::Image& image, const char* format, int quality)
{
    QImage img = QtPainter::wrap(image);
    if (img.isNull())
        return std::nullopt;
    if (std::strcmp(format, "JPEG") == 0)
        img = img.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!img.save(&buffer, format, quality))
        return std::nullopt;
    return std::string(out.constData(), std::size_t(out.size()));
}

QImage paint(ui::View& view, double scale)
{
    view.layoutIfNeeded();
    ui::Size s = view.frame().size;
    QImage image(std::max(1, int(std::ceil(s.width * scale))), std::max(1, int(std::ceil(s.height * scale))),
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QtPainter painter(p);
    ui::ViewRenderer::paint(view, painter);
    return image;
}

} // namespace

void installImageCodecs()
{
    ui::Image::installCodecs(&decode, &encode);
}

void installToolkitBackend(bool fonts)
{
    installImageCodecs();
    if (fonts)
        ui::TextMetrics::setMeasurer(std::make_shared<QtFonts>());
}

ui::ImagePtr renderToImage(ui::View& view, double scale)
{
    QImage img = paint(view, scale);
    std::vector<std::uint32_t> px(std::size_t(img.width()) * std::size_t(img.height()));
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(px.data() + std::size_t(y) * std::size_t(img.width()), img.constScanLine(y), std::size_t(img.width()) * 4);
    return ui::Image::create(img.width(), img.height(), scale, std::move(px));
}

bool renderToPng(ui::View& view, const std::string& path, double scale)
{
    return paint(view, scale).save(QString::fromStdString(path), "PNG");
}

} // namespace qtbackend
