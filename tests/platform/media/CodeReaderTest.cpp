// Reading gate codes from camera frames: the kinds, the area of interest,
// several codes in one frame, codes from another encoder photographed badly,
// the demo's own cards, GBK texts, and reading on the work queue.

#include "platform/media/CodeReader.h"

#include "platform/media/ZXingCalls.h"

#include "platform/os/WorkQueue.h"
#include "platform/ui/Image.h"
#include "support/CodeFrames.h"
#include "support/EnvironmentTest.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using media::CodeReader;
using media::CodeType;
using testing_support::frameWithCodes;
using testing_support::PrintedCode;

std::vector<std::string> textsOf(const std::vector<media::ScannedCode>& codes)
{
    std::vector<std::string> texts;
    for (const auto& code : codes)
        texts.push_back(code.text);
    return texts;
}

TEST(CodeReader, ReadsEachGateKindOfCode)
{
    struct Case {
        const char* text;
        CodeType type;
        int size;
    };
    const Case cases[] = {
        { "QM-CHILD-3101-01", CodeType::QR, 240 },
        { "晨检卡 林小雨", CodeType::QR, 240 },
        { "6901234567892", CodeType::EAN13, 420 },
        { "96385074", CodeType::EAN8, 300 },
        { "QM3101-07", CodeType::Code128, 480 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto frame = frameWithCodes(1280, 720, { { c.text, c.type, 640 - c.size / 2, 300, c.size } });
        auto codes = CodeReader::read(*frame);
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(codes[0].text, c.text);
        EXPECT_EQ(codes[0].type, c.type);
        EXPECT_TRUE(codes[0].bounds.contains({ 640, codes[0].bounds.y() + 1 }));
    }
}

// A text no code of its kind can hold draws no code: the drawing fails
// through its answer, not by an exception out of the code library.
TEST(CodeReader, DrawsNothingForATextItsKindCannotHold)
{
    struct Case {
        const char* why;
        std::string text;
        CodeType type;
    };
    const Case cases[] = {
        { "too long for any QR code", std::string(8000, 'a'), CodeType::QR },
        { "letters in an EAN-13", "69012345ABCDE", CodeType::EAN13 },
        { "a wrong check digit in an EAN-13", "6901234567890", CodeType::EAN13 },
        { "nine digits in an EAN-8", "963850741", CodeType::EAN8 },
        { "empty Code-128", "", CodeType::Code128 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(media::drawCode(c.text, c.type, 300), nullptr);
    }
    EXPECT_TRUE(media::drawCode("96385074", CodeType::EAN8, 300)) << "a text the kind holds is still drawn";
}

TEST(CodeReader, FindsNothingInAFrameWithoutACode)
{
    auto blank = frameWithCodes(1280, 720, {});
    EXPECT_TRUE(CodeReader::read(*blank).empty());
    // Noise that looks like nothing.
    std::vector<std::uint32_t> noise(320 * 240);
    std::uint32_t seed = 7;
    for (auto& pixel : noise) {
        seed = seed * 1664525u + 1013904223u;
        pixel = 0xFF000000u | (seed >> 8);
    }
    EXPECT_TRUE(CodeReader::read(*ui::Image::create(320, 240, 1, std::move(noise))).empty());
    // Frames too small to hold a code, and an area outside the frame.
    EXPECT_TRUE(CodeReader::read(*ui::Image::filled(ui::Color::white(), { 4, 4 })).empty());
    auto card = frameWithCodes(640, 480, { { "QM-1", CodeType::QR, 200, 120, 240 } });
    EXPECT_TRUE(CodeReader::read(*card, { 1.2, 1.2, 0.5, 0.5 }).empty());
    EXPECT_TRUE(CodeReader::readGrey(nullptr, 10, 10, 10).empty());
}

TEST(CodeReader, AnswersSeveralCodesInReadingOrder)
{
    auto frame = frameWithCodes(1280, 720,
        { { "right", CodeType::QR, 800, 80, 220 }, { "left", CodeType::QR, 200, 100, 220 },
            { "below", CodeType::QR, 500, 440, 220 } });
    EXPECT_EQ(textsOf(CodeReader::read(*frame)), (std::vector<std::string> { "left", "right", "below" }));
}

TEST(CodeReader, SearchesOnlyTheAreaOfInterest)
{
    // A card in the top-left corner and one in the middle of the frame.
    auto frame = frameWithCodes(
        1280, 720, { { "corner", CodeType::QR, 10, 10, 200 }, { "middle", CodeType::QR, 520, 240, 240 } });
    const ui::Rect middle { 0.3, 0.25, 0.4, 0.6 };
    EXPECT_EQ(textsOf(CodeReader::read(*frame, middle)), std::vector<std::string> { "middle" });
    const ui::Rect corner { 0, 0, 0.2, 0.35 };
    auto found = CodeReader::read(*frame, corner);
    ASSERT_EQ(textsOf(found), std::vector<std::string> { "corner" });
    // Bounds are in the whole frame's pixels, whatever the area.
    EXPECT_LT(found[0].bounds.x(), 60);
    // A code cut by the edge of the area is not read.
    EXPECT_TRUE(CodeReader::read(*frame, { 0.45, 0.35, 0.1, 0.2 }).empty());
}

TEST(CodeReader, ReadsGreyPixelsWithAStride)
{
    auto frame = frameWithCodes(400, 300, { { "grey", CodeType::QR, 80, 30, 240 } });
    const int stride = 416;
    std::vector<std::uint8_t> grey(std::size_t(stride) * 300, 0);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            grey[std::size_t(y) * stride + x] = std::uint8_t(frame->pixels()[std::size_t(y) * 400 + x] & 0xFF);
    EXPECT_EQ(textsOf(CodeReader::readGrey(grey.data(), 400, 300, stride)), std::vector<std::string> { "grey" });
}

// The pictures of tests/platform/media/codes (make-codes.sh made them with
// qrencode and ImageMagick), as codes.tsv lists them.
struct PhotographedCode {
    std::string file;
    bool easy = false;
    std::string recipe;
    std::string text;
};

std::string codesFolder()
{
    return std::string(QM_GOLDEN_DIR) + "/../platform/media/codes";
}

std::vector<PhotographedCode> photographedCodes()
{
    std::vector<PhotographedCode> codes;
    std::ifstream in(codesFolder() + "/codes.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        PhotographedCode code;
        std::string reading;
        std::getline(fields, code.file, '\t');
        std::getline(fields, reading, '\t');
        std::getline(fields, code.recipe, '\t');
        std::getline(fields, code.text);
        code.easy = reading == "easy";
        codes.push_back(code);
    }
    return codes;
}

std::optional<std::string> firstTextIn(const std::string& path)
{
    auto picture = ui::Image::contentsOfFile(path);
    if (!picture)
        return std::nullopt;
    auto codes = CodeReader::read(*picture);
    if (codes.empty())
        return std::nullopt;
    return codes[0].text;
}

TEST(CodeReader, ReadsCodesOfAnotherEncoderPhotographedBadly)
{
    const auto codes = photographedCodes();
    ASSERT_GE(codes.size(), 20u) << "codes.tsv is missing; run " << codesFolder() << "/make-codes.sh";
    int read = 0, easy = 0, easyRead = 0;
    std::string missed;
    for (const auto& code : codes) {
        SCOPED_TRACE(code.file);
        auto text = firstTextIn(codesFolder() + "/" + code.file);
        const bool ok = text && *text == code.text;
        read += ok;
        easy += code.easy;
        easyRead += code.easy && ok;
        if (!ok)
            missed += " " + code.file;
        // A person reads these at a glance, so the gate must too.
        if (code.easy)
            EXPECT_EQ(text.value_or("(nothing)"), code.text);
    }
    std::printf("independent codes read: %d of %d (%d of %d easy ones); missed:%s\n", read, int(codes.size()), easyRead,
        easy, missed.empty() ? " none" : missed.c_str());
    RecordProperty("read", read);
    RecordProperty("total", int(codes.size()));
}

// The text a card means, whatever set its encoder wrote it in: GBK with no
// marker of its set (not UTF-8, so not Latin-1 either), UTF-8 as it is, and
// texts saved with a byte-order mark in front (UTF-8, UTF-16 in either
// order), which is no part of the card's code.
TEST(CodeReader, ReadsTextsInTheSetTheirEncoderWrote)
{
    struct Case {
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        { "gbk-1.png", "李小雨" },
        { "gbk-2.png", "晨检卡 张子墨 一年级(1)班" },
        { "clean-utf8.png", "晨检卡 李小雨" },
        { "bom-utf8-1.png", "QM-CHILD-5001" },
        { "bom-utf8-2.png", "晨检卡 李小雨" },
        { "bom-utf16le.png", "QM-CHILD-5002" },
        { "bom-utf16be.png", "晨检卡 张子墨" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(firstTextIn(codesFolder() + "/" + c.file).value_or("(nothing)"), c.text);
    }
    // A code the app draws itself from a text with a mark reads without it.
    auto drawn = drawCode("\xEF\xBB\xBFQM-CHILD-5003", CodeType::QR, 240);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(textsOf(CodeReader::read(*drawn)), std::vector<std::string> { "QM-CHILD-5003" });
}

// The reference library's own reading of a picture: its text as it gives
// it, with its default passes.
std::string referenceReading(const ui::Image& picture)
{
    const media::ZXingCalls* lib = media::ZXingCalls::load();
    if (!lib)
        return "(no library)";
    std::vector<std::uint8_t> grey;
    for (std::uint32_t pixel : picture.pixels())
        grey.push_back(
            std::uint8_t((306 * ((pixel >> 16) & 0xFF) + 601 * ((pixel >> 8) & 0xFF) + 117 * (pixel & 0xFF)) >> 10));
    auto code = lib->readQRCode(grey.data(), picture.pixelWidth(), picture.pixelHeight());
    return code ? code->text : "(nothing)";
}

// Codes written by six encoders in every mode (numeric, alphanumeric, byte,
// Kanji, segments of several modes) and with ECIs naming eight sets: each
// segment reads in the set it declares, and undeclared bytes as UTF-8, the
// encoder's guess or GB18030. The table shows the reference library's and
// zbar's readings beside the app's; the app reads every one.
TEST(CodeReader, ReadsEachSegmentInTheSetItDeclares)
{
    const std::string folder = codesFolder() + "/segments";
    std::ifstream in(folder + "/segments.tsv");
    ASSERT_TRUE(in) << "run " << folder << "/make-segments.py";
    int rows = 0, app = 0, reference = 0, zbar = 0, referenceRightAppWrong = 0;
    std::string line;
    std::printf("%-28s %-14s %-26s | %-26s | %-26s | %s\n", "file", "mode", "text", "app", "ZXing", "zbar");
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string file, tool, mode, text, zbarText;
        std::getline(fields, file, '\t');
        std::getline(fields, tool, '\t');
        std::getline(fields, mode, '\t');
        std::getline(fields, text, '\t');
        std::getline(fields, zbarText);
        SCOPED_TRACE(file);
        auto picture = ui::Image::contentsOfFile(folder + "/" + file);
        ASSERT_TRUE(picture);
        const std::string read = firstTextIn(folder + "/" + file).value_or("(nothing)");
        const std::string byReference = referenceReading(*picture);
        ++rows;
        app += read == text;
        reference += byReference == text;
        zbar += zbarText == text;
        referenceRightAppWrong += byReference == text && read != text;
        std::printf("%-28s %-14s %-26s | %-26s | %-26s | %s\n", file.c_str(), mode.c_str(), text.c_str(), read.c_str(),
            byReference.c_str(), zbarText.c_str());
        EXPECT_EQ(read, text);
    }
    std::printf("codes read right: app %d, ZXing %d, zbar %d of %d\n", app, reference, zbar, rows);
    EXPECT_GE(rows, 70);
    EXPECT_EQ(referenceRightAppWrong, 0);
}

TEST(CodeReader, ReadsTheDemoSchoolsCards)
{
    // The cards the stand-in's children carry, as pictures a frame-source
    // camera plays: the scanner's square shows the middle square of such a
    // portrait picture, and the code must be whole in it.
    const ui::Rect middleSquare { 0, 0.125, 1, 0.75 };
    int cards = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QM_STANDIN_DATA_DIR) + "/img")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card-", 0) != 0)
            continue;
        ++cards;
        SCOPED_TRACE(name);
        const std::string id = name.substr(5, name.find('.') - 5);
        auto picture = ui::Image::contentsOfFile(entry.path().string());
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->pixelWidth() * 4, picture->pixelHeight() * 3);
        EXPECT_EQ(textsOf(CodeReader::read(*picture, middleSquare)), std::vector<std::string> { "QM-CHILD-" + id });
    }
    EXPECT_GE(cards, 12);
}

class CodeReaderQueue : public testing_support::EnvironmentTest { };

TEST_F(CodeReaderQueue, HandsTheCodesBackOnTheMainLoop)
{
    CodeReader reader;
    std::optional<std::vector<std::string>> got;
    reader.submit(frameWithCodes(640, 480, { { "queued", CodeType::QR, 200, 120, 240 } }), CodeReader::kWholeFrame,
        [&](std::vector<media::ScannedCode> codes) { got = textsOf(codes); });
    EXPECT_FALSE(got);
    ASSERT_TRUE(runUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, std::vector<std::string> { "queued" });
}

TEST_F(CodeReaderQueue, FramesArrivingDuringAReadKeepOnlyTheNewest)
{
    CodeReader reader;
    std::vector<std::string> answered;
    auto note = [&](const char* name) {
        return [&answered, name](std::vector<media::ScannedCode> codes) {
            answered.push_back(std::string(name) + ":" + (codes.empty() ? "" : codes[0].text));
        };
    };
    // Hold the queue so the first frame is still waiting while others arrive.
    std::mutex gate;
    gate.lock();
    os::WorkQueue::global()->async([&gate] { std::lock_guard hold(gate); });
    reader.submit(frameWithCodes(320, 320, { { "a", CodeType::QR, 40, 40, 240 } }), CodeReader::kWholeFrame, note("1"));
    reader.submit(frameWithCodes(320, 320, { { "b", CodeType::QR, 40, 40, 240 } }), CodeReader::kWholeFrame, note("2"));
    reader.submit(frameWithCodes(320, 320, { { "c", CodeType::QR, 40, 40, 240 } }), CodeReader::kWholeFrame, note("3"));
    gate.unlock();
    ASSERT_TRUE(runUntil([&] { return answered.size() == 2; }));
    os::WorkQueue::global()->waitUntilIdle();
    runUntilIdle();
    EXPECT_EQ(answered, (std::vector<std::string> { "1:a", "3:c" }));
    EXPECT_EQ(reader.framesRead(), 2);
}

} // namespace
