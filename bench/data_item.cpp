// Reading a reply into records and reading every row of it once, against
// simdjson doing the same over the same bytes, and the form rendering of a
// request record. Prints the ratios (CPU time, the two sides of a ratio
// taking turns round after round, each ratio the median of the rounds'
// own) and the times (medians of the rounds) and the live memory of the
// records against the text of the reply, counted by the allocator of this
// binary and with the pages of the large blocks documents map for
// themselves.
//
// The bare sides are simdjson as its own guide uses it at its best: one
// parser kept warm for every reply (its buffers grown to the largest before
// anything is timed, as the records' reader is), and the text already in a
// padded buffer, so neither allocates nor copies while timed. The headline
// is the reply read with every row read once: a parse whose rows are never
// looked at is not what a page does.
#include "kit/data/model/DataBlock.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/data/parser/DataJson.h"

#include "platform/os/Environment.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

// --- Counting allocator --------------------------------------------------------
// Every allocation of this binary is counted at the size malloc gives it, so
// the live bytes of a reply's records are what the process really holds:
// operator new and the malloc family alike (a small document's blocks are
// malloc'd), both served by glibc's own allocator underneath. A large
// document's blocks are mappings of their own, counted apart by the pages
// it holds (see heldNow).

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {

std::atomic<long long> liveBytes { 0 };
std::atomic<long long> peakBytes { 0 };
// On while memory is measured, before the timed runs; off for them, so the
// counting costs neither side of a ratio anything.
std::atomic<bool> counting { true };

void add(void* p)
{
    if (!p || !counting.load(std::memory_order_relaxed))
        return;
    auto size = static_cast<long long>(malloc_usable_size(p));
    long long now = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    long long peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) { }
}

void take(void* p)
{
    if (p && counting.load(std::memory_order_relaxed))
        liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}

void* counted(std::size_t size)
{
    void* p = __libc_malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    add(p);
    return p;
}

void* countedAligned(std::size_t size, std::size_t alignment)
{
    void* p = __libc_memalign(alignment < sizeof(void*) ? sizeof(void*) : alignment, size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    add(p);
    return p;
}

void uncounted(void* p)
{
    take(p);
    __libc_free(p);
}

} // namespace

extern "C" {

[[gnu::visibility("default")]] void* malloc(std::size_t size)
{
    void* p = __libc_malloc(size);
    add(p);
    return p;
}
[[gnu::visibility("default")]] void* calloc(std::size_t count, std::size_t size)
{
    void* p = __libc_calloc(count, size);
    add(p);
    return p;
}
[[gnu::visibility("default")]] void* realloc(void* p, std::size_t size)
{
    // The old block is let go only once the new one is had: a failed
    // realloc leaves it as it was.
    long long before
        = p && counting.load(std::memory_order_relaxed) ? static_cast<long long>(malloc_usable_size(p)) : 0;
    void* q = __libc_realloc(p, size);
    if (q || size == 0) {
        liveBytes.fetch_sub(before, std::memory_order_relaxed);
        add(q);
    }
    return q;
}
[[gnu::visibility("default")]] void free(void* p)
{
    uncounted(p);
}
[[gnu::visibility("default")]] void* memalign(std::size_t alignment, std::size_t size)
{
    void* p = __libc_memalign(alignment, size);
    add(p);
    return p;
}
[[gnu::visibility("default")]] void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return memalign(alignment, size);
}
[[gnu::visibility("default")]] int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    if (alignment % sizeof(void*) || (alignment & (alignment - 1)))
        return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    add(p);
    *out = p;
    return 0;
}

} // extern "C"

void* operator new(std::size_t size)
{
    return counted(size);
}
void* operator new[](std::size_t size)
{
    return counted(size);
}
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
void* operator new(std::size_t size, std::align_val_t a)
{
    return countedAligned(size, std::size_t(a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return countedAligned(size, std::size_t(a));
}
void operator delete(void* p) noexcept
{
    uncounted(p);
}
void operator delete[](void* p) noexcept
{
    uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    uncounted(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    uncounted(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    uncounted(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    uncounted(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    uncounted(p);
}

namespace {

// The walks and the loops that time them start on a cache line of their
// own, so where other code happens to put them (any change to the kit moves
// them) does not speed one side up or slow it down.
#define QM_BENCH_ALIGNED __attribute__((aligned(64)))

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
        s += R"({"id":)" + n + R"(,"studentId":"stu-2026-)" + n + R"(","name":"学生)" + n + R"(","className":"大班（)"
            + std::to_string(i % 12) + R"(）班 向日葵","status":)" + std::to_string(i % 3) + R"(,"score":)"
            + std::to_string(60 + (i % 40) * 1.25) + R"(,"checked":)" + (i % 2 ? "true" : "false")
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

// How a page reads a key of each row: as a text, a number, a flag or a
// list of texts.
enum class ReadAs { Text, Integer, Double, Flag, Texts };
struct RowKey {
    const char* name;
    ReadAs as;
};

const std::vector<RowKey> envelopeKeys
    = { { "id", ReadAs::Integer }, { "name", ReadAs::Text }, { "classId", ReadAs::Text }, { "status", ReadAs::Integer },
          { "score", ReadAs::Double }, { "checked", ReadAs::Flag }, { "remark", ReadAs::Text },
          { "headImg", ReadAs::Text }, { "createTime", ReadAs::Text }, { "tags", ReadAs::Texts } };
const std::vector<RowKey> listKeys = { { "id", ReadAs::Integer }, { "studentId", ReadAs::Text },
    { "name", ReadAs::Text }, { "className", ReadAs::Text }, { "status", ReadAs::Integer }, { "score", ReadAs::Double },
    { "checked", ReadAs::Flag }, { "remark", ReadAs::Text }, { "headImg", ReadAs::Text },
    { "createTime", ReadAs::Text }, { "parentPhone", ReadAs::Text }, { "tags", ReadAs::Texts } };
const std::vector<RowKey> oneKeys = { { "id", ReadAs::Integer } };

struct Reply {
    std::string name;
    std::string json;
    const std::vector<RowKey>* keys;
    // The same text in simdjson's padded buffer, for the bare sides.
    simdjson::padded_string padded;
};

std::vector<Reply>& replies()
{
    static std::vector<Reply> all = [] {
        std::vector<Reply> r;
        auto add = [&r](const char* name, std::string json, const std::vector<RowKey>& keys) {
            r.emplace_back();
            r.back().name = name;
            // As the connection hands a reply over: with the room past its
            // text that it keeps for the reader.
            r.back().json.reserve(json.size() + DataJson::kReadPadding);
            r.back().json = json;
            r.back().keys = &keys;
            r.back().padded = simdjson::padded_string(r.back().json);
        };
        r.reserve(5);
        add("envelope 400", envelope(), envelopeKeys);
        add("list 2000", listReply(2000), listKeys);
        add("list 20000", listReply(20000), listKeys);
        add("one-key 1MB", oneKeyReply(1u << 20), oneKeys);
        add("one-key 10MB", oneKeyReply(10u << 20), oneKeys);
        return r;
    }();
    return all;
}

// The detail record and every row of the reply read once, each key of a row
// as its page reads it (texts copied out, as getString gives them); answers
// a sum so nothing is skipped.
QM_BENCH_ALIGNED std::size_t readRows(const DataResult& result, const std::vector<RowKey>& keys)
{
    std::size_t sum = result.detailinfo()->size();
    std::size_t count = result.getItemsCount();
    for (std::size_t i = 0; i < count; ++i) {
        DataItemPtr row = result.getItem(i);
        if (!row)
            continue;
        for (const auto& key : keys) {
            switch (key.as) {
            case ReadAs::Text:
                sum += row->getString(key.name).size();
                break;
            case ReadAs::Integer:
                sum += static_cast<std::size_t>(row->getLong(key.name));
                break;
            case ReadAs::Double:
                sum += static_cast<std::size_t>(row->getDouble(key.name));
                break;
            case ReadAs::Flag:
                sum += row->getBool(key.name);
                break;
            case ReadAs::Texts:
                if (auto list = row->getDataItemArray(key.name))
                    for (std::size_t j = 0; j < list->size(); ++j)
                        sum += list->getString(j).size();
                break;
            }
        }
    }
    return sum;
}

// The same walk over simdjson's DOM.
QM_BENCH_ALIGNED std::size_t readRows(simdjson::dom::element root, const std::vector<RowKey>& keys)
{
    std::size_t sum = 0;
    simdjson::dom::object detail;
    if (!root["detailinfo"].get(detail))
        sum += detail.size();
    simdjson::dom::array items;
    if (root["items"].get(items))
        return 0;
    for (simdjson::dom::element element : items) {
        simdjson::dom::object row;
        if (element.get(row))
            continue;
        for (const auto& key : keys) {
            simdjson::dom::element value;
            if (row[key.name].get(value))
                continue;
            switch (key.as) {
            case ReadAs::Text: {
                std::string_view text;
                if (!value.get(text))
                    sum += std::string(text).size();
                break;
            }
            case ReadAs::Integer: {
                std::int64_t number;
                if (!value.get(number))
                    sum += static_cast<std::size_t>(number);
                break;
            }
            case ReadAs::Double: {
                double number;
                if (!value.get(number))
                    sum += static_cast<std::size_t>(number);
                break;
            }
            case ReadAs::Flag: {
                bool flag;
                if (!value.get(flag))
                    sum += flag;
                break;
            }
            case ReadAs::Texts: {
                simdjson::dom::array texts;
                if (value.get(texts))
                    break;
                for (simdjson::dom::element text : texts) {
                    std::string_view view;
                    if (!text.get(view))
                        sum += std::string(view).size();
                }
                break;
            }
            }
        }
    }
    return sum;
}

// The same walk with simdjson's on-demand reader, which parses as it goes.
QM_BENCH_ALIGNED std::size_t readRows(simdjson::ondemand::document& document, const std::vector<RowKey>& keys)
{
    std::size_t sum = 0;
    simdjson::ondemand::object top;
    if (document.get_object().get(top))
        return 0;
    simdjson::ondemand::object detail;
    if (!top["detailinfo"].get_object().get(detail)) {
        std::size_t fields = 0;
        if (!detail.count_fields().get(fields))
            sum += fields;
    }
    simdjson::ondemand::array items;
    if (top["items"].get_array().get(items))
        return sum;
    for (auto element : items) {
        simdjson::ondemand::object row;
        if (element.get_object().get(row))
            continue;
        for (const auto& key : keys) {
            simdjson::ondemand::value value;
            if (row[key.name].get(value))
                continue;
            switch (key.as) {
            case ReadAs::Text: {
                std::string_view text;
                if (!value.get_string().get(text))
                    sum += std::string(text).size();
                break;
            }
            case ReadAs::Integer: {
                std::int64_t number;
                if (!value.get_int64().get(number))
                    sum += static_cast<std::size_t>(number);
                break;
            }
            case ReadAs::Double: {
                double number;
                if (!value.get_double().get(number))
                    sum += static_cast<std::size_t>(number);
                break;
            }
            case ReadAs::Flag: {
                bool flag;
                if (!value.get_bool().get(flag))
                    sum += flag;
                break;
            }
            case ReadAs::Texts: {
                simdjson::ondemand::array texts;
                if (value.get_array().get(texts))
                    break;
                for (auto text : texts) {
                    std::string_view view;
                    if (!text.get_string().get(view))
                        sum += std::string(view).size();
                }
                break;
            }
            }
        }
    }
    return sum;
}

// --- Benchmarks ----------------------------------------------------------------

// One parser of each kind for every bare run, grown to the largest reply
// before anything is timed (see warmBareParsers).
simdjson::dom::parser& domParser()
{
    static simdjson::dom::parser parser;
    return parser;
}

simdjson::ondemand::parser& onDemandParser()
{
    static simdjson::ondemand::parser parser;
    return parser;
}

void warmBareParsers()
{
    for (auto& reply : replies()) {
        simdjson::dom::element root;
        if (domParser().parse(reply.padded).get(root))
            std::fprintf(stderr, "bare DOM parse of %s failed\n", reply.name.c_str());
        simdjson::ondemand::document document;
        if (!onDemandParser().iterate(reply.padded).get(document))
            benchmark::DoNotOptimize(readRows(document, *reply.keys));
    }
}

QM_BENCH_ALIGNED void BareSimdjsonDom(benchmark::State& state, const Reply* reply)
{
    auto& parser = domParser();
    for (auto _ : state) {
        simdjson::dom::element root;
        auto error = parser.parse(reply->padded).get(root);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply->json.size()));
}

// The reply parsed and every row read once.
QM_BENCH_ALIGNED void BareSimdjsonDomRead(benchmark::State& state, const Reply* reply)
{
    auto& parser = domParser();
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(reply->padded).get(root))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(readRows(root, *reply->keys));
    }
}

// The reply read once by the on-demand reader, every row as above.
QM_BENCH_ALIGNED void BareSimdjsonOnDemandRead(benchmark::State& state, const Reply* reply)
{
    auto& parser = onDemandParser();
    for (auto _ : state) {
        simdjson::ondemand::document document;
        if (parser.iterate(reply->padded).get(document))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(readRows(document, *reply->keys));
    }
}

// The reply read into records, every row read once, and released.
QM_BENCH_ALIGNED void DataResultFromJsonRead(benchmark::State& state, const Reply* reply)
{
    for (auto _ : state) {
        auto result = DataResult::fromJSONString(reply->json);
        benchmark::DoNotOptimize(readRows(*result, *reply->keys));
    }
}

// Each row's counted handle taken and let go, as getItem hands it out, with
// nothing of the row read: the least any walk through getItem costs (two
// atomic operations a row), beside the DOM walk it is held to.
QM_BENCH_ALIGNED void CountedHandlesAlone(benchmark::State& state, const Reply* reply)
{
    auto result = DataResult::fromJSONString(reply->json);
    std::vector<DataItemPtr> rows;
    for (std::size_t i = 0; i < result->getItemsCount(); ++i)
        rows.push_back(result->getItem(i));
    for (auto _ : state) {
        for (const auto& held : rows) {
            DataItemPtr row = held;
            benchmark::DoNotOptimize(row.get());
        }
    }
}

// The reply read into records and released, as a request does with it.
QM_BENCH_ALIGNED void DataResultFromJson(benchmark::State& state, const std::string* json)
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

// A record of `keys` keys written as JSON text, as a login reply's user
// record is when it is stored.
void ToJsonStringKeys(benchmark::State& state)
{
    auto item = DataItem::create();
    for (std::int64_t i = 0; i < state.range(0); ++i)
        item->setString("value " + std::to_string(i), "key" + std::to_string(i));
    for (auto _ : state) {
        auto text = item->toJSONString();
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Live bytes held by a reply's records once read, and the most held while
// reading, both beyond what was live before (after one read to warm the
// reader's kept buffers). Idle pooled text blocks count as free: those the
// reply took from the pool count as its records'.
struct Memory {
    long long records = 0;
    long long peak = 0;
    // Once every row has been read (see readRows).
    long long read = 0;
    std::size_t rows = 0;
};

// What is live now: the allocator's count, less idle pooled text blocks,
// and the pages documents hold in blocks of their own.
long long heldNow()
{
    return liveBytes.load() - static_cast<long long>(DataText::idleBlockBytes())
        + static_cast<long long>(DataBlock::heldBytes());
}

Memory measure(const Reply& reply)
{
    const std::string& json = reply.json;
    DataResult::fromJSONString(json);
    Memory m;
    long long before = heldNow();
    long long idleBefore = static_cast<long long>(DataText::idleBlockBytes());
    long long mappedBefore = static_cast<long long>(DataBlock::heldBytes());
    long long live = liveBytes.load();
    peakBytes.store(live);
    auto result = DataResult::fromJSONString(json);
    m.records = heldNow() - before;
    // The allocator's peak, and the mapped pages the document holds once
    // read (a mapping is counted from when a document holds it).
    long long mapped = static_cast<long long>(DataBlock::heldBytes()) - mappedBefore;
    m.peak = std::max(m.records, peakBytes.load() - live + idleBefore + mapped);
    m.rows = result->getItemsCount();
    benchmark::DoNotOptimize(readRows(*result, *reply.keys));
    m.read = heldNow() - before;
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
        memory.push_back(measure(reply));
    counting = false;
    // The sides of each ratio take turns, round after round, so a machine
    // that slows down or speeds up part way weighs on both alike; each
    // figure is the median of its rounds.
    constexpr int kRounds = 7;
    for (int round = 0; round < kRounds; ++round) {
        for (auto& reply : replies()) {
            benchmark::RegisterBenchmark(("BareSimdjsonDom/" + reply.name).c_str(), BareSimdjsonDom, &reply)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("DataResultFromJson/" + reply.name).c_str(), DataResultFromJson, &reply.json)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("BareSimdjsonDomRead/" + reply.name).c_str(), BareSimdjsonDomRead, &reply)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(
                ("DataResultFromJsonRead/" + reply.name).c_str(), DataResultFromJsonRead, &reply)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(
                ("BareSimdjsonOnDemandRead/" + reply.name).c_str(), BareSimdjsonOnDemandRead, &reply)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("CountedHandlesAlone/" + reply.name).c_str(), CountedHandlesAlone, &reply)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    warmBareParsers();
    benchmark::RegisterBenchmark("DataItemFromJson", DataItemFromJson)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ToUriString50Keys", ToUriString50Keys)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ToJsonStringKeys", ToJsonStringKeys)
        ->Arg(2000)
        ->Arg(20000)
        ->Arg(100000)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);

    // The median CPU time of each benchmark: of its repetitions, or of its
    // rounds when it is run in turns with others under one name.
    struct Medians : RatioReporter {
        void ReportRuns(const std::vector<Run>& runs) override
        {
            for (const auto& run : runs) {
                std::string name
                    = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
                if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                    median[name] = run.GetAdjustedCPUTime() * 1000.0; // ns
                else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                    rounds[name].push_back(run.GetAdjustedCPUTime() * 1000.0);
            }
            RatioReporter::ReportRuns(runs);
        }
        // The median of the rounds' own ratios of two benchmarks run in
        // turns (each round's pair met the machine at one speed); the ratio
        // of their medians when they were not run in rounds.
        double ratio(const std::string& over, const std::string& under) const
        {
            auto a = rounds.find(over);
            auto b = rounds.find(under);
            if (a == rounds.end() || b == rounds.end() || a->second.size() != b->second.size() || a->second.empty())
                return median.at(over) / median.at(under);
            std::vector<double> ratios;
            for (std::size_t i = 0; i < a->second.size(); ++i)
                ratios.push_back(a->second[i] / b->second[i]);
            return medianOf(std::move(ratios));
        }
        static double medianOf(std::vector<double> values)
        {
            std::sort(values.begin(), values.end());
            std::size_t n = values.size();
            return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
        }
        void settle()
        {
            // The rounds stay in the order they ran, for ratio().
            for (const auto& [name, times] : rounds)
                median[name] = medianOf(times);
        }
        std::map<std::string, double> median;
        std::map<std::string, std::vector<double>> rounds;
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.settle();

    // One-key rows read one value a row: the counted handle getItem hands
    // out for each row (two atomic operations) weighs on them as nowhere
    // else, so their goal is set where one handle a row allows.
    auto goalOf = [](const Reply& reply) { return reply.keys == &oneKeys ? 2.2 : 1.3; };
    std::printf("\nHEADLINE: reply into records with every row read once / warm bare simdjson DOM and the same "
                "walk (CPU time, the median of the rounds' ratios; goal <= 1.3x, one-key rows <= 2.2x); the "
                "on-demand reader's walk beside it, and the rows' counted "
                "handles alone, taken and let go with nothing read\n");
    for (auto& reply : replies()) {
        auto& m = reporter.median;
        auto bare = m.find("BareSimdjsonDomRead/" + reply.name);
        auto ours = m.find("DataResultFromJsonRead/" + reply.name);
        auto onDemand = m.find("BareSimdjsonOnDemandRead/" + reply.name);
        if (bare == m.end() || ours == m.end())
            continue;
        double ratio = reporter.ratio(ours->first, bare->first);
        std::printf("  %-14s %9zu bytes  DOM %9.1f us  records %9.1f us  %.2fx (goal %.1fx %s)", reply.name.c_str(),
            reply.json.size(), bare->second / 1000, ours->second / 1000, ratio, goalOf(reply),
            ratio <= goalOf(reply) ? "ok" : "MISSED");
        if (onDemand != m.end())
            std::printf(
                "   on-demand %9.1f us  %.2fx", onDemand->second / 1000, reporter.ratio(ours->first, onDemand->first));
        if (auto handles = m.find("CountedHandlesAlone/" + reply.name); handles != m.end())
            std::printf("   handles alone %8.1f us  %.2fx DOM", handles->second / 1000,
                reporter.ratio(handles->first, bare->first));
        std::printf("\n");
    }
    std::printf("\nreply into records, rows left unbuilt / warm bare simdjson DOM parse (CPU time, the median of the "
                "rounds' ratios; not what a "
                "page does, kept for comparison)\n");
    for (auto& reply : replies()) {
        auto& m = reporter.median;
        auto bare = m.find("BareSimdjsonDom/" + reply.name);
        auto ours = m.find("DataResultFromJson/" + reply.name);
        if (bare == m.end() || ours == m.end())
            continue;
        std::printf("  %-14s %9zu bytes  bare %9.1f us  records %9.1f us  %.2fx\n", reply.name.c_str(),
            reply.json.size(), bare->second / 1000, ours->second / 1000, reporter.ratio(ours->first, bare->first));
    }
    std::printf("\nlive memory of a reply's records / its text (once every row is read: goal <= 1.6x lists, <= 4x "
                "one-key rows)\n");
    for (std::size_t i = 0; i < replies().size(); ++i) {
        const auto& reply = replies()[i];
        const Memory& m = memory[i];
        double text = double(reply.json.size());
        std::printf("  %-14s %7zu rows  records %10lld bytes  %.2fx   more held while reading %.2fx   "
                    "once every row is read %.2fx\n",
            reply.name.c_str(), m.rows, m.records, double(m.records) / text, double(m.peak) / text,
            double(m.read) / text);
    }
    {
        // Linear writing keeps the time per key about level as the record
        // grows; a walk per key made it grow with the key count (50x from
        // 2,000 to 100,000 keys).
        auto& m = reporter.median;
        auto small = m.find("ToJsonStringKeys/2000");
        if (small != m.end()) {
            std::printf("\ntoJSONString, median CPU time per key (goal: within 5x of 2,000 keys at 100,000)\n");
            for (int keys : { 2000, 20000, 100000 }) {
                auto row = m.find("ToJsonStringKeys/" + std::to_string(keys));
                if (row == m.end())
                    continue;
                std::printf("  %7d keys  %9.2f ms  %6.3f us a key  %5.1fx the time a key of 2,000\n", keys,
                    row->second / 1e6, row->second / 1e3 / keys, (row->second / keys) / (small->second / 2000));
            }
        }
    }
    auto& n = reporter.cpuNanos;
    if (n.count("ToUriString50Keys"))
        std::printf("\ntoUriString of 50 keys: %.2f us (goal < 20 us)\n", n["ToUriString50Keys"] / 1000.0);
    return 0;
}
