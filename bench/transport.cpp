// The transport against its bare parts: opening a 100 KB reply container
// (XXTEA, gunzip, JSON into a record) against the sum of the bare steps, and
// 1,000 small GET and POST requests to a loopback server through
// DataSilentLoader against the same requests through bare libcurl with
// keep-alive, and 1,000 issued at once. The requests run in rounds, the bare
// side and ours in turn on one core; the ratios are medians of the rounds'.
#include "kit/constant/AppSettings.h"
#include "kit/data/encrypt/CQCompress.h"
#include "kit/data/encrypt/CQEncrypt.h"
#include "kit/data/encrypt/xxtea.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/data/parser/DataJson.h"
#include "platform/os/Environment.h"

#include "RatioReporter.h"
#include "RequestSides.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace bench::requests;

std::string replyJson()
{
    std::string json = R"({"result":true,"message":"","totalcount":400,"items":[)";
    for (int i = 0; json.size() < 100 * 1024; ++i) {
        if (i)
            json += ',';
        json += R"({"id":)" + std::to_string(i) + R"(,"name":"child )" + std::to_string(i)
            + R"(","classId":"c-12","avatar":"http://img.example/)" + std::to_string(i * 31) + R"(.jpg","score":)"
            + std::to_string(i % 97) + R"(.5,"checked":false})";
    }
    return json + "]}";
}

const std::string& json()
{
    static const std::string text = replyJson();
    return text;
}
const std::string& container()
{
    static const std::string box = *CQEncrypt::encrypt(json(), true);
    return box;
}

void OpenContainer(benchmark::State& state)
{
    for (auto _ : state) {
        auto item = CQEncrypt::decryptToDataItem(container());
        benchmark::DoNotOptimize(item);
    }
}

void BareXxtea(benchmark::State& state)
{
    std::string key = CQEncrypt::getCQPass();
    std::string_view payload = std::string_view(container()).substr(12);
    for (auto _ : state)
        benchmark::DoNotOptimize(xxtea_decrypt_bytes(payload, key));
}

void BareInflate(benchmark::State& state)
{
    std::string zipped = *xxtea_decrypt_bytes(std::string_view(container()).substr(12), CQEncrypt::getCQPass());
    std::string out(json().size(), '\0');
    for (auto _ : state) {
        z_stream zs {};
        inflateInit2(&zs, 47);
        zs.next_in = reinterpret_cast<Bytef*>(zipped.data());
        zs.avail_in = static_cast<uInt>(zipped.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        inflate(&zs, Z_FINISH);
        inflateEnd(&zs);
        benchmark::DoNotOptimize(out.data());
    }
}

void BareParseIntoRecord(benchmark::State& state)
{
    for (auto _ : state) {
        DataItem item;
        benchmark::DoNotOptimize(DataJson::parseObjectInto(json(), item));
    }
}

BENCHMARK(OpenContainer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareXxtea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareInflate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareParseIntoRecord)->Unit(benchmark::kMicrosecond);

double cpuSeconds()
{
    rusage use {};
    ::getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec)
        + static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

struct Sample {
    double wall = 0, cpu = 0; // seconds
    bool ok = false;
};

template <typename Work> Sample timed(Work&& work)
{
    double cpu = cpuSeconds();
    auto start = std::chrono::steady_clock::now();
    bool ok = work() == kRequests;
    return { std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), cpuSeconds() - cpu, ok };
}

// Rounds of the bare side and ours in turn (which goes first alternates), on
// the same core, so both see the same load; prints per request the median
// wall and CPU time of each side and the median of the per-round ratios with
// their spread. The verdict is read off the wall ratio: the user waits for
// the reply, and time the loader spends waiting (a wake-up, a turn of the
// loop) costs wall time without costing CPU time.
void rounds(const char* what, int goalPercent, int count, int (*bare)(), int (*ours)())
{
    std::vector<double> bareWall, oursWall, bareCpu, oursCpu, wallRatio, cpuRatio;
    std::string loadBefore = load();
    for (int round = 0; round < count; ++round) {
        Sample b, o;
        if (round % 2) {
            o = timed(ours);
            b = timed(bare);
        } else {
            b = timed(bare);
            o = timed(ours);
        }
        if (!b.ok || !o.ok) {
            std::printf("%s: a request failed in round %d\n", what, round);
            continue;
        }
        bareWall.push_back(b.wall);
        oursWall.push_back(o.wall);
        bareCpu.push_back(b.cpu);
        oursCpu.push_back(o.cpu);
        wallRatio.push_back(o.wall / b.wall);
        cpuRatio.push_back(o.cpu / b.cpu);
    }
    if (cpuRatio.empty())
        return;
    auto spread = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        char text[96];
        std::snprintf(text, sizeof text, "%.2f..%.2fx, middle half %.2f..%.2fx", v.front(), v.back(), v[v.size() / 4],
            v[(v.size() * 3) / 4]);
        return std::string(text);
    };
    double perRequest = 1e6 / kRequests;
    double cpu = median(cpuRatio);
    double wall = median(wallRatio);
    // The heading names the goal, so bench/all.sh takes the rows under it.
    std::printf("%d %s, %zu rounds in turn (goal <= %d.%02dx wall), load %s before, %s after:\n", kRequests, what,
        cpuRatio.size(), goalPercent / 100, goalPercent % 100, loadBefore.c_str(), load().c_str());
    std::printf("  CPU per request: bare libcurl %.1f us, DataSilentLoader %.1f us; ratio median %.2fx (%s)\n",
        median(bareCpu) * perRequest, median(oursCpu) * perRequest, cpu, spread(cpuRatio).c_str());
    std::printf("  wall per request: bare libcurl %.1f us, DataSilentLoader %.1f us; ratio median %.2fx (%s)\n",
        median(bareWall) * perRequest, median(oursWall) * perRequest, median(wallRatio), spread(wallRatio).c_str());
    // A round that waited (a stall on the server) shows here, whatever the
    // medians say.
    std::printf("  slowest round: bare libcurl %.1f ms, DataSilentLoader %.1f ms\n",
        *std::max_element(bareWall.begin(), bareWall.end()) * 1e3,
        *std::max_element(oursWall.begin(), oursWall.end()) * 1e3);
    std::printf("  verdict on wall time: %.2fx, goal <= %d.%02dx: %s\n", wall, goalPercent / 100, goalPercent % 100,
        wall * 100 <= goalPercent ? "OK" : "SLOW");
}

} // namespace

int main(int argc, char** argv)
{
    // TRANSPORT_ROUNDS: rounds of each pair (0 leaves the requests out).
    const char* roundsText = std::getenv("TRANSPORT_ROUNDS");
    int roundCount = roundsText ? std::atoi(roundsText) : 15;
    // The server forks before any thread of this process starts.
    auto [server, clientCore, serverCore] = startServer();
    std::string root = "/tmp/quillmere-bench-transport";
    os::Environment env({ os::Paths::underRoot(root, ""), nullptr });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The container is opened on one thread: CPU time.
    auto& c = reporter.cpuNanos;
    std::printf("\ncontainer: %zu bytes of JSON, %zu bytes sealed\n", json().size(), container().size());
    if (c.count("OpenContainer") && c.count("BareXxtea") && c.count("BareInflate") && c.count("BareParseIntoRecord"))
        std::printf("open container / (bare XXTEA + inflate + parse): %.2fx (goal <= 1.2x)\n",
            c["OpenContainer"] / (c["BareXxtea"] + c["BareInflate"] + c["BareParseIntoRecord"]));
    if (roundCount > 0 && server) {
        AppSettings::current().apiBase = server->base();
        std::printf("client on core %d, server process on core %d\n", clientCore, serverCore);
        // One round of each first, uncounted: connections, handles and caches.
        bareEasy(false);
        loaderOneAfterAnother(false);
        // The sides are bench/requests.cpp's, so the two benchmarks time
        // the same work.
        rounds(
            "GET requests one after another", 110, roundCount, [] { return bareEasy(false); },
            [] { return loaderOneAfterAnother(false); });
        rounds(
            "POST requests one after another", 110, roundCount, [] { return bareEasy(true); },
            [] { return loaderOneAfterAnother(true); });
        rounds("requests at once", 120, roundCount, bareMultiAtOnce, loaderAtOnce);
    }
    return 0;
}
