// A 200-row form of every cell type: building the rows (form keys bound,
// rows made, the list reloaded and laid out), then scrolling it one screen a
// frame with an offscreen paint of the window per frame, with Qt's fonts.
// Goals: building <= 20 ms, a frame <= 8 ms at the 95th percentile, and no
// more cells made than the most ever visible at once plus two (or than one
// a cell type, when the form has more types than that). The figures
// are printed and kept as counters.
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/listview/SectionData.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtToolkit.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

namespace {

constexpr int kRows = 200;

// The cell types of the rows, in turn: inputs, pickers, chips, pictures,
// long text, display rows.
constexpr int kTypes[] = { 7, 8, 12, 5, 9, 6, 16, 13, 3, 20, 17, 11, 14, 10, 22, 4 };

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile95(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 95 / 100)];
}

std::unique_ptr<os::Environment> benchEnvironment(const char* name)
{
    std::string root = (std::filesystem::temp_directory_path() / name).string();
    auto env = std::make_unique<os::Environment>(
        os::Environment::Options { os::Paths::underRoot(root, QM_RESOURCES_DIR), nullptr });
    qtbackend::ensureGuiApplication();
    qtbackend::installToolkitBackend(true);
    return env;
}

std::shared_ptr<FormView> buildForm(ui::Window& window, const std::shared_ptr<FormView>& previous, bool mixed = true)
{
    if (previous)
        previous->removeFromSuperview();
    auto list = FormView::create({ 0, 64, 375, 603 });
    window.addSubview(list);
    auto form = list->formData();
    auto section = list->formSection();
    auto chips = DataItemArray::create();
    for (const char* text : { "美术", "舞蹈", "围棋" })
        chips->addObject(DataItem::fromDictionary({ { "value", std::string(text) } }));
    auto pictures = DataItemArray::create();
    for (int i = 0; i < 3; ++i)
        pictures->addObject(DataItem::fromDictionary({ { "imgUrl", "" }, { "thumbnailUrl", "" } }));
    for (int i = 0; i < kRows; ++i) {
        std::string key = "field" + std::to_string(i);
        int type = mixed ? kTypes[i % std::size(kTypes)] : 7;
        form->bindKey(
            key, i % 5 == 0 ? std::optional<std::string>("请填写第" + std::to_string(i) + "项") : std::nullopt);
        auto row = list->itemWithFormKey(key);
        DataItemFormData::setCellTitle(*row, "第" + std::to_string(i) + "项");
        DataItemFormData::setCellType(*row, type);
        DataItemFormData::setPlaceholder(*row, "请输入");
        if (type == 16)
            DataItemFormData::setSubItems(*row, chips);
        if (type == 3)
            DataItemFormData::setCellImages(*row, pictures);
        DataItemFormData::into(row, *section);
    }
    form->setString("2026-12-14", "field2");
    list->reloadData();
    list->layoutIfNeeded();
    return list;
}

void BM_BuildFormRows(benchmark::State& state)
{
    auto env = benchEnvironment("qm-bench-form-build");
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    std::shared_ptr<FormView> list;
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        list = buildForm(*window, list);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(list.get());
    }
    state.counters["median_ms"] = median(ms);
    state.counters["p95_ms"] = percentile95(ms);
    std::printf("form of %d rows built: median %.2f ms, p95 %.2f ms (goal: <= 20 ms) %s\n", kRows, median(ms),
        percentile95(ms), median(ms) <= 20 ? "OK" : "SLOW");
}
BENCHMARK(BM_BuildFormRows)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_ScrollFormFrame(benchmark::State& state)
{
    auto env = benchEnvironment("qm-bench-form-scroll");
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    // Mixed: every type in turn (each cell class keeps its own reuse pool, so
    // at least one cell a type is made); plain: text rows only.
    const bool mixed = state.range(0) == 0;
    auto list = buildForm(*window, nullptr, mixed);
    QImage image(750, 1334, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);

    // Every cell the list ever made, kept alive so no address is reused.
    std::vector<std::shared_ptr<ui::TableViewCell>> made;
    std::set<const ui::TableViewCell*> seen;
    std::size_t mostVisible = 0;
    auto noteCells = [&] {
        auto visible = list->visibleCells();
        mostVisible = std::max(mostVisible, visible.size());
        for (const auto& cell : visible)
            if (seen.insert(cell.get()).second)
                made.push_back(cell);
    };
    noteCells();

    std::vector<double> frames;
    double y = 0;
    const double end = list->contentSize().height - list->frame().height();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        y = y + 603 > end ? 0 : y + 603;
        list->setContentOffset({ 0, y });
        list->layoutIfNeeded();
        {
            QPainter p(&image);
            qtbackend::QtPainter painter(p);
            ui::ViewRenderer::paint(*window, painter);
        }
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        noteCells();
        state.ResumeTiming();
    }
    double p95 = percentile95(frames);
    state.counters["p95_ms"] = p95;
    state.counters["p50_ms"] = median(frames);
    state.counters["cells_made"] = double(made.size());
    state.counters["most_visible"] = double(mostVisible);
    const char* kind = mixed ? "mixed" : "text";
    std::printf("form of %d %s rows scrolled: %zu frames, p50 %.2f ms, p95 %.2f ms (goal: p95 <= 8 ms) %s\n", kRows,
        kind, frames.size(), median(frames), p95, p95 <= 8 ? "OK" : "SLOW");
    // A cell of each type is the least a list can make once every type has
    // been shown, however few rows are visible at once.
    std::size_t types = mixed ? std::size(kTypes) : 1;
    std::size_t most = std::max(mostVisible + 2, types);
    std::printf(
        "%s rows: cells made %zu, most visible at once %zu, %zu cell types (goal: made <= visible + 2, or one a "
        "type when there are more types) %s\n",
        kind, made.size(), mostVisible, types, made.size() <= most ? "OK" : "OVER");
}
BENCHMARK(BM_ScrollFormFrame)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
