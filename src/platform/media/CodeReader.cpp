#include "CodeReader.h"

#include "ZXingCalls.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Text.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/Image.h"

// The format values alone: the library itself is reached through its module.
#include <ZXing/BarcodeFormat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string_view>

namespace media {

namespace code_reading {

constexpr int kGateFormats = int(ZXing::BarcodeFormat::QRCode) | int(ZXing::BarcodeFormat::EAN13)
    | int(ZXing::BarcodeFormat::EAN8) | int(ZXing::BarcodeFormat::Code128);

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

// A frame's pixels as the reader sees them: grey (one byte a pixel) or the
// bytes B, G, R, X of 32-bit words.
struct FrameView {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int rowStride = 0;
    bool grey = true;

    const std::uint8_t* at(int x, int y) const
    {
        return pixels + std::size_t(y) * std::size_t(rowStride) + std::size_t(x) * (grey ? 1 : 4);
    }
};

// .299 R + .587 G + .114 B, rounded, as the library reads colour.
std::uint8_t lumaOf(unsigned r, unsigned g, unsigned b)
{
    return std::uint8_t((306 * r + 601 * g + 117 * b + 0x200) >> 10);
}

GreyArea stretchedGrey(const FrameView& whole, const PixelArea& area)
{
    GreyArea grey;
    grey.width = area.width;
    grey.height = area.height;
    grey.pixels.resize(std::size_t(area.width) * std::size_t(area.height));
    std::array<std::uint32_t, 256> histogram {};
    for (int y = 0; y < area.height; ++y) {
        const std::uint8_t* row = whole.at(area.left, area.top + y);
        std::uint8_t* out = grey.pixels.data() + std::size_t(y) * std::size_t(area.width);
        if (whole.grey) {
            std::copy(row, row + area.width, out);
        } else {
            for (int x = 0; x < area.width; ++x, row += 4)
                out[x] = lumaOf(row[2], row[1], row[0]);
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

// A code's text without the byte-order mark some encoders write in front of
// it (a mark is no part of what a card says, and the service knows no card
// by a text that starts with one).
std::string withoutByteOrderMark(std::string text)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    while (text.starts_with(kMark))
        text.erase(0, kMark.size());
    return text;
}

// A QR code's bytes without a character set marker are read by the library
// as Latin-1 or a guess; codes printed in China are as often GBK as UTF-8, so
// bytes that are not UTF-8 are read as GB18030 (which holds GBK and GB2312)
// when they are a valid text in it, and bytes that open with a UTF-16 mark as
// UTF-16 in the mark's byte order.
std::string textOf(const ZXingCode& code)
{
    if (ZXing::BarcodeFormat(code.format) != ZXing::BarcodeFormat::QRCode || code.hasECI)
        return withoutByteOrderMark(code.text);
    if (os::isValidUtf8(code.bytes))
        return withoutByteOrderMark(code.text);
    const std::string_view bytes = code.bytes;
    if (bytes.size() >= 2 && bytes.size() % 2 == 0
        && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) {
        if (auto text = os::decodeCharset(bytes, "UTF-16"))
            return withoutByteOrderMark(*text);
    }
    if (auto text = os::decodeCharset(code.bytes, "GB18030"))
        return withoutByteOrderMark(*text);
    return withoutByteOrderMark(code.text);
}

// The library's table, loaded at the first code read or drawn; nullptr
// (said once on the error stream: reading may run on a worker, after the
// app's log is gone) where its module cannot load.
const ZXingCalls* zxing()
{
    std::string error;
    const ZXingCalls* calls = ZXingCalls::load(&error);
    static std::once_flag told;
    if (!calls)
        std::call_once(told, [&] { std::fprintf(stderr, "codes cannot be read or drawn: %s\n", error.c_str()); });
    return calls;
}

// The codes of one grey picture of the area, placed in the whole frame.
std::vector<ScannedCode> readGreyArea(const GreyArea& grey, const PixelArea& area)
{
    if (grey.width < 8 || grey.height < 8)
        return {};
    const ZXingCalls* lib = zxing();
    if (!lib)
        return {};
    // One plain reading: no rotated or harder pass, and no downscaled copy,
    // which makes the library merge bar code results it cannot compare (an
    // assertion ends the process); the smoothed pass does that work instead.
    std::vector<ScannedCode> codes;
    for (const ZXingCode& found : lib->readCodes(grey.pixels.data(), grey.width, grey.height, kGateFormats)) {
        auto type = typeOf(ZXing::BarcodeFormat(found.format));
        if (!found.valid || !type)
            continue;
        codes.push_back({ textOf(found), *type,
            ui::Rect(area.left + found.minX, area.top + found.minY, double(found.maxX - found.minX),
                double(found.maxY - found.minY)) });
    }
    return codes;
}

std::vector<ScannedCode> readView(const FrameView& whole, const ui::Rect& areaOfInterest)
{
    const PixelArea area = pixelArea(areaOfInterest, whole.width, whole.height);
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
    const code_reading::FrameView view { bytes, frame.pixelWidth(), frame.pixelHeight(), frame.pixelWidth() * 4,
        false };
    return code_reading::readView(view, areaOfInterest);
}

std::vector<ScannedCode> CodeReader::readGrey(
    const std::uint8_t* pixels, int width, int height, int stride, const ui::Rect& areaOfInterest)
{
    if (!pixels || width <= 0 || height <= 0 || stride < width)
        return {};
    const code_reading::FrameView view { pixels, width, height, stride, true };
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
    const ZXingCalls* lib = code_reading::zxing();
    if (!lib)
        return nullptr;
    auto drawing = lib->draw(text, int(code_reading::formatOf(type)), width, height, square ? 4 : 10, square);
    if (!drawing)
        return nullptr;
    std::vector<std::uint32_t> pixels(drawing->black.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = drawing->black[i] ? 0xFF000000u : 0xFFFFFFFFu;
    return ui::Image::create(drawing->width, drawing->height, 1.0, std::move(pixels));
}

} // namespace media
