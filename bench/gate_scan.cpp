// The gate scanner's two speed goals: reading a child's QR card in a
// 1280 x 720 camera frame (median at most 10 ms on one core), and from the
// code read to the check page built and laid out, without the network (at
// most 50 ms); and, for comparison, a frame without a code (every reading
// runs) and a grey card. Prints the medians and keeps them as counters.
#include "teacher/pages/index/morningcheck/detail/MorningCheckDetailViewController.h"

#include "kit/data/model/DataResult.h"
#include "platform/media/CameraPreviewView.h"
#include "platform/media/CodeReader.h"
#include "platform/os/Clock.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/qt/QtToolkit.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/view/BaseViewController.h"

#include "support/CodeFrames.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// The area the scanner searches: what its 275-point preview square shows of
// a 1280 x 720 frame (the centred 720 x 720).
ui::Rect scannerArea()
{
    return media::CameraPreviewView::shownPartOfFrame({ 1280, 720 }, { 275, 275 });
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_DecodeQrCard(benchmark::State& state)
{
    auto frame
        = testing_support::frameWithCodes(1280, 720, { { "QM-CHILD-5001", media::CodeType::QR, 520, 240, 240 } });
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto codes = media::CodeReader::read(*frame, scannerArea());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (codes.empty() || codes[0].text != "QM-CHILD-5001")
            state.SkipWithError("the card was not read");
        benchmark::DoNotOptimize(codes);
    }
    state.counters["median_ms"] = median(ms);
    std::printf("QR card in a 1280x720 frame: median %.2f ms (goal 10 ms)\n", median(ms));
}
BENCHMARK(BM_DecodeQrCard)->Iterations(200)->Unit(benchmark::kMillisecond);

// The frames that cost most: no code at all, so every reading (stretched,
// inverted, smoothed, smoothed inverted) runs; and a grey code on grey paper,
// read by the first.
void BM_ReadFrameWithoutACode(benchmark::State& state)
{
    auto frame = testing_support::frameWithCodes(1280, 720, {});
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto codes = media::CodeReader::read(*frame, scannerArea());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(codes);
    }
    state.counters["median_ms"] = median(ms);
    std::printf("1280x720 frame without a code: median %.2f ms\n", median(ms));
}
BENCHMARK(BM_ReadFrameWithoutACode)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_DecodeGreyQrCard(benchmark::State& state)
{
    auto frame
        = testing_support::frameWithCodes(1280, 720, { { "QM-CHILD-5001", media::CodeType::QR, 520, 240, 240 } });
    // Ink and paper squeezed into the greys 0x70 to 0x90.
    std::vector<std::uint32_t> pixels = frame->pixels();
    for (auto& pixel : pixels) {
        const std::uint32_t grey = 0x70 + (pixel & 0xFF) * 0x20 / 0xFF;
        pixel = 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
    auto grey = ui::Image::create(1280, 720, 1, std::move(pixels));
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto codes = media::CodeReader::read(*grey, scannerArea());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (codes.empty() || codes[0].text != "QM-CHILD-5001")
            state.SkipWithError("the grey card was not read");
        benchmark::DoNotOptimize(codes);
    }
    state.counters["median_ms"] = median(ms);
    std::printf("grey QR card in a 1280x720 frame: median %.2f ms\n", median(ms));
}
BENCHMARK(BM_DecodeGreyQrCard)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_ScanToCheckPage(benchmark::State& state)
{
    std::string root = (std::filesystem::temp_directory_path() / "qm-bench-gate").string();
    auto clock = std::make_shared<os::VirtualClock>();
    os::Environment env(os::Environment::Options { os::Paths::underRoot(root, root), clock });
    qtbackend::ensureGuiApplication();
    qtbackend::installToolkitBackend(true);
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto frame
        = testing_support::frameWithCodes(1280, 720, { { "QM-CHILD-5001", media::CodeType::QR, 520, 240, 240 } });
    // The sign-in reply as it arrives (the network is not timed).
    auto reply
        = DataResult::fromJSONString(R"({"result":true,"detailinfo":{"studentId":"5001","classId":"301",)"
                                     R"("studentName":"李小雨","className":"一年级(1)班","dateStr":"2026-12-14",)"
                                     R"("weekDay":"星期一","signOutRuntime":5,"healthTags":["花生过敏"],)"
                                     R"("contacts":[{"name":"李爸爸","phone":"13900005001","userId":"20001"}]}})");
    std::vector<double> ms;
    for (auto _ : state) {
        auto root = BaseViewController::create<BaseViewController>();
        auto nav = ui::NavigationController::create(root);
        window->setRootViewController(nav);
        auto start = std::chrono::steady_clock::now();
        auto codes = media::CodeReader::read(*frame, scannerArea());
        auto page = MorningCheckDetailViewController::openMorningCheckDetailViewController(root, reply);
        window->layoutIfNeeded();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (codes.empty() || !page)
            state.SkipWithError("no check page");
        state.PauseTiming();
        page->closeViewController(false);
        clock->setNow(clock->now() + 1);
        env.runLoop().runUntilIdle();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median(ms);
    std::printf("scan to check page: median %.2f ms (goal 50 ms)\n", median(ms));
}
BENCHMARK(BM_ScanToCheckPage)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
