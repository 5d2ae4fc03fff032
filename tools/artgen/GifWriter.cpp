/*
 * Turns a picture into the bytes of a single-frame GIF. The picture is flattened onto white and
 * reduced to a palette of at most 256 colours, then header, palette, frame and pixel codes are
 * appended in the order the format fixes. The codes are 9 bits wide, so they pass through a bit
 * packer first, and the packed bytes are then cut into length-prefixed blocks.
 */
#include "GifWriter.h"

#include <QPainter>
#include <QVector>

namespace {

class BitWriter {
public:
    // Bits go in lowest first, as GIF requires. Code 256 at width 9 gives one byte of 0x00 and
    // leaves a single 1 as the lowest bit of the next byte.
    void write(int code, int width)
    {
        for (int i = 0; i < width; ++i) {
            if (code & (1 << i))
                current_ |= 1 << bits_;
            if (++bits_ == 8)
                flushByte();
        }
    }
    QByteArray finish()
    {
        // A last byte that is partly filled goes out with zeros in its high bits.
        if (bits_ > 0)
            flushByte();
        return bytes_;
    }

private:
    void flushByte()
    {
        bytes_.append(char(current_));
        current_ = 0;
        bits_ = 0;
    }
    QByteArray bytes_;
    int current_ = 0;
    int bits_ = 0;
};

// Low byte first: 375 is 0x0177 and is written as 77 01.
void appendWord(QByteArray& out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

} // namespace

QByteArray encodeGif(const QImage& source)
{
    // GIF has no partial transparency: the picture is laid on white.
    QImage opaque(source.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it must be filled before anything is blended onto
    // it.
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, source);
    QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QVector<QRgb> table = indexed.colorTable();
    // The header flags promise 256 entries, so a shorter palette is padded with black to keep the
    // table at 768 bytes.
    table.resize(256, qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    appendWord(out, indexed.width());
    appendWord(out, indexed.height());
    out.append(char(0xf7)); // global table of 256 entries
    out.append(char(0));
    out.append(char(0));
    for (QRgb c : table) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(char(0x2c));
    appendWord(out, 0);
    appendWord(out, 0);
    appendWord(out, indexed.width());
    appendWord(out, indexed.height());
    out.append(char(0));

    // Literal codes only, with a clear code before the table would widen the
    // codes past 9 bits: larger than real LZW but valid for every decoder.
    const int clear = 256, end = 257;
    out.append(char(8));
    BitWriter bits;
    int sinceClear = 0;
    bits.write(clear, 9);
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            // A decoder adds one entry per code after the first, starting at 258. After 250
            // literals it has filled up to 506, still short of 511, where codes would grow to 10
            // bits.
            if (sinceClear == 250) {
                bits.write(clear, 9);
                sinceClear = 0;
            }
            bits.write(line[x], 9);
            ++sinceClear;
        }
    }
    bits.write(end, 9);
    QByteArray data = bits.finish();
    // Each block holds at most 255 bytes behind its length byte, so 600 bytes become 255, 255 and
    // 90. The zero length after the loop ends the chain.
    for (int i = 0; i < data.size(); i += 255) {
        int n = qMin(255, int(data.size()) - i);
        out.append(char(n));
        out.append(data.mid(i, n));
    }
    out.append(char(0));
    out.append(char(0x3b));
    return out;
}
