// Reading a reply into records against a bare simdjson DOM parse of the same
// bytes, and the form rendering of a request record. Prints the ratios (CPU
// time, medians of several repetitions) and the live memory of the records
// against the text of the reply, counted by the allocator of this binary.
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include "platform/os/Environment.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

// --- Counting allocator --------------------------------------------------------
// Every allocation of this binary is counted at the size malloc gives it, so
// the live bytes of a reply's records are what the process really holds.

namespace {

std::atomic<long long> liveBytes { 0 };
std::atomic<long long> peakBytes { 0 };
// On while memory is measured, before the timed runs; off for them, so the
// counting costs neither side of a ratio anything.
std::atomic<bool> counting { true };

void* counted(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    if (!counting.load(std::memory_order_relaxed))
        return p;
    long long now = liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed)
        + static_cast<long long>(malloc_usable_size(p));
    long long peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) { }
    return p;
}

void* countedAligned(std::size_t size, std::size_t alignment)
{
    void* p = nullptr;
    if (posix_memalign(&p, alignment < sizeof(void*) ? sizeof(void*) : alignment, size ? size : 1))
        throw std::bad_alloc();
    if (counting.load(std::memory_order_relaxed))
        liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void uncounted(void* p)
{
    if (!p)
        return;
    if (counting.load(std::memory_order_relaxed))
        liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) { return countedAligned(size, std::size_t(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedAligned(size, std::size_t(a)); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }

namespace {

// --- Replies -------------------------------------------------------------------

// A list reply of 400 records, about 100 KB (the figure kept from before).
const std::string& envelope()
{
    static const std::string json = [] {
        std::string s = R"({"result":true,"status":0,"totalcount":400,"message":"","detailinfo":{"page":1},"items":[)";
        for (int i = 0; i < 400; ++i) {
            if (i)
                s += ",";
            s += R"({"id":)" + std::to_string(100000 + i) + R"(,"name":"学生)" + std::to_string(i)
                + R"(","classId":"c-)" + std::to_string(i % 12) + R"(","status":)" + std::to_string(i % 3)
                + R"(,"score":)" + std::to_string(i * 1.25) + R"(,"checked":false,"remark":"晨检正常，体温正常",)"
                + R"("headImg":"https://img.quillmere.example/head/)" + std::to_string(i)
                + R"(.jpg","createTime":"2026-12-14 08:00:00","tags":["a","b"]})";
        }
        s += "]}";
        return s;
    }();
    return json;
}

// A list reply of `count` records of 12 keys, about 520 bytes each: ids,
// names, class names, a remark, a picture address, times and a small list,
// as the morning-check and attendance lists send them.
std::string listReply(int count)
{
    std::string s = R"({"result":true,"status":0,"totalcount":)" + std::to_string(count)
        + R"(,"message":"","detailinfo":{"page":1,"pageSize":)" + std::to_string(count) + R"(},"items":[)";
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(100000 + i);
        if (i)
            s += ",";
        s += R"({"id":)" + n + R"(,"studentId":"stu-2026-)" + n + R"(","name":"学生)" + n
            + R"(","className":"大班（)" + std::to_string(i % 12) + R"(）班 向日葵","status":)" + std::to_string(i % 3)
            + R"(,"score":)" + std::to_string(60 + (i % 40) * 1.25) + R"(,"checked":)" + (i % 2 ? "true" : "false")
            + R"(,"remark":"晨检正常，体温36.5℃，精神状态良好，已按时用早餐；家长留言：今天下午由奶奶接送，请老师留意孩子午睡情况",)"
            + R"("headImg":"https://img.quillmere.example/head/2026/12/)" + n + R"(_200x200.jpg?v=20261214",)"
            + R"("createTime":"2026-12-14 08:00:)" + std::to_string(10 + i % 50) + R"(","parentPhone":"138)" + n
            + R"(00","tags":["午睡","过敏：花生","校车)" + std::to_string(i % 7) + R"(号线"]})";
    }
    s += "]}";
    return s;
}

// A list reply of one-key rows filling about `bytes`.
std::string oneKeyReply(std::size_t bytes)
{
    std::string s = R"({"result":true,"items":[)";
    for (int i = 0; s.size() < bytes; ++i) {
        if (i)
            s += ",";
        s += R"({"id":)" + std::to_string(1000000 + i) + "}";
    }
    s += "]}";
    return s;
}

struct Reply {
    std::string name;
    std::string json;
};

std::vector<Reply>& replies()
{
    static std::vector<Reply> all = [] {
        std::vector<Reply> r;
        r.push_back({ "envelope 400", envelope() });
        r.push_back({ "list 2000", listReply(2000) });
        r.push_back({ "list 20000", listReply(20000) });
        r.push_back({ "one-key 1MB", oneKeyReply(1u << 20) });
        r.push_back({ "one-key 10MB", oneKeyReply(10u << 20) });
        return r;
    }();
    return all;
}

// --- Benchmarks ----------------------------------------------------------------

void BareSimdjsonDom(benchmark::State& state, const std::string* json)
{
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        auto error = parser.parse(json->data(), json->size()).get(root);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json->size()));
}

// The reply read into records and released, as a request does with it.
void DataResultFromJson(benchmark::State& state, const std::string* json)
{
    for (auto _ : state) {
        auto result = DataResult::fromJSONString(*json);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json->size()));
}

void DataItemFromJson(benchmark::State& state)
{
    const std::string& json = envelope();
    for (auto _ : state) {
        auto item = DataItem::fromJSONString(json);
        benchmark::DoNotOptimize(item);
    }
}

void ToUriString50Keys(benchmark::State& state)
{
    auto item = DataItem::create();
    for (int i = 0; i < 50; ++i) {
        if (i % 3 == 0)
            item->setInt(i * 1000, "key" + std::to_string(i));
        else
            item->setString("value " + std::to_string(i) + " &中文=", "key" + std::to_string(i));
    }
    for (auto _ : state) {
        auto text = item->toUriString();
        benchmark::DoNotOptimize(text);
    }
}

// Live bytes held by a reply's records once read, and the most held while
// reading, both beyond what was live before (after one read to warm the
// reader's kept buffers). Idle pooled text blocks count as free: those the
// reply took from the pool count as its records'.
struct Memory {
    long long records = 0;
    long long peak = 0;
    std::size_t rows = 0;
};

Memory measure(const std::string& json)
{
    DataResult::fromJSONString(json);
    Memory m;
    long long live = liveBytes.load();
    long long idle = static_cast<long long>(DataText::idleBlockBytes());
    long long before = live - idle;
    peakBytes.store(live);
    auto result = DataResult::fromJSONString(json);
    m.records = liveBytes.load() - static_cast<long long>(DataText::idleBlockBytes()) - before;
    m.peak = peakBytes.load() - before;
    m.rows = result->getItemsCount();
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    std::string root = "/tmp/quillmere-bench";
    os::Environment env({ os::Paths::underRoot(root, ""), nullptr });
    benchmark::Initialize(&argc, argv);
    std::vector<Memory> memory;
    for (auto& reply : replies())
        memory.push_back(measure(reply.json));
    counting = false;
    for (auto& reply : replies()) {
        benchmark::RegisterBenchmark(("BareSimdjsonDom/" + reply.name).c_str(), BareSimdjsonDom, &reply.json)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("DataResultFromJson/" + reply.name).c_str(), DataResultFromJson, &reply.json)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark("DataItemFromJson", DataItemFromJson)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ToUriString50Keys", ToUriString50Keys)->Unit(benchmark::kMicrosecond);

    struct Medians : RatioReporter {
        void ReportRuns(const std::vector<Run>& runs) override
        {
            for (const auto& run : runs)
                if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                    median[run.run_name.function_name] = run.GetAdjustedCPUTime() * 1000.0; // ns
            RatioReporter::ReportRuns(runs);
        }
        std::map<std::string, double> median;
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nreply into records / bare simdjson DOM (median CPU time; goal <= 1.5x)\n");
    for (auto& reply : replies()) {
        auto& m = reporter.median;
        auto bare = m.find("BareSimdjsonDom/" + reply.name);
        auto ours = m.find("DataResultFromJson/" + reply.name);
        if (bare == m.end() || ours == m.end())
            continue;
        std::printf("  %-14s %9zu bytes  bare %9.1f us  records %9.1f us  %.2fx\n", reply.name.c_str(),
            reply.json.size(), bare->second / 1000, ours->second / 1000, ours->second / bare->second);
    }
    std::printf("\nlive memory of a reply's records / its text (goal <= 2x lists, <= 8x one-key rows)\n");
    for (std::size_t i = 0; i < replies().size(); ++i) {
        const auto& reply = replies()[i];
        const Memory& m = memory[i];
        double text = double(reply.json.size());
        std::printf("  %-14s %7zu rows  records %10lld bytes  %.2fx   more held while reading %.2fx\n", reply.name.c_str(),
            m.rows, m.records, double(m.records) / text, double(m.peak) / text);
    }
    auto& n = reporter.cpuNanos;
    if (n.count("ToUriString50Keys"))
        std::printf("\ntoUriString of 50 keys: %.2f us (goal < 20 us)\n", n["ToUriString50Keys"] / 1000.0);
    return 0;
}
