// The two speed goals of the video pages: the first frame of a local 720p
// clip on screen at most 300 ms after `playUrl` (the embedded player over
// libmpv), and the live publisher's conversion and encoding of one 1280x720
// frame with room for 20 frames a second on one core (median and p95 well
// under 50 ms). Prints the figures and keeps them as counters.
#include "shared/view/player/GUIPlayerView.h"

#include "platform/media/MediaWriter.h"
#include "platform/media/MpvStreamPlayer.h"
#include "platform/os/Clock.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/qt/QtToolkit.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sched.h>
#include <vector>

namespace {

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

std::filesystem::path benchFolder(const char* name)
{
    auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_FirstFrameOfLocal720pClip(benchmark::State& state)
{
    const auto folder = benchFolder("qm-bench-media");
    const std::string clip = (folder / "bars-720p.mp4").string();
    if (!std::filesystem::exists(clip) && !media::writeTestClip(clip, 3.0, 1280, 720, 25, true)) {
        state.SkipWithError("no test clip");
        return;
    }
    auto clock = std::make_shared<os::VirtualClock>();
    os::Environment env(os::Environment::Options { os::Paths::underRoot(folder.string(), folder.string()), clock });
    qtbackend::ensureGuiApplication();
    qtbackend::installToolkitBackend(true);
    media::StreamPlayer::setFactory(
        [] { return std::make_shared<media::MpvStreamPlayer>(media::MpvStreamPlayer::Options { .audio = false }); });
    std::vector<double> ms;
    for (auto _ : state) {
        auto view = GUIPlayerView::initWithFrame({ 0, 0, 375, 375.0 * 9 / 16 });
        auto start = std::chrono::steady_clock::now();
        view->playUrl(clip);
        auto& mpv = static_cast<media::MpvStreamPlayer&>(*view->player());
        const bool shown = env.runLoop().runUntil([&] { return mpv.renderedFrameCount() > 0; }, 10);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!shown)
            state.SkipWithError("no frame");
        state.PauseTiming();
        view->clean();
        view.reset();
        env.runLoop().runUntil([] { return false; }, 0.05);
        state.ResumeTiming();
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p95_ms"] = percentile(ms, 0.95);
    std::printf("first frame of a local 720p clip: median %.1f ms, p95 %.1f ms (goal 300 ms)\n", percentile(ms, 0.5),
        percentile(ms, 0.95));
}
BENCHMARK(BM_FirstFrameOfLocal720pClip)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// A camera picture of moving bars, as the frame-source camera hands them over.
std::vector<std::uint32_t> cameraFrame(int width, int height, int shift)
{
    static const std::uint32_t bars[]
        = { 0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00, 0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF101010 };
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x]
                = bars[((x + shift) * 8 / width) % 8] ^ ((y & 16) ? 0x00202020 : 0);
    return pixels;
}

void BM_PublisherEncode720pFrameOnOneCore(benchmark::State& state)
{
    // One core, as the publisher's own thread would have on a busy phone.
    cpu_set_t before;
    sched_getaffinity(0, sizeof before, &before);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);

    const auto folder = benchFolder("qm-bench-publish");
    // The publisher's own settings, writing FLV to a file instead of a server.
    media::MediaWriterSettings out;
    out.url = (folder / "live.flv").string();
    out.format = "flv";
    out.width = 1280;
    out.height = 720;
    out.framesPerSecond = 20;
    out.videoBitRate = 2'000'000;
    out.preset = "veryfast";
    out.zeroLatency = true;
    std::string error;
    auto writer = media::MediaWriter::open(out, &error);
    if (!writer) {
        state.SkipWithError(error.c_str());
        sched_setaffinity(0, sizeof before, &before);
        return;
    }
    // The publisher sends 1 / 2.5 of the camera picture around its zoom point.
    const int fw = 1280, fh = 720;
    const int cw = static_cast<int>(fw / 2.5), ch = static_cast<int>(fh / 2.5);
    std::vector<std::vector<std::uint32_t>> frames;
    for (int i = 0; i < 8; ++i)
        frames.push_back(cameraFrame(fw, fh, i * 37));
    std::vector<float> silence(44100 / 20, 0.0f);
    std::vector<double> ms;
    std::int64_t index = 0;
    for (auto _ : state) {
        const auto& frame = frames[static_cast<std::size_t>(index) % frames.size()];
        const auto* part = frame.data() + static_cast<std::size_t>((fh - ch) / 2) * fw + (fw - cw) / 2;
        if (!writer->writeVideo(part, cw, ch, index, fw))
            state.SkipWithError("encoding failed");
        writer->writeAudio(silence.data(), static_cast<int>(silence.size()));
        ms.push_back(writer->lastVideoEncodeSeconds() * 1000);
        ++index;
    }
    writer->finish();
    sched_setaffinity(0, sizeof before, &before);
    const double median = percentile(ms, 0.5);
    const double p95 = percentile(ms, 0.95);
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    std::printf("publisher, one 1280x720 frame on one core: median %.2f ms, p95 %.2f ms (20 fps leaves 50 ms: "
                "headroom %.1fx at p95)\n",
        median, p95, p95 > 0 ? 50.0 / p95 : 0.0);
}
BENCHMARK(BM_PublisherEncode720pFrameOnOneCore)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
