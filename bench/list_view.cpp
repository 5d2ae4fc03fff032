// Scrolls a list of 10,000 rows of three cell classes end to end, one frame
// at a time (offset moved, layout run), and prints the per-frame layout cost
// and the cells each class made against the most of that class ever on
// screen: reuse must keep them at visible + 2 per class.
//
// Then the list operations at 1,000, 10,000 and 100,000 rows: a next page
// merged under the unique key (half its rows already held), pages of 20
// appended up to the size, and half the rows removed (marked rows, and rows
// swiped away in one deletion). Each must stay linear: at most 20 ms at
// 10,000 rows, and ten times the rows at most twelve times the time.
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/ListViewCellSelectorDelegate.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/SectionData.h"
#include "platform/os/Environment.h"
#include "platform/ui/Label.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// --- List operations ---------------------------------------------------------

DataItemPtr row(int id)
{
    return DataItem::fromDictionary(
        { { "id", id }, { "title", "row " + std::to_string(id) }, { "checked", id % 2 == 0 } });
}

DataResultPtr rowsFrom(int first, int count)
{
    auto reply = DataResult::create();
    reply->items()->reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        reply->items()->addObject(row(first + i));
    return reply;
}

// Answers every load with the prepared reply, as a page with cached data does.
struct CachedPages : ListViewDelegate {
    DataResultPtr reply;
    DataResultPtr dataCacheForSection(SectionData&) override { return reply; }
};

struct ListFixture {
    ListFixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        env = std::make_unique<os::Environment>(os::Environment::Options { os::Paths::underRoot(root, root), nullptr });
    }
    ~ListFixture()
    {
        env.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
    std::unique_ptr<os::Environment> env;
};

// A section holding n rows takes a next page of n rows, half of them held.
void UniqueMerge(benchmark::State& state)
{
    ListFixture f;
    int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto pages = std::make_shared<CachedPages>();
        pages->reply = rowsFrom(n / 2, n);
        pages->reply->setTotalCount(std::uint64_t(n) * 2); // one next page, then finished
        auto list = ListView::create({ 0, 0, 375, 603 });
        list->setCtrl(pages);
        auto section = list->addSectionWithDataCellClass(DataTableCell::cls<BenchCell<44>>());
        section->listData()->setItemUniqueKey("id");
        section->listData()->appendDataItemArray(rowsFrom(0, n)->items());
        section->listData()->setTotalCount(std::uint64_t(n) * 2);
        section->setSectionStatus(SectionDataStatusLoaded);
        section->setPageAt(1);
        section->setPageSize(std::uint32_t(n));
        state.ResumeTiming();
        section->loadDataforNextPage();
        state.PauseTiming();
        if (section->listData()->getItemsCount() != std::size_t(n + n / 2))
            state.SkipWithError("the merge kept a wrong number of rows");
        list->stopLoading();
        list.reset();
        section.reset();
        pages.reset();
        state.ResumeTiming();
    }
}

// Pages of 20 rows appended one after another until n rows are held.
// In the app a page is appended just after it is read, while it is still in
// cache. Pages built up front for all 100,000 rows (25 MB) would come back
// from memory at that size only, so the pages are taken in turn from the
// same 500 (10,000 rows) at every size: what grows is the list.
void AppendPages(benchmark::State& state)
{
    constexpr int kDistinctPages = 500;
    int n = int(state.range(0));
    std::vector<DataResultPtr> pages;
    for (int first = 0; first < n && int(pages.size()) < kDistinctPages; first += 20)
        pages.push_back(rowsFrom(first, 20));
    for (auto _ : state) {
        auto held = DataResult::create();
        for (int first = 0, k = 0; first < n; first += 20, k = (k + 1) % kDistinctPages)
            held->append(pages[std::size_t(k)]);
        benchmark::DoNotOptimize(held);
        state.PauseTiming();
        held.reset();
        state.ResumeTiming();
    }
}

// Half of n rows are marked and removed.
void RemoveMarkedHalf(benchmark::State& state)
{
    int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto held = rowsFrom(0, n);
        held->setTotalCount(std::uint64_t(n));
        state.ResumeTiming();
        int removed = held->removeItemsWithTrueValueForKey("checked");
        state.PauseTiming();
        if (removed != n / 2)
            state.SkipWithError("a wrong number of rows was removed");
        held.reset();
        state.ResumeTiming();
    }
}

// Half of n rows (every other one) deleted from a list in one call.
void DeleteHalfOfRows(benchmark::State& state)
{
    ListFixture f;
    int n = int(state.range(0));
    std::vector<ui::IndexPath> doomed;
    for (int i = 0; i < n; i += 2)
        doomed.push_back({ 0, i });
    for (auto _ : state) {
        state.PauseTiming();
        auto list = ListView::create({ 0, 0, 375, 603 });
        auto section = list->addSectionWithDataCellClass(DataTableCell::cls<BenchCell<44>>());
        section->listData()->appendDataItemArray(rowsFrom(0, n)->items());
        section->listData()->setTotalCount(std::uint64_t(n));
        section->setSectionStatus(SectionDataStatusLoaded);
        list->reloadData();
        list->layoutIfNeeded();
        state.ResumeTiming();
        list->deleteRowsAtIndexPaths(doomed, ui::TableViewRowAnimation::None);
        state.PauseTiming();
        if (section->listData()->getItemsCount() != std::size_t(n - n / 2))
            state.SkipWithError("a wrong number of rows was removed");
        list->stopLoading();
        list.reset();
        section.reset();
        state.ResumeTiming();
    }
}

using Operation = void (*)(benchmark::State&);
struct ListOperation {
    const char* name;
    Operation run;
};
const ListOperation kOperations[] = { { "UniqueMerge", UniqueMerge }, { "AppendPages", AppendPages },
    { "RemoveMarkedHalf", RemoveMarkedHalf }, { "DeleteHalfOfRows", DeleteHalfOfRows } };
const int kSizes[] = { 1000, 10000, 100000 };
// The sizes of an operation take turns, round after round, so a machine
// that slows down or speeds up part way (these virtual machines swing by
// half) weighs on the sizes of one round alike; each growth is the median
// of its rounds' growths.
constexpr int kRounds = 5;

void registerListOperations()
{
    for (const auto& operation : kOperations)
        for (int round = 0; round < kRounds; ++round)
            for (int rows : kSizes)
                benchmark::RegisterBenchmark(operation.name, operation.run)->Arg(rows)->Unit(benchmark::kMillisecond);
}

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Keeps the CPU time of each run of a list operation by its full name, in
// the order of the rounds.
class RoundsReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                rounds[run.run_name.function_name + "/" + run.run_name.args].push_back(
                    run.GetAdjustedCPUTime()); // in the run's unit (ms)
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::vector<double>> rounds;
};

} // namespace

int main(int argc, char** argv)
{
    // A page of memory first touched costs about 20 us on the machines these
    // run on (virtual machines), some hundred times the work on the rows it
    // holds. Up to 10,000 rows the allocator hands a timed part memory freed
    // by the last repetition; at 100,000 rows it would hand it back to the
    // system and the timed part would measure the kernel. Freed memory stays
    // with the process at every size instead.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    registerListOperations();
    RoundsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto& r = reporter.rounds;
    std::printf(
        "\nlist operations, median ms at 1k / 10k / 100k rows and the median growth of the rounds, sizes taking "
        "turns (goal: <= 20 ms at 10k, 10x rows <= 12x time)\n");
    for (const auto& operation : kOperations) {
        std::string base = operation.name;
        auto times = [&](int rows) {
            auto it = r.find(base + "/" + std::to_string(rows));
            return it == r.end() ? std::vector<double> {} : it->second;
        };
        std::vector<double> small = times(1000), middle = times(10000), large = times(100000);
        if (small.empty() || middle.empty() || large.empty())
            continue;
        std::vector<double> tenfold, hundredfold;
        for (std::size_t i = 0; i < std::min({ small.size(), middle.size(), large.size() }); ++i) {
            tenfold.push_back(middle[i] / small[i]);
            hundredfold.push_back(large[i] / middle[i]);
        }
        double a = medianOf(small), b = medianOf(middle), c = medianOf(large);
        double up = medianOf(tenfold), upAgain = medianOf(hundredfold);
        std::printf("  %-18s %9.3f %9.3f %9.3f   10k/1k %.1fx  100k/10k %.1fx  %s\n", operation.name, a, b, c, up,
            upAgain, b <= 20 && upAgain <= 12 ? "ok" : "MISSED");
    }
    return 0;
}
