#include "CoursewareFiles.h"

#include "platform/media/MediaWriter.h"

#include <lame/lame.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kToneRate = 22050;
constexpr double kToneSeconds = 3.0;

std::optional<std::string> encodeTone()
{
    lame_t lame = lame_init();
    if (!lame)
        return std::nullopt;
    lame_set_in_samplerate(lame, kToneRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 32);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return std::nullopt;
    }
    const int count = int(kToneRate * kToneSeconds);
    std::vector<short> samples(std::size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        // A 440 Hz tone that fades in and out.
        const double envelope = std::min(1.0, std::min(i, count - i) / (0.1 * kToneRate));
        samples[std::size_t(i)] = short(9000 * envelope * std::sin(2 * std::numbers::pi * 440.0 * i / kToneRate));
    }
    std::vector<unsigned char> out(std::size_t(1.25 * count + 7200));
    int written = lame_encode_buffer(lame, samples.data(), samples.data(), count, out.data(), int(out.size()));
    std::string bytes;
    if (written > 0)
        bytes.append(reinterpret_cast<const char*>(out.data()), std::size_t(written));
    written = lame_encode_flush(lame, out.data(), int(out.size()));
    if (written > 0)
        bytes.append(reinterpret_cast<const char*>(out.data()), std::size_t(written));
    lame_close(lame);
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

std::optional<std::string> encodeClip()
{
    static std::atomic<unsigned> serial { 0 };
    const auto path = std::filesystem::temp_directory_path()
        / ("quillmere-standin-clip-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".mp4");
    std::optional<std::string> bytes;
    if (media::writeTestClip(path.string(), 2.0, 160, 90, 10, true)) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        if (in)
            bytes = buffer.str();
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return bytes;
}

// A one-page PDF in the base-14 Helvetica font, its cross-reference table
// counted from the bytes written.
std::string writeGuide()
{
    const char* objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        nullptr,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    const std::string stream
        = "BT /F1 24 Tf 72 760 Td (Quillmere courseware guide) Tj ET\n"
          "BT /F1 14 Tf 72 720 Td (Picture books for the middle class: read, ask, retell.) Tj ET\n";
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (int i = 0; i < 5; ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n";
        if (objects[i])
            pdf += objects[i];
        else
            pdf += "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "endstream";
        pdf += "\nendobj\n";
    }
    const std::size_t table = pdf.size();
    pdf += "xref\n0 6\n0000000000 65535 f \n";
    for (auto offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return pdf;
}

} // namespace

namespace CoursewareFiles {

std::optional<File> make(const std::string& name)
{
    if (name == "courseware-tone.mp3") {
        if (auto bytes = encodeTone())
            return File { std::move(*bytes), "audio/mpeg" };
        return std::nullopt;
    }
    if (name == "courseware-clip.mp4") {
        if (auto bytes = encodeClip())
            return File { std::move(*bytes), "video/mp4" };
        return std::nullopt;
    }
    if (name == "courseware-guide.pdf")
        return File { writeGuide(), "application/pdf" };
    return std::nullopt;
}

} // namespace CoursewareFiles
