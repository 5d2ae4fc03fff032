// Reading a reply into records against a bare simdjson DOM parse of the same
// bytes, and the form rendering of a request record. Prints the ratios.
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include "platform/os/Environment.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// A list reply of 400 records, about 100 KB.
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

void BareSimdjsonDom(benchmark::State& state)
{
    const std::string& json = envelope();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        auto error = parser.parse(json.data(), json.size()).get(root);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

void DataResultFromJson(benchmark::State& state)
{
    const std::string& json = envelope();
    for (auto _ : state) {
        auto result = DataResult::fromJSONString(json);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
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

BENCHMARK(BareSimdjsonDom)->Unit(benchmark::kMicrosecond);
BENCHMARK(DataResultFromJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(DataItemFromJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(ToUriString50Keys)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    std::string root = "/tmp/quillmere-bench";
    os::Environment env({ os::Paths::underRoot(root, ""), nullptr });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto& n = reporter.cpuNanos; // on a busy machine CPU time is steadier than wall time
    std::printf("\nreply size: %zu bytes\n", envelope().size());
    if (n.count("BareSimdjsonDom") && n.count("DataResultFromJson"))
        std::printf("DataResult from JSON / bare simdjson DOM: %.2fx (goal <= 2x)\n",
            n["DataResultFromJson"] / n["BareSimdjsonDom"]);
    if (n.count("ToUriString50Keys"))
        std::printf("toUriString of 50 keys: %.2f us (goal < 20 us)\n", n["ToUriString50Keys"] / 1000.0);
    return 0;
}
