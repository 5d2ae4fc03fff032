#include "QtImageCodecs.h"

#include "platform/ui/Image.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QThreadPool>

#include <cstring>

namespace qtbackend {

namespace {

bool decode(const std::string& bytes, ui::Image::Decoded& out)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    QImage frame;
    while (reader.read(&frame)) {
        QImage argb = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ui::Image::Frame f;
        f.width = argb.width();
        f.height = argb.height();
        f.pixels.resize(std::size_t(f.width) * f.height);
        for (int y = 0; y < f.height; ++y)
            std::memcpy(f.pixels.data() + std::size_t(y) * f.width, argb.constScanLine(y), std::size_t(f.width) * 4);
        int delay = reader.nextImageDelay();
        f.delay = delay > 0 ? delay / 1000.0 : 0.1;
        out.frames.push_back(std::move(f));
        if (!reader.supportsAnimation())
            break;
    }
    out.loopCount = std::max(0, reader.loopCount());
    return !out.frames.empty() && out.frames.front().width > 0;
}

std::optional<std::string> encode(const ui::Image& image, const char* format, int quality)
{
    QImage view(reinterpret_cast<const uchar*>(image.pixels().data()), image.pixelWidth(), image.pixelHeight(),
        image.pixelWidth() * 4, QImage::Format_ARGB32_Premultiplied);
    QImage source = std::strcmp(format, "JPEG") == 0 ? view.convertToFormat(QImage::Format_RGB32)
                                                     : view.convertToFormat(QImage::Format_ARGB32);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(source))
        return std::nullopt;
    return std::string(data.constData(), std::size_t(data.size()));
}

} // namespace

void installImageCodecs()
{
    ui::Image::installCodecs(decode, encode);
}

void endPictureWorkers()
{
    // Once an application object has come and gone, Qt has ended the pool
    // itself and hands out none.
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->waitForDone();
}

} // namespace qtbackend
