#pragma once

#include <QByteArray>
#include <QImage>

// Qt reads GIF but cannot write it; the one GIF picture of the package is
// encoded here: a single opaque frame, 8-bit palette, uncompressed LZW codes.
QByteArray encodeGif(const QImage& image);
