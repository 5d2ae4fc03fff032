#include "CodeReader.h"

// ZXing answers texts as UTF-8.
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Text.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/Image.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <optional>

namespace media {

namespace code_reading {

constexpr ZXing::BarcodeFormats kGateFormats = ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::EAN13
    | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::Code128;

std::optional<CodeType> typeOf(ZXing::BarcodeFormat format)
{
    switch (format) {
    case ZXing::BarcodeFormat::QRCode:
        return CodeType::QR;
    case ZXing::BarcodeFormat::EAN13:
        return CodeType::EAN13;
    case ZXing::BarcodeFormat::EAN8:
        return CodeType::EAN8;
    case ZXing::BarcodeFormat::Code128:
        return CodeType::Code128;
    default:
        return std::nullopt;
    }
}

ZXing::BarcodeFormat formatOf(CodeType type)
{
    switch (type) {
    case CodeType::QR:
        return ZXing::BarcodeFormat::QRCode;
    case CodeType::EAN13:
        return ZXing::BarcodeFormat::EAN13;
    case CodeType::EAN8:
        return ZXing::BarcodeFormat::EAN8;
    case CodeType::Code128:
        return ZXing::BarcodeFormat::Code128;
    }
    return ZXing::BarcodeFormat::QRCode;
}

// The pixel rectangle of a unit area inside a frame, clipped to it; empty
// when nothing of it lies in the frame.
struct PixelArea {
    int left = 0, top = 0, width = 0, height = 0;
};

PixelArea pixelArea(const ui::Rect& unit, int width, int height)
{
    const double x0 = std::clamp(unit.minX(), 0.0, 1.0);
    const double y0 = std::clamp(unit.minY(), 0.0, 1.0);
    const double x1 = std::clamp(unit.maxX(), 0.0, 1.0);
    const double y1 = std::clamp(unit.maxY(), 0.0, 1.0);
    PixelArea area;
    area.left = int(std::floor(x0 * width));
    area.top = int(std::floor(y0 * height));
    area.width = std::max(0, int(std::ceil(x1 * width)) - area.left);
    area.height = std::max(0, int(std::ceil(y1 * height)) - area.top);
    return area;
}

// The searched area as 8-bit grey, stretched so its darkest and lightest
// pixels span the whole range: grey ink on grey paper (a faded print-out, a
// dimmed screen) then has the contrast the binarizer needs.
struct GreyArea {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
};

GreyArea stretchedGrey(const ZXing::ImageView& whole, const PixelArea& area)
{
    GreyArea grey;
    grey.width = area.width;
    grey.height = area.height;
    grey.pixels.resize(std::size_t(area.width) * std::size_t(area.height));
    const ZXing::ImageFormat format = whole.format();
    const int step = whole.pixStride();
    std::array<std::uint32_t, 256> histogram {};
    for (int y = 0; y < area.height; ++y) {
        const std::uint8_t* row = whole.data(area.left, area.top + y);
        std::uint8_t* out = grey.pixels.data() + std::size_t(y) * std::size_t(area.width);
        if (format == ZXing::ImageFormat::Lum) {
            std::copy(row, row + area.width, out);
        } else {
            const int r = ZXing::RedIndex(format), g = ZXing::GreenIndex(format), b = ZXing::BlueIndex(format);
            for (int x = 0; x < area.width; ++x, row += step)
                out[x] = ZXing::RGBToLum(row[r], row[g], row[b]);
        }
        for (int x = 0; x < area.width; ++x)
            ++histogram[out[x]];
    }
    // The ends are taken a little inside the extremes, so a speck of glare or
    // a dead pixel does not hold the stretch back; a code's ink covers far
    // more than that share of any area it can be read in.
    const std::size_t total = grey.pixels.size();
    const std::size_t tail = total / 500;
    int low = 0, high = 255;
    for (std::size_t seen = 0; low < 255 && (seen += histogram[std::size_t(low)]) <= tail;)
        ++low;
    for (std::size_t seen = 0; high > 0 && (seen += histogram[std::size_t(high)]) <= tail;)
        --high;
    if (high <= low)
        return grey;
    std::array<std::uint8_t, 256> map {};
    for (int v = 0; v < 256; ++v)
        map[std::size_t(v)] = std::uint8_t(std::clamp((v - low) * 255 / (high - low), 0, 255));
    for (auto& pixel : grey.pixels)
        pixel = map[pixel];
    return grey;
}

// Light on dark (a phone in dark mode, a printed negative) read as dark on light.
GreyArea inverted(GreyArea grey)
{
    for (auto& pixel : grey.pixels)
        pixel = std::uint8_t(255 - pixel);
    return grey;
}

// Each pixel the mean of its 3 x 3 neighbourhood: evens out sensor noise and
// the hairline seams a printer or a renderer leaves between modules, at a
// cost in sharpness only a code already blurred cannot pay.
GreyArea smoothed(const GreyArea& grey)
{
    const int w = grey.width, h = grey.height;
    std::vector<std::uint16_t> rows(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = grey.pixels.data() + std::size_t(y) * std::size_t(w);
        std::uint16_t* out = rows.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = std::uint16_t(in[std::max(x - 1, 0)] + in[x] + in[std::min(x + 1, w - 1)]);
    }
    GreyArea soft;
    soft.width = w;
    soft.height = h;
    soft.pixels.resize(grey.pixels.size());
    for (int y = 0; y < h; ++y) {
        const std::uint16_t* above = rows.data() + std::size_t(std::max(y - 1, 0)) * std::size_t(w);
        const std::uint16_t* row = rows.data() + std::size_t(y) * std::size_t(w);
        const std::uint16_t* below = rows.data() + std::size_t(std::min(y + 1, h - 1)) * std::size_t(w);
        std::uint8_t* out = soft.pixels.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = std::uint8_t((above[x] + row[x] + below[x] + 4) / 9);
    }
    return soft;
}

// A QR code's bytes without a character set marker are read by the library
// as Latin-1 or a guess; codes printed in China are as often GBK as UTF-8, so
// bytes that are not UTF-8 are read as GB18030 (which holds GBK and GB2312)
// when they are a valid text in it.
std::string textOf(const ZXing::Result& result)
{
    if (result.format() != ZXing::BarcodeFormat::QRCode || result.hasECI())
        return result.text();
    const ZXing::ByteArray& bytes = result.bytes();
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (os::isValidUtf8(raw))
        return result.text();
    if (auto text = os::decodeCharset(raw, "GB18030"))
        return *text;
    return result.text();
}

// The codes of one grey picture of the area, placed in the whole frame.
std::vector<ScannedCode> readGreyArea(const GreyArea& grey, const PixelArea& area)
{
    if (grey.width < 8 || grey.height < 8)
        return {};
    ZXing::ImageView view(grey.pixels.data(), grey.width, grey.height, ZXing::ImageFormat::Lum);
    ZXing::DecodeHints hints;
    hints.setFormats(kGateFormats);
    hints.setTryRotate(false);
    hints.setTryHarder(false);
    // Reading a downscaled copy as well makes the library merge bar code
    // results it cannot compare (an assertion ends the process); the smoothed
    // pass does that work instead.
    hints.setTryDownscale(false);
    std::vector<ScannedCode> codes;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        auto type = typeOf(result.format());
        if (!result.isValid() || !type)
            continue;
        const auto& p = result.position();
        int minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, p[i].x);
            maxX = std::max(maxX, p[i].x);
            minY = std::min(minY, p[i].y);
            maxY = std::max(maxY, p[i].y);
        }
        codes.push_back({ textOf(result), *type,
            ui::Rect(area.left + minX, area.top + minY, double(maxX - minX), double(maxY - minY)) });
    }
    return codes;
}

std::vector<ScannedCode> readView(const ZXing::ImageView& whole, const ui::Rect& areaOfInterest)
{
    const PixelArea area = pixelArea(areaOfInterest, whole.width(), whole.height());
    if (area.width < 8 || area.height < 8)
        return {};
    // Passes from the cheapest and likeliest on; the first that finds a code
    // answers, so a frame a plain reading serves costs one reading.
    const GreyArea grey = stretchedGrey(whole, area);
    auto codes = readGreyArea(grey, area);
    if (codes.empty())
        codes = readGreyArea(inverted(grey), area);
    if (codes.empty()) {
        const GreyArea soft = smoothed(grey);
        codes = readGreyArea(soft, area);
        if (codes.empty())
            codes = readGreyArea(inverted(soft), area);
    }
    std::stable_sort(codes.begin(), codes.end(), [](const ScannedCode& a, const ScannedCode& b) {
        // Codes whose rows overlap count as one line, read left to right.
        const bool sameLine = a.bounds.minY() < b.bounds.maxY() && b.bounds.minY() < a.bounds.maxY();
        if (!sameLine)
            return a.bounds.minY() < b.bounds.minY();
        return a.bounds.minX() < b.bounds.minX();
    });
    return codes;
}

} // namespace code_reading

std::vector<ScannedCode> CodeReader::read(const ui::Image& frame, const ui::Rect& areaOfInterest)
{
    if (frame.pixelWidth() <= 0 || frame.pixelHeight() <= 0)
        return {};
    // 0xAARRGGBB words lie in memory as B, G, R, A on this machine.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.pixels().data());
    ZXing::ImageView view(bytes, frame.pixelWidth(), frame.pixelHeight(), ZXing::ImageFormat::BGRX);
    return code_reading::readView(view, areaOfInterest);
}

std::vector<ScannedCode> CodeReader::readGrey(
    const std::uint8_t* pixels, int width, int height, int stride, const ui::Rect& areaOfInterest)
{
    if (!pixels || width <= 0 || height <= 0 || stride < width)
        return {};
    ZXing::ImageView view(pixels, width, height, ZXing::ImageFormat::Lum, stride);
    return code_reading::readView(view, areaOfInterest);
}

struct CodeReader::State {
    std::mutex mutex;
    bool reading = false;
    int framesRead = 0;
    // The newest frame that arrived while another was being read.
    std::shared_ptr<const ui::Image> waiting;
    ui::Rect waitingArea;
    std::function<void(std::vector<ScannedCode>)> waitingDone;
};

CodeReader::CodeReader()
    : state_(std::make_shared<State>())
{
}

CodeReader::~CodeReader() = default;

namespace code_reading {

void startReading(const std::shared_ptr<CodeReader::State>& state, std::shared_ptr<const ui::Image> frame,
    ui::Rect area, std::function<void(std::vector<ScannedCode>)> done);

} // namespace code_reading

void CodeReader::submit(std::shared_ptr<const ui::Image> frame, const ui::Rect& areaOfInterest,
    std::function<void(std::vector<ScannedCode>)> done)
{
    if (!frame)
        return;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->reading) {
            state_->waiting = std::move(frame);
            state_->waitingArea = areaOfInterest;
            state_->waitingDone = std::move(done);
            return;
        }
        state_->reading = true;
    }
    code_reading::startReading(state_, std::move(frame), areaOfInterest, std::move(done));
}

int CodeReader::framesRead() const
{
    std::lock_guard lock(state_->mutex);
    return state_->framesRead;
}

namespace code_reading {

void startReading(const std::shared_ptr<CodeReader::State>& state, std::shared_ptr<const ui::Image> frame,
    ui::Rect area, std::function<void(std::vector<ScannedCode>)> done)
{
    os::RunLoop* mainLoop = &os::Environment::current().runLoop();
    os::WorkQueue::global()->async([state, frame = std::move(frame), area, done = std::move(done), mainLoop] {
        auto codes = CodeReader::read(*frame, area);
        std::shared_ptr<const ui::Image> next;
        ui::Rect nextArea;
        std::function<void(std::vector<ScannedCode>)> nextDone;
        {
            std::lock_guard lock(state->mutex);
            ++state->framesRead;
            next = std::move(state->waiting);
            nextArea = state->waitingArea;
            nextDone = std::move(state->waitingDone);
            state->waiting.reset();
            state->reading = bool(next);
        }
        mainLoop->post([done, codes = std::move(codes)]() mutable {
            if (done)
                done(std::move(codes));
        });
        if (next)
            startReading(state, std::move(next), nextArea, std::move(nextDone));
    });
}

} // namespace code_reading

ui::ImagePtr drawCode(const std::string& text, CodeType type, int size)
{
    const bool square = type == CodeType::QR;
    const int width = std::max(size, 21);
    const int height = square ? width : std::max(width / 3, 10);
    ZXing::MultiFormatWriter writer(code_reading::formatOf(type));
    writer.setMargin(square ? 4 : 10);
    if (square)
        writer.setEncoding(ZXing::CharacterSet::UTF8);
    ZXing::BitMatrix bits = writer.encode(text, width, height);
    const int w = bits.width();
    const int h = bits.height();
    std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), 0xFFFFFFFFu);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (bits.get(x, y))
                pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 0xFF000000u;
        }
    }
    return ui::Image::create(w, h, 1.0, std::move(pixels));
}

} // namespace media
