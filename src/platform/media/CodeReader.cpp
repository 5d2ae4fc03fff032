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

// A QR code's text as its segments declare it. A segment after an ECI is in
// the set the ECI names and a Kanji segment is Shift JIS: the library reads
// those as declared. Bytes that declare nothing are read here: as UTF-8 when
// they are valid UTF-8; as UTF-16 when they open with its byte-order mark;
// as the library guessed when its guess (Shift JIS) gives a whole text;
// otherwise, where it fell back to Latin-1 or its guess gave no text, as
// GB18030 (which holds GBK and GB2312, the sets codes printed in China are
// written in) when they are a valid text in it.
struct Piece {
    bool declared = false; // a character of a segment that names its set
    std::string bytes; // undeclared bytes, or the declared character as UTF-8
};

// The code's pieces, found by laying the Latin-1 reading over the bytes: an
// undeclared byte reads as the character of its own value, which no Kanji
// character decodes to; nothing when the two do not line up.
std::optional<std::vector<Piece>> piecesOf(const ZXingCode& code)
{
    const std::u16string latin1 = os::toUtf16(code.latin1Text);
    const std::string_view bytes = code.bytes;
    std::vector<Piece> pieces;
    std::size_t at = 0;
    for (std::size_t i = 0; i < latin1.size(); ++i) {
        const char16_t unit = latin1[i];
        if (unit < 0x100 && at < bytes.size() && std::uint8_t(bytes[at]) == unit) {
            if (pieces.empty() || pieces.back().declared)
                pieces.push_back({ false, {} });
            pieces.back().bytes += bytes[at++];
            continue;
        }
        // A double-byte character of a Kanji (or Hanzi) segment.
        const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < latin1.size();
        pieces.push_back({ true, os::fromUtf16(latin1.substr(i, pair ? 2 : 1)) });
        i += pair;
        at += 2;
    }
    if (at != bytes.size())
        return std::nullopt;
    return pieces;
}

bool isWholeText(std::string_view text)
{
    return !text.empty() && text.find("\xEF\xBF\xBD") == std::string_view::npos;
}

// The character set an ECI names, as the converter's name; empty for one
// that names no set of characters (binary data, an unassigned number).
std::string_view charsetOfECI(int eci)
{
    static constexpr std::array<std::string_view, 36> kSets { "ibm-437", "ISO-8859-1", "ibm-437", "ISO-8859-1",
        "ISO-8859-2", "ISO-8859-3", "ISO-8859-4", "ISO-8859-5", "ISO-8859-6", "ISO-8859-7", "ISO-8859-8", "ISO-8859-9",
        "ISO-8859-10", "ISO-8859-11", "", "ISO-8859-13", "ISO-8859-14", "ISO-8859-15", "ISO-8859-16", "", "Shift_JIS",
        "windows-1250", "windows-1251", "windows-1252", "windows-1256", "UTF-16BE", "UTF-8", "US-ASCII", "Big5",
        "GB18030", "EUC-KR", "GB18030", "GB18030", "UTF-16LE", "UTF-32BE", "UTF-32LE" };
    if (eci == 170)
        return "US-ASCII";
    return eci >= 0 && eci < int(kSets.size()) ? kSets[std::size_t(eci)] : std::string_view {};
}

// A code with ECIs, each run of bytes read in the set its ECI names (GB2312
// and GBK read as GB18030, which holds both); nothing when an ECI names no
// set the reader knows or a run is no valid text in its set.
std::optional<std::string> textByECI(std::string_view content)
{
    // The symbology identifier ("]Q2") comes first.
    if (content.size() < 3 || content[0] != ']')
        return std::nullopt;
    content.remove_prefix(3);
    std::string text, run;
    int eci = 3; // what a QR code's bytes are before any ECI
    auto flush = [&]() -> bool {
        if (run.empty())
            return true;
        const std::string_view charset = charsetOfECI(eci);
        if (charset.empty())
            return false;
        auto part = charset == "UTF-8" ? (os::isValidUtf8(run) ? std::optional(run) : std::nullopt)
                                       : os::decodeCharset(run, charset);
        if (!part)
            return false;
        text += *part;
        run.clear();
        return true;
    };
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] != '\\') {
            run += content[i];
        } else if (i + 1 < content.size() && content[i + 1] == '\\') {
            run += '\\';
            ++i;
        } else if (i + 6 < content.size()
            && std::all_of(content.begin() + long(i) + 1, content.begin() + long(i) + 7,
                [](char c) { return c >= '0' && c <= '9'; })) {
            if (!flush())
                return std::nullopt;
            eci = std::stoi(std::string(content.substr(i + 1, 6)));
            i += 6;
        } else {
            return std::nullopt;
        }
    }
    if (!flush())
        return std::nullopt;
    return text;
}

// Whether undeclared bytes are Latin-1 words (what a QR code's bytes are
// when nothing is declared) rather than GB2312 text: they hold no C1 control
// byte (0x80-0x9F, which Latin-1 text never holds and GBK names do) and, read
// two by two as GB18030 would, either a pair leaves the GB2312 block (a byte
// from 0xA1 up followed by one below 0xA1, or a lone byte at the end: "Mü",
// "Är", "é"), or a run of Latin-1 letters between ASCII letters would read
// as a hanzi beyond the common first level ("Größe", whose "öß" is a rare
// second-level hanzi; "A中B" stays Chinese).
bool readsAsLatin1Words(const Piece& piece)
{
    if (piece.declared)
        return false;
    const std::string_view bytes = piece.bytes;
    auto byte = [&](std::size_t i) { return std::uint8_t(bytes[i]); };
    if (std::any_of(
            bytes.begin(), bytes.end(), [](char c) { return std::uint8_t(c) >= 0x80 && std::uint8_t(c) < 0xA0; }))
        return false;
    auto isAsciiLetter = [](std::uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); };
    for (std::size_t i = 0; i < bytes.size();) {
        if (byte(i) < 0x80) {
            ++i;
            continue;
        }
        if (i + 1 == bytes.size() || byte(i + 1) < 0xA1)
            return true;
        // A pair inside GB2312: part of a run between ASCII letters?
        std::size_t end = i;
        while (end < bytes.size() && byte(end) >= 0x80)
            ++end;
        const bool betweenLetters
            = i > 0 && isAsciiLetter(byte(i - 1)) && end < bytes.size() && isAsciiLetter(byte(end));
        for (; i + 1 < end; i += 2) {
            if (byte(i + 1) < 0xA1)
                return true;
            if (betweenLetters && byte(i) > 0xD7)
                return true;
        }
        if (i < end)
            return true; // an odd run: its last byte pairs with an ASCII one
    }
    return false;
}

std::string textOf(const ZXingCode& code)
{
    if (ZXing::BarcodeFormat(code.format) != ZXing::BarcodeFormat::QRCode)
        return withoutByteOrderMark(code.text);
    if (code.hasECI)
        return withoutByteOrderMark(textByECI(code.eciBytes).value_or(code.text));
    auto pieces = piecesOf(code);
    if (!pieces)
        return withoutByteOrderMark(code.text);
    std::string undeclared;
    bool anyDeclared = false;
    for (const Piece& piece : *pieces) {
        anyDeclared |= piece.declared;
        if (!piece.declared)
            undeclared += piece.bytes;
    }
    const bool ascii = std::all_of(undeclared.begin(), undeclared.end(), [](char c) { return std::uint8_t(c) < 0x80; });
    if (ascii)
        return withoutByteOrderMark(code.text);
    // Each undeclared run read in `charset`, the declared characters as they are.
    auto readAs = [&](std::string_view charset) -> std::optional<std::string> {
        std::string text;
        for (const Piece& piece : *pieces) {
            if (piece.declared) {
                text += piece.bytes;
            } else if (charset == "UTF-8") {
                if (!os::isValidUtf8(piece.bytes))
                    return std::nullopt;
                text += piece.bytes;
            } else if (auto run = os::decodeCharset(piece.bytes, charset)) {
                text += *run;
            } else {
                return std::nullopt;
            }
        }
        return text;
    };
    if (auto text = readAs("UTF-8"))
        return withoutByteOrderMark(*text);
    if (!anyDeclared && undeclared.size() % 2 == 0
        && (undeclared.starts_with("\xFF\xFE") || undeclared.starts_with("\xFE\xFF"))) {
        if (auto text = os::decodeCharset(undeclared, "UTF-16"))
            return withoutByteOrderMark(*text);
    }
    // The library guessed Shift JIS, not Latin-1: its reading stands when it
    // is the whole text, every byte read (it drops what its guess cannot read).
    if (code.text != code.latin1Text && isWholeText(code.text)) {
        auto shiftJis = readAs("Shift_JIS");
        if (shiftJis && os::toUtf16(*shiftJis).size() == os::toUtf16(code.text).size())
            return withoutByteOrderMark(code.text);
    }
    if (!std::any_of(pieces->begin(), pieces->end(), readsAsLatin1Words)) {
        if (auto text = readAs("GB18030"))
            return withoutByteOrderMark(*text);
    }
    if (auto text = readAs("ISO-8859-1"))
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
