#include "platform/qt/QtToolkit.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/View.h"
#include "support/EnvironmentTest.h"

#include <QBuffer>
#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ui;

class QtToolkitTest : public testing_support::EnvironmentTest {
protected:
    QtToolkitTest()
    {
        qtbackend::ensureGuiApplication();
        qtbackend::installToolkitBackend();
    }
};

// Two 1x1 frames (red for 0.1 s, blue for 0.2 s), looping forever.
std::string twoFrameGif()
{
    const unsigned char bytes[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0x21,
        0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0, 0x21, 0xF9, 4, 0, 10, 0, 0, 0,
        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x21, 0xF9, 4, 0, 20, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1,
        0, 0, 2, 2, 0x4C, 0x01, 0, 0x3B };
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST_F(QtToolkitTest, PngAndJpegRoundTripThroughTheCodecs)
{
    auto img = Image::filled(Color::rgb(0, 0xD1, 0x86), { 4, 3 }, 2);
    auto png = img->pngData();
    ASSERT_TRUE(png);
    auto back = Image::decode(*png, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 8);
    EXPECT_EQ(back->size(), (Size { 4, 3 }));
    EXPECT_EQ(back->pixels(), img->pixels());

    auto jpeg = img->jpegData(0.85);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->substr(0, 2), "\xFF\xD8");
    auto decoded = Image::decode(*jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_NEAR(decoded->colorAt(3, 3).g(), 0xD1 / 255.0, 0.05);
}

// A decoded picture is known to be opaque where its decoder wrote no alpha
// (a PNG without it, any JPEG), and never where a pixel is translucent.
TEST_F(QtToolkitTest, DecodersTellWhichPicturesAreOpaque)
{
    std::vector<std::uint32_t> px(24 * 16);
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    auto opaque = Image::create(24, 16, 1, px);
    px.back() = 0x80402010u;
    auto translucent = Image::create(24, 16, 1, px);
    struct Case {
        const char* what;
        std::optional<std::string> bytes;
        bool known;
    };
    const Case cases[] = {
        { "an opaque PNG", opaque->pngData(), true },
        { "a PNG with a translucent pixel", translucent->pngData(), false },
        { "a JPEG", opaque->jpegData(0.9), true },
        { "a JPEG of a translucent picture", translucent->jpegData(0.9), true },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.bytes) << c.what;
        auto decoded = Image::decode(*c.bytes);
        ASSERT_TRUE(decoded) << c.what;
        EXPECT_EQ(decoded->isKnownOpaque(), c.known) << c.what;
        if (c.known)
            EXPECT_FALSE(decoded->hasAlpha()) << c.what;
    }
    EXPECT_FALSE(opaque->isKnownOpaque()) << "pixels handed over are not read to tell";
}

TEST_F(QtToolkitTest, JpegSizeIsCountedAsWrittenAndOpaqueStillsDecodeWhole)
{
    // A gradient, so the encoding is not trivially small, once opaque and once
    // with a translucent corner (which the JPEG path flattens first).
    std::vector<std::uint32_t> px(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            px[std::size_t(y) * 64 + x] = 0xFF000000u | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 5) << 8 | 0x40u;
    auto opaque = Image::create(64, 48, 1, px);
    px[0] = 0x80402010u;
    auto translucent = Image::create(64, 48, 1, px);
    for (const auto& img : { opaque, translucent }) {
        for (double quality : { 0.3, 0.85 }) {
            auto bytes = img->jpegData(quality);
            ASSERT_TRUE(bytes);
            EXPECT_EQ(img->jpegSize(quality), bytes->size()) << quality;
        }
    }

    auto decoded = Image::decode(*opaque->jpegData(0.95));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 64);
    EXPECT_EQ(decoded->pixelHeight(), 48);
    EXPECT_FALSE(decoded->hasAlpha());
    EXPECT_NEAR(decoded->colorAt(60, 40).r(), 240 / 255.0, 0.05);
    EXPECT_NEAR(decoded->colorAt(60, 40).g(), 200 / 255.0, 0.05);
}

TEST_F(QtToolkitTest, AnimatedGifKeepsFramesDelaysAndLoops)
{
    auto gif = Image::decode(twoFrameGif());
    ASSERT_TRUE(gif);
    ASSERT_TRUE(gif->isAnimated());
    EXPECT_EQ(gif->frames().size(), 2u);
    EXPECT_NEAR(gif->duration(), 0.3, 1e-9);
    EXPECT_EQ(gif->frames()[0]->colorAt(0, 0), Color::red());
    EXPECT_EQ(gif->frames()[1]->colorAt(0, 0), Color::blue());
}

// The bytes of `picture` written as a PNG by Qt (its format decides the
// PNG's kind: straight alpha, opaque, grey, a palette, 16 bits a channel).
std::string pngOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Every alpha from clear to opaque, each over colours that round apart.
QImage everyAlpha(QImage::Format format)
{
    QImage picture(256, 6, QImage::Format_ARGB32);
    for (int a = 0; a < 256; ++a)
        for (int y = 0; y < picture.height(); ++y)
            picture.setPixel(
                a, y, qRgba((a * 7 + y * 40) & 0xff, (255 - a + y * 13) & 0xff, (a * y * 5 + 1) & 0xff, a));
    return picture.convertToFormat(format);
}

// A PNG written by hand, as other encoders write what Qt's writer does not:
// 8 bits a channel of colour type `colourType` (0 grey, 2 RGB, 4 grey and
// alpha, 6 RGBA), rows unfiltered, Adam7-interlaced when asked, with
// `chunks` (whole chunks) before the pixels. `sample(x, y, channel)` gives
// each byte.
std::string pngChunk(const char* type, const std::string& data)
{
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((data.size() >> shift) & 0xff));
    const std::string body = type + data;
    out += body;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((crc >> shift) & 0xff));
    return out;
}

std::string handMadePng(int width, int height, int colourType, bool interlaced,
    const std::function<int(int x, int y, int channel)>& sample, const std::string& chunks = {})
{
    const int channels = colourType == 0 ? 1 : colourType == 2 ? 3 : colourType == 4 ? 2 : 4;
    struct Pass {
        int x, y, dx, dy;
    };
    const std::vector<Pass> passes = interlaced ? std::vector<Pass> { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 },
        { 2, 0, 4, 4 }, { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } }
                                                : std::vector<Pass> { { 0, 0, 1, 1 } };
    std::string raw;
    for (const Pass& pass : passes) {
        if (pass.x >= width || pass.y >= height)
            continue;
        for (int y = pass.y; y < height; y += pass.dy) {
            raw.push_back(0);
            for (int x = pass.x; x < width; x += pass.dx)
                for (int c = 0; c < channels; ++c)
                    raw.push_back(char(sample(x, y, c)));
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
        uLong(raw.size()), 9);
    packed.resize(packedSize);
    std::string header;
    for (int value : { width, height })
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(char((value >> shift) & 0xff));
    header += std::string { 8, char(colourType), 0, 0, char(interlaced ? 1 : 0) };
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + chunks + pngChunk("IDAT", packed)
        + pngChunk("IEND", "");
}

TEST_F(QtToolkitTest, PngsDecodeToThePixelsOfQtsOwnPremultipliedConversion)
{
    QImage palette(16, 4, QImage::Format_Indexed8);
    palette.setColorCount(4);
    palette.setColor(0, qRgba(0, 0, 0, 0));
    palette.setColor(1, qRgba(200, 100, 50, 128));
    palette.setColor(2, qRgba(10, 250, 30, 255));
    palette.setColor(3, qRgba(255, 255, 255, 1));
    for (int y = 0; y < palette.height(); ++y)
        for (int x = 0; x < palette.width(); ++x)
            palette.setPixel(x, y, uint((x + y) % 4));
    QImage opaque(64, 40, QImage::Format_RGB32);
    opaque.fill(qRgb(0x12, 0xD1, 0x86));
    // Every alpha over a 13 x 11 picture (whose Adam7 passes are partly
    // empty), each channel of its own.
    auto bytes = [](int x, int y, int channel) { return (x * 41 + y * 23 + channel * 97 + x * y * 7) & 0xff; };
    // The gamma and colour space chunks phones and editors write.
    const std::string gamma
        = pngChunk("gAMA", std::string { 0, 0, char(0xb1), char(0x8f) }) + pngChunk("sRGB", std::string(1, '\0'));
    const struct {
        const char* kind;
        std::string png;
    } cases[] = {
        { "straight alpha", pngOf(everyAlpha(QImage::Format_ARGB32)) },
        { "opaque", pngOf(opaque) },
        { "16 bits a channel", pngOf(everyAlpha(QImage::Format_RGBA64)) },
        { "grey", pngOf(everyAlpha(QImage::Format_Grayscale8)) },
        { "palette with clear entries", pngOf(palette) },
        { "grey and alpha", handMadePng(13, 11, 4, false, bytes) },
        { "RGBA interlaced", handMadePng(13, 11, 6, true, bytes) },
        { "grey and alpha interlaced", handMadePng(13, 11, 4, true, bytes) },
        { "RGB interlaced", handMadePng(13, 11, 2, true, bytes) },
        { "RGBA with gamma and sRGB chunks", handMadePng(13, 11, 6, false, bytes, gamma) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string& png = c.png;
        ASSERT_FALSE(png.empty());
        const QImage expected = QImage::fromData(QByteArray::fromStdString(png), "PNG")
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(expected.isNull());
        auto decoded = Image::decode(png);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->pixelWidth(), expected.width());
        ASSERT_EQ(decoded->pixelHeight(), expected.height());
        std::size_t differing = 0;
        for (int y = 0; y < expected.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(expected.constScanLine(y));
            for (int x = 0; x < expected.width(); ++x)
                differing += decoded->pixels()[std::size_t(y) * expected.width() + x] != row[x];
        }
        EXPECT_EQ(differing, 0u);
        // Cut short, the same bytes are refused rather than shown half made.
        EXPECT_FALSE(Image::decode(png.substr(0, png.size() / 2)));
    }
}

TEST_F(QtToolkitTest, CorruptOrTruncatedPicturesAreRefused)
{
    auto png = *Image::filled(Color::red(), { 10, 10 })->pngData();
    EXPECT_FALSE(Image::decode(""));
    EXPECT_FALSE(Image::decode("not a picture"));
    EXPECT_FALSE(Image::decode(png.substr(0, 20)));
    EXPECT_FALSE(Image::contentsOfFile(root() + "/missing.png"));
    // 54 bytes of a bitmap that declares 1,042 x 196,610 pixels (820 MB) are
    // refused at once, before any pixel store is made.
    const unsigned char huge[] = { 0x42, 0x4d, 0x46, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00,
        0x28, 0x00, 0x00, 0x00, 0x12, 0x04, 0x00, 0x00, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x13, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00,
        0xff, 0x04, 0x00, 0x00 };
    EXPECT_FALSE(Image::decode(std::string(reinterpret_cast<const char*>(huge), sizeof huge)));
}

TEST_F(QtToolkitTest, RenderingPaintsBackgroundsCornersAndAlpha)
{
    auto rootView = View::create({ 0, 0, 40, 20 });
    rootView->setBackgroundColor(Color::white());
    auto red = View::create({ 0, 0, 20, 20 });
    red->setBackgroundColor(Color::red());
    red->layer().cornerRadius = 10;
    auto half = View::create({ 20, 0, 20, 20 });
    half->setBackgroundColor(Color::blue());
    half->setAlpha(0.5);
    rootView->addSubview(red);
    rootView->addSubview(half);
    auto hiddenView = View::create({ 0, 0, 40, 20 });
    hiddenView->setBackgroundColor(Color::black());
    hiddenView->setHidden(true);
    rootView->addSubview(hiddenView);

    auto img = qtbackend::renderToImage(*rootView, 1);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->colorAt(10, 10), Color::red());
    EXPECT_EQ(img->colorAt(0, 0), Color::white()); // outside the rounded corner
    Color mixed = img->colorAt(30, 10);
    EXPECT_NEAR(mixed.b(), 1.0, 0.01);
    EXPECT_NEAR(mixed.r(), 0.5, 0.02);
}

// A stretched picture drawn at a half point (a centred button on a screen of
// scale 1, or 1.5) shows no lighter lines where its nine pieces meet.
TEST_F(QtToolkitTest, StretchedPicturesShowNoSeamsBetweenTheirPieces)
{
    const Color green = Color::rgb(0, 209, 134);
    auto picture = Image::create(60, 60, 2, std::vector<std::uint32_t>(60 * 60, 0xFF00D186u))->stretchable(14, 14);
    for (double scale : { 1.0, 1.5, 2.0 }) {
        auto rootView = View::create({ 0, 0, 300, 80 });
        rootView->setBackgroundColor(Color::white());
        auto button = ImageView::create({ 105.5, 10.5, 164, 49 });
        button->setImage(picture);
        rootView->addSubview(button);
        auto img = qtbackend::renderToImage(*rootView, scale);
        ASSERT_TRUE(img);
        int seams = 0;
        const int y = int(35 * scale);
        for (int x = int(108 * scale); x < int(267 * scale); ++x) {
            Color c = img->colorAt(x, y);
            seams += std::abs(c.r() - green.r()) + std::abs(c.g() - green.g()) + std::abs(c.b() - green.b()) > 0.02;
        }
        const int x = int(150 * scale);
        for (int yy = int(13 * scale); yy < int(57 * scale); ++yy) {
            Color c = img->colorAt(x, yy);
            seams += std::abs(c.r() - green.r()) + std::abs(c.g() - green.g()) + std::abs(c.b() - green.b()) > 0.02;
        }
        EXPECT_EQ(seams, 0) << "at scale " << scale;
    }
}

// Pixels of a picture's area with a colour of their own (not grey, white or black).
int colouredPixels(const Image& img, int fromX, int toX, int height)
{
    int coloured = 0;
    for (int y = 0; y < height; ++y)
        for (int x = fromX; x < toX; ++x) {
            const Color c = img.colorAt(x, y);
            coloured += std::max({ c.r(), c.g(), c.b() }) - std::min({ c.r(), c.g(), c.b() }) > 0.3;
        }
    return coloured;
}

// Emoji are drawn in colour wherever text is: those no text font holds (👍,
// 🎨), those the text fonts hold as black outlines (😀, ⚡), a symbol asked
// for as emoji, flags and skin tones; a symbol asked for as text, digits,
// "#" and spaces beside them keep the text font. A line measures as it is drawn, so carets and wrapping
// fall where the glyphs are.
TEST_F(QtToolkitTest, EmojiAreDrawnInColourAndTextBesideThemInTheTextFont)
{
    struct Case {
        const char* text;
        bool colour;
    };
    const Case cases[] = {
        { "👍", true },
        { "🎨", true },
        { "😀", true },
        { "⚡", true },
        { "❤️", true },
        { "🇨🇳", true },
        { "👍🏽", true },
        { "☺︎", false },
        { "#1 2", false },
        { "好的 ok", false },
    };
    const Font font = Font::systemFont(16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto rootView = View::create({ 0, 0, 120, 24 });
        rootView->setBackgroundColor(Color::white());
        auto label = Label::create({ 0, 0, 120, 24 });
        label->setFont(font);
        label->setTextColor(Color::black());
        label->setText(c.text);
        rootView->addSubview(label);
        auto img = qtbackend::renderToImage(*rootView, 2);
        ASSERT_TRUE(img);
        const int coloured = colouredPixels(*img, 0, 240, 48);
        if (c.colour)
            EXPECT_GT(coloured, 40) << "drawn in colour";
        else
            EXPECT_EQ(coloured, 0) << "drawn in the text colour";
    }

    // The digits of a line with emoji measure as they do in a line without.
    EXPECT_NEAR(TextMetrics::size("12👍", font).width - TextMetrics::size("👍", font).width,
        TextMetrics::size("12", font).width, 1.0);
    // Carets step over each emoji whole and end at the line's width.
    std::vector<double> carets;
    const std::u16string line = u"a😀b";
    TextMetrics::measurer().caretPositions(line, font, carets);
    ASSERT_EQ(carets.size(), line.size() + 1);
    EXPECT_LT(carets[1], carets[3]);
    EXPECT_LT(carets[3], carets[4]);
    EXPECT_NEAR(carets[4], TextMetrics::size("a😀b", font).width, 1.0);
}

TEST_F(QtToolkitTest, QtMeasurementWrapsChineseAndLatin)
{
    Font f = Font::systemFont(14);
    Size one = TextMetrics::size("中", f);
    EXPECT_GT(one.width, 10);
    EXPECT_GT(one.height, 14);
    auto layout = TextMetrics::layout("这是一段需要换行的中文文字", f, one.width * 5.5);
    EXPECT_EQ(layout.lineCount, 3);
    auto label = Label::create({ 0, 0, 100, 10 });
    label->setNumberOfLines(0);
    label->setText("hello world hello world");
    label->sizeToFit();
    EXPECT_LE(label->frame().width(), 100);
    EXPECT_GT(label->frame().height(), 30);
}

// A paragraph is shaped once and its lines are read off the caret positions:
// every line must still fit, measure what it measures on its own, and the
// lines together must give back the paragraph.
TEST_F(QtToolkitTest, WrappedLinesFitAndMeasureAsTheyDoAlone)
{
    struct Case {
        const char* text;
        double width;
    };
    const Case cases[] = {
        { "今天下午三点在操场举行运动会，请各位家长提醒孩子穿运动鞋，带好水杯和毛巾。", 120 },
        { "Sports day starts at three o'clock on the playground; children wear trainers.", 90 },
        { "王思雨老师：明天Field trip到科技馆，8:30 在校门口集合，带上 lunch box 和雨伞。", 100 },
        { "supercalifragilisticexpialidocious-and-then-some-more-unbroken-text", 60 },
        { "emoji 🎉🎈 混排 👍🏻 文字和表情一起换行测试", 70 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Font f = Font::systemFont(15);
        auto layout = TextMetrics::layout(c.text, f, c.width);
        ASSERT_GE(layout.lineCount, 2);
        std::string joined;
        for (const auto& line : layout.lines) {
            joined += line.text;
            std::string shown = line.text;
            while (!shown.empty() && shown.back() == ' ')
                shown.pop_back();
            const double alone = TextMetrics::width(shown, f);
            EXPECT_NEAR(line.width, alone, 1.0) << line.text;
            EXPECT_LE(alone, c.width + 1.0) << line.text;
        }
        EXPECT_EQ(joined, c.text);
    }
}

// Reading the caret positions off the shaped glyphs must give exactly the
// lines and widths that asking Qt for every caret gives.
TEST_F(QtToolkitTest, WrappedLinesAreThoseOfTheCaretWalk)
{
    const char* const texts[] = {
        "",
        "中",
        "今天下午三点在操场举行运动会，请各位家长提醒孩子穿运动鞋，带好水杯和毛巾。",
        "Sports day starts at three o'clock on the playground; children wear trainers. AVAWAY Tokyo office",
        "王思雨老师：明天Field trip到科技馆，8:30 在校门口集合，带上 lunch box 和雨伞。",
        "supercalifragilisticexpialidocious-and-then-some-more-unbroken-textsupercalifragilistic",
        "emoji 🎉🎈 混排 👍🏻 文字和表情一起换行测试",
        "家庭 👩‍👩‍👧‍👦 国旗 🇨🇳🇨🇳 键帽 1️⃣ 2️⃣",
        "Cafe\xCC\x81 nai\xCC\x88ve e\xCC\x81le\xCC\x80ve a\xCC\x8A\xCC\x81 combining marks ge\xCC\x81ne\xCC\x81rale",
        "第一行\n\nsecond line after a blank one\r\n第三行：很长很长很长很长很长很长很长很长很长很长的一行文字",
        "trailing blanks   \t  \nand    runs     of     spaces",
        "𠀀𠀁𠀂𠀃𠀄𠀅𠀆𠀇𠀈𠀉 surrogate pairs beyond the basic plane 𠀊𠀋",
        "「引号」《书名》（括号）——破折号……省略号！？、，。；：",
        "tab\tinside the text, then words enough to wrap",
        "Kerning: AVAWAY Tokyo, LT, Te, Yo, Vo.",
        "한국어 문장도 줄을 바꿉니다 ひらがなカタカナ",
    };
    const double widths[] = { 0, 1, 23, 60, 100, 282.5 };
    const Font fonts[] = { Font::systemFont(14), Font::boldSystemFont(17), Font::named("Helvetica", 12) };
    struct Laid {
        std::vector<TextLine> lines;
        Size size;
        int total = 0;
        bool truncated = false;
    };
    auto layOut = [&](std::shared_ptr<TextMeasurer> measurer) {
        TextMetrics::setMeasurer(std::move(measurer));
        std::vector<Laid> out;
        for (const char* text : texts)
            for (double width : widths)
                for (const Font& font : fonts)
                    for (int maxLines : { 0, 2 }) {
                        auto l = TextMetrics::layout(text, font, width, maxLines);
                        out.push_back({ l.lines, l.size, l.totalLineCount, l.truncated });
                        EXPECT_EQ(TextMetrics::boundingSize(text, font, width, maxLines), l.size) << text;
                    }
        return out;
    };
    const auto expected = layOut(qtbackend::makeTextMeasurerForTesting(false));
    const auto laid = layOut(qtbackend::makeTextMeasurerForTesting(true));
    ASSERT_EQ(laid.size(), expected.size());
    std::size_t at = 0;
    for (const char* text : texts)
        for (double width : widths)
            for (const Font& font : fonts)
                for (int maxLines : { 0, 2 }) {
                    SCOPED_TRACE(::testing::Message() << text << " at " << width << " in " << font.name() << " "
                                                      << font.pointSize() << ", at most " << maxLines << " lines");
                    const Laid& a = laid[at];
                    const Laid& b = expected[at++];
                    ASSERT_EQ(a.lines.size(), b.lines.size());
                    for (std::size_t i = 0; i < a.lines.size(); ++i) {
                        EXPECT_EQ(a.lines[i].text, b.lines[i].text) << "line " << i;
                        EXPECT_EQ(a.lines[i].width, b.lines[i].width) << "line " << i;
                    }
                    EXPECT_EQ(a.size, b.size);
                    EXPECT_EQ(a.total, b.total);
                    EXPECT_EQ(a.truncated, b.truncated);
                }
}

// A layout is kept for the next caller of the same text, font and width
// (the row's drawing after its height); a line limit of one caller must not
// cut the kept lines of the next.
TEST_F(QtToolkitTest, KeptLayoutsAnswerAsAFreshLayoutDoes)
{
    const std::string text = "本周的阅读之星：李小雨、张子墨、刘欣怡。Reading stars of the week, well done!";
    const Font f = Font::systemFont(14);
    const auto folded = TextMetrics::layout(text, f, 200, 1);
    EXPECT_TRUE(folded.truncated);
    EXPECT_EQ(folded.lineCount, 1);
    const auto first = TextMetrics::layout(text, f, 200);
    const auto again = TextMetrics::layout(text, f, 200);
    TextMetrics::setMeasurer(qtbackend::makeTextMeasurerForTesting(true));
    const auto fresh = TextMetrics::layout(text, f, 200);
    ASSERT_GE(fresh.lineCount, 2);
    for (const auto* l : { &first, &again }) {
        ASSERT_EQ(l->lines.size(), fresh.lines.size());
        for (std::size_t i = 0; i < fresh.lines.size(); ++i) {
            EXPECT_EQ(l->lines[i].text, fresh.lines[i].text);
            EXPECT_EQ(l->lines[i].width, fresh.lines[i].width);
        }
        EXPECT_EQ(l->size, fresh.size);
    }
}

// A JPEG keeps no alpha: translucent pixels are flattened (their colour
// without its coverage, clear ones black), while the opaque rows around them
// are read as they stand.
TEST_F(QtToolkitTest, JpegOfTranslucentRowsFlattensThemAndKeepsTheRest)
{
    constexpr int kWidth = 40, kHeight = 24;
    std::vector<std::uint32_t> gradient(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            gradient[std::size_t(y) * kWidth + x]
                = 0xFF000000u | std::uint32_t(x * 6) << 16 | std::uint32_t(y * 10) << 8 | 0x30u;
    struct Case {
        const char* what;
        std::vector<int> rows; // rows given a clear and a partly covered pixel
    };
    const Case cases[] = { { "first row", { 0 } }, { "last row (a clear canvas edge)", { kHeight - 1 } },
        { "scattered rows", { 3, 4, 17 } } };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> px = gradient, flattened = gradient;
        for (int y : c.rows) {
            px[std::size_t(y) * kWidth + 1] = 0;
            flattened[std::size_t(y) * kWidth + 1] = 0xFF000000u;
            // Premultiplied at a fifth of full coverage: its colour is #FF5500.
            px[std::size_t(y) * kWidth + 7] = 0x33331100u;
            flattened[std::size_t(y) * kWidth + 7] = 0xFFFF5500u;
        }
        auto picture = Image::create(kWidth, kHeight, 1, std::move(px));
        auto reference = Image::create(kWidth, kHeight, 1, std::move(flattened));
        ASSERT_TRUE(picture->hasAlpha()) << c.what;
        ASSERT_FALSE(reference->hasAlpha()) << c.what;
        EXPECT_EQ(picture->jpegData(0.85), reference->jpegData(0.85)) << c.what;
        EXPECT_EQ(picture->jpegSize(0.85), reference->jpegData(0.85)->size()) << c.what;
    }
}

TEST_F(QtToolkitTest, JpegSizeEstimateIsCloseForPhotosAndCountedForNarrowPictures)
{
    // Gradients under noise, with a busier lower half, so a sample that kept
    // only some rows or columns would be off.
    constexpr int kWidth = 640, kHeight = 480;
    std::vector<std::uint32_t> px(std::size_t(kWidth) * kHeight);
    std::uint32_t state = 2463534242u;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int n = int(state % (y < kHeight / 2 ? 8u : 64u));
            px[std::size_t(y) * kWidth + x] = 0xFF000000u | std::uint32_t(std::min(255, x * 200 / kWidth + n)) << 16
                | std::uint32_t(std::min(255, y * 200 / kHeight + n)) << 8 | std::uint32_t(n);
        }
    auto photo = Image::create(kWidth, kHeight, 1, std::move(px));
    for (double quality : { 0.5, 0.85 }) {
        const double full = double(*photo->jpegSize(quality));
        for (int every : { 2, 4 }) {
            auto estimate = photo->jpegSizeEstimate(quality, every);
            ASSERT_TRUE(estimate);
            EXPECT_NEAR(double(*estimate), full, full * 0.03) << quality << " one in " << every;
        }
    }
    // Fewer 16-pixel blocks across than the sampling step: counted whole.
    auto narrow = Image::create(40, 30, 1, std::vector<std::uint32_t>(40 * 30, 0xFF336699u));
    EXPECT_EQ(narrow->jpegSizeEstimate(0.85), narrow->jpegSize(0.85));
}

TEST_F(QtToolkitTest, KeptJpegEncodingIsHandedOverOnlyForItsQuality)
{
    std::vector<std::uint32_t> px(std::size_t(48) * 32);
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = 0xFF000000u | std::uint32_t(i * 2654435761u & 0xFFFFFFu);
    auto picture = Image::create(48, 32, 2, px);
    auto kept = picture->withJpegEncoding(0.85);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->pixels(), picture->pixels());
    EXPECT_EQ(kept->scale(), 2);
    EXPECT_EQ(kept->jpegData(0.85), picture->jpegData(0.85));
    EXPECT_EQ(kept->jpegSize(0.85), picture->jpegData(0.85)->size());
    // Another quality is encoded afresh.
    EXPECT_EQ(kept->jpegData(0.4), picture->jpegData(0.4));
    EXPECT_NE(kept->jpegData(0.4), kept->jpegData(0.85));
    // Copies that keep the pixels keep the encoding; new pixels do not.
    EXPECT_EQ(kept->withOrientation(Image::Orientation::Left)->jpegData(0.85), picture->jpegData(0.85));
    auto half = kept->cropped({ 0, 0, 12, 8 });
    ASSERT_TRUE(half);
    EXPECT_EQ(half->jpegData(0.85), Image::create(24, 16, 2, half->pixels())->jpegData(0.85));
}

} // namespace
