// Scrolls a list of 10,000 rows of three cell classes end to end, one frame
// at a time (offset moved, layout run), and prints the per-frame layout cost
// and the cells each class made against the most of that class ever on
// screen: reuse must keep them at visible + 2 per class.
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/ListViewCellSelectorDelegate.h"
#include "platform/os/Environment.h"
#include "platform/ui/Label.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 10000;
constexpr double kFrameStep = 24; // points per frame, a brisk fling

std::map<std::string, int>& created()
{
    static std::map<std::string, int> counts;
    return counts;
}

template <int Height> class BenchCell : public DataTableCell {
public:
    static double heightForCell(ListView&, ui::IndexPath) { return Height; }
    void bindCellView() override
    {
        ++created()[className()];
        title_ = ui::Label::create({ 10, 0, 300, double(Height) });
        contentView().addSubview(title_);
    }
    void bindCellData() override { title_->setText(detail()->getString("title")); }
    std::string className() const override { return "BenchCell" + std::to_string(Height); }

private:
    std::shared_ptr<ui::Label> title_;
};

struct Chooser : ListViewCellSelectorDelegate {
    ui::Class<DataTableCell> getCellClassForIndexPath(ui::IndexPath ip, SectionData&) override
    {
        switch (ip.row % 5) {
        case 0:
            return DataTableCell::cls<BenchCell<88>>();
        case 1:
        case 3:
            return DataTableCell::cls<BenchCell<60>>();
        default:
            return nullptr; // the section's class
        }
    }
};

struct Fixture {
    Fixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        env = std::make_unique<os::Environment>(os::Environment::Options { os::Paths::underRoot(root, root), nullptr });
        list = ListView::create({ 0, 0, 375, 603 });
        section = list->addSectionWithDataCellSelector(std::make_shared<Chooser>());
        section->setDataCellClass(DataTableCell::cls<BenchCell<44>>());
        for (int i = 0; i < kRows; ++i)
            section->listData()->items()->addObject(
                DataItem::fromDictionary({ { "id", i }, { "title", "row " + std::to_string(i) } }));
        section->listData()->setTotalCount(kRows);
        section->setSectionStatus(SectionDataStatusLoaded);
        list->reloadData();
        list->layoutIfNeeded();
    }
    ~Fixture()
    {
        list->stopLoading();
        list.reset();
        section.reset();
        env.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::string root;
    std::unique_ptr<os::Environment> env;
    std::shared_ptr<ListView> list;
    std::shared_ptr<SectionData> section;
};

void BM_ScrollEndToEnd(benchmark::State& state)
{
    Fixture f;
    std::map<std::string, int> mostVisible;
    std::size_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        double end = f.list->maximumContentOffset().y;
        for (double y = 0; y <= end + kFrameStep; y += kFrameStep) {
            auto start = std::chrono::steady_clock::now();
            f.list->setContentOffset({ 0, std::min(y, end) });
            f.list->layoutIfNeeded();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
            std::map<std::string, int> now;
            for (auto& cell : f.list->visibleCells())
                ++now[static_cast<DataTableCell&>(*cell).className()];
            for (auto& [name, n] : now)
                mostVisible[name] = std::max(mostVisible[name], n);
        }
        f.list->setContentOffset({ 0, 0 });
        f.list->layoutIfNeeded();
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["us_per_frame"] = frames ? seconds * 1e6 / double(frames) : 0;
    std::printf("per-frame layout: %.2f us over %zu frames\n", frames ? seconds * 1e6 / double(frames) : 0, frames);
    bool ok = true;
    for (auto& [name, n] : created()) {
        std::printf("%s: %d cells made, at most %d on screen\n", name.c_str(), n, mostVisible[name]);
        ok = ok && n <= mostVisible[name] + 2;
    }
    created().clear();
    if (!ok)
        state.SkipWithError("a cell class made more cells than visible + 2");
}
BENCHMARK(BM_ScrollEndToEnd)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
