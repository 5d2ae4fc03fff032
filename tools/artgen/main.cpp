// artgen: draws the app's packaged pictures from a manifest.
//
//   artgen MANIFEST RESOURCES_DIR [--sheet FILE [--sheet-range FIRST:COUNT]]
//
// Each manifest line (tab-separated; "#" starts a comment line; "-" leaves a
// field empty) names a file under RESOURCES_DIR, its size in points, the kind
// of drawing, a foreground and a background colour, a text and options
// (key=value, comma-separated). A ".png" or ".gif" picture is written twice:
// at 1x under its own name and at 2x as "name@2x.ext"; a file without an
// extension is written once, as PNG bytes at 1x. With "--single" every
// picture is written once, at 2x, under its own name (pictures served over
// the network rather than packaged).
#include "GifWriter.h"
#include "Painter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

std::optional<PictureSpec> parseLine(const QString& line, QString& error)
{
    QStringList f = line.split('\t');
    if (f.size() < 7) {
        error = "expected at least 7 fields";
        return std::nullopt;
    }
    auto field = [&](int i) { return i < f.size() && f[i] != "-" ? f[i].trimmed() : QString(); };
    PictureSpec s;
    s.file = field(0);
    s.width = field(1).toDouble();
    s.height = field(2).toDouble();
    s.kind = field(3);
    s.fg = QColor(field(4));
    if (!field(5).isEmpty())
        s.bg = QColor(field(5));
    s.text = field(6);
    for (const QString& kv : field(7).split(',', Qt::SkipEmptyParts)) {
        int eq = kv.indexOf('=');
        s.options.insert(kv.left(eq).trimmed(), eq < 0 ? "1" : kv.mid(eq + 1).trimmed());
    }
    if (s.file.isEmpty() || s.width <= 0 || s.height <= 0) {
        error = "needs a file and a positive size";
        return std::nullopt;
    }
    return s;
}

QImage render(const PictureSpec& s, int scale, QString& error)
{
    QImage image(
        int(std::ceil(s.width * scale)), int(std::ceil(s.height * scale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    if (!drawPicture(painter, s))
        error = "unknown kind " + s.kind;
    return image;
}

bool writeImage(const QImage& image, const QString& path, const QString& format)
{
    QDir().mkpath(QFileInfo(path).path());
    if (format == "gif") {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(encodeGif(image)) > 0;
    }
    return image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG", 0);
}

QString scaledName(const QString& file)
{
    QFileInfo info(file);
    QString dir = info.path() == "." ? QString() : info.path() + "/";
    return dir + info.completeBaseName() + "@2x." + info.suffix();
}

// Every picture at 2x in a grid, labelled with its file name.
QImage contactSheet(const QList<QPair<QString, QImage>>& pictures)
{
    const int cell = 150, columns = 10, label = 28;
    int rows = (int(pictures.size()) + columns - 1) / columns;
    QImage sheet(columns * cell, rows * (cell + label), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor("#F7F7F7"));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font("DejaVu Sans");
    font.setPixelSize(9);
    p.setFont(font);
    for (int i = 0; i < pictures.size(); ++i) {
        QRect box((i % columns) * cell, (i / columns) * (cell + label), cell, cell);
        QRect inner = box.adjusted(8, 8, -8, -8);
        p.fillRect(inner, QColor("#DADADA"));
        const QImage& img = pictures[i].second;
        QSize size = img.size().scaled(inner.size(), Qt::KeepAspectRatio);
        if (img.width() <= inner.width() && img.height() <= inner.height())
            size = img.size();
        QRect target(
            inner.center().x() - size.width() / 2, inner.center().y() - size.height() / 2, size.width(), size.height());
        p.drawImage(target, img);
        p.setPen(QColor("#333333"));
        p.drawText(QRect(box.left() + 2, box.bottom(), cell - 4, label), Qt::AlignHCenter | Qt::TextWrapAnywhere,
            pictures[i].first);
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: artgen MANIFEST RESOURCES_DIR [--single] [--sheet FILE]\n");
        return 2;
    }
    const bool single = args.contains("--single");
    QString sheetPath = args.indexOf("--sheet") > 0 ? args.value(args.indexOf("--sheet") + 1) : QString();
    QFile manifest(args[1]);
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "artgen: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QDir root(args[2]);
    QTextStream in(&manifest);
    int lineNo = 0, written = 0, failures = 0;
    QList<QPair<QString, QImage>> sheet;
    while (!in.atEnd()) {
        QString line = in.readLine();
        ++lineNo;
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        QString error;
        auto picture = parseLine(line, error);
        QImage big;
        if (picture)
            big = render(*picture, 2, error);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s:%d: %s\n", qPrintable(args[1]), lineNo, qPrintable(error));
            ++failures;
            continue;
        }
        QString suffix = QFileInfo(picture->file).suffix().toLower();
        bool ok;
        if (single) {
            ok = writeImage(big, root.filePath(picture->file), suffix.isEmpty() ? "png" : suffix);
        } else if (suffix.isEmpty()) {
            ok = writeImage(render(*picture, 1, error), root.filePath(picture->file), "png");
        } else {
            ok = writeImage(render(*picture, 1, error), root.filePath(picture->file), suffix)
                && writeImage(big, root.filePath(scaledName(picture->file)), suffix);
        }
        if (!ok) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(picture->file));
            ++failures;
            continue;
        }
        ++written;
        sheet.append({ picture->file, big });
    }
    // "--sheet-range FIRST:COUNT" puts only part of the pictures on the sheet.
    QStringList range
        = args.indexOf("--sheet-range") > 0 ? args.value(args.indexOf("--sheet-range") + 1).split(':') : QStringList();
    if (range.size() == 2)
        sheet = sheet.mid(range[0].toInt(), range[1].toInt());
    if (!sheetPath.isEmpty() && !contactSheet(sheet).save(sheetPath))
        ++failures;
    std::printf("artgen: %d pictures written, %d failures\n", written, failures);
    return failures == 0 ? 0 : 1;
}
