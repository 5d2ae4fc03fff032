// A 1,000-row table scrolled one screen per frame: layout plus an offscreen
// paint of the whole screen per frame, with Qt's fonts. The goal is 8 ms per
// frame at the 95th percentile; the figure is printed and kept as a counter.
#include "platform/os/Environment.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtToolkit.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewRenderer.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Times full-screen jumps through a table fed by a synthetic data source. The benchmark moves the
// offset, lays the table out, which is where it asks the source for cells, and paints into one
// image reused by all frames. Each frame's wall time goes into a vector that is sorted after the
// loop to read off the percentiles.
class Rows : public ui::TableViewDataSource {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return 1000; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell)
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "row");
        // A reused cell still carries its former row's content, so both texts are set on every
        // call, not just on creation.
        cell->textLabel().setText("第 " + std::to_string(ip.row) + " 行 · 晨检记录 Morning check");
        cell->detailTextLabel()->setText(std::to_string(ip.row % 37) + "人");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
};

void BM_TableScrollFrame(benchmark::State& state)
{
    std::string root = (std::filesystem::temp_directory_path() / "qm-bench-table").string();
    os::Environment env(os::Environment::Options { os::Paths::underRoot(root, root), nullptr });
    qtbackend::ensureGuiApplication();
    qtbackend::installToolkitBackend(true);

    auto rows = std::make_shared<Rows>();
    auto table = ui::TableView::create({ 0, 0, 375, 667 });
    table->setDataSource(rows);
    // Laying out once before the loop keeps the first screen's cost out of the samples.
    table->layoutIfNeeded();
    // 750 x 1334 pixels at ratio 2 match the table's 375 x 667 points.
    QImage image(750, 1334, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);

    std::vector<double> frames;
    double y = 0;
    const double end = table->contentSize().height - 667;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // With an end of 2000 the offsets run 667, 1334, then 0, since 2001 would pass it.
        y = y + 667 > end ? 0 : y + 667;
        table->setContentOffset({ 0, y });
        table->layoutIfNeeded();
        {
            // The inner scope ends the QPainter before the clock is read, so finishing the paint
            // is counted.
            QPainter p(&image);
            qtbackend::QtPainter painter(p);
            ui::ViewRenderer::paint(*table, painter);
        }
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    // For 600 sorted frames this is index 570; an empty run gives 0.
    double p95 = frames.empty() ? 0 : frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
    double p50 = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["p95_ms"] = p95;
    state.counters["p50_ms"] = p50;
    std::printf("table scroll: %zu frames, p50 %.2f ms, p95 %.2f ms (goal: p95 <= 8 ms) %s\n", frames.size(), p50, p95,
        p95 <= 8 ? "OK" : "SLOW");
}
// The fixed count keeps the library from choosing its own, so the percentiles rest on 600 samples.
BENCHMARK(BM_TableScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
