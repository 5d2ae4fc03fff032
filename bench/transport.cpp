// The transport against its bare parts: opening a 100 KB reply container
// (XXTEA, gunzip, JSON into a record) against the sum of the bare steps, and
// 1,000 small GET and POST requests to a loopback server through
// DataSilentLoader against the same requests through bare libcurl with
// keep-alive. Prints the ratios; the request ratios are medians of several
// rounds, each running the bare requests and ours back to back.
#include "kit/constant/AppSettings.h"
#include "kit/data/encrypt/CQCompress.h"
#include "kit/data/encrypt/CQEncrypt.h"
#include "kit/data/encrypt/xxtea.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/data/parser/DataJson.h"
#include "kit/net/DataSilentLoader.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#include "support/LoopbackServer.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRequests = 1000;
constexpr int kRounds = 5;
const char* const kPostBody = "name=%E5%A5%BD&id=4&pageno=1&pagesize=20";
const char* const kReply = R"({"result":true,"message":"","detailinfo":{"id":7}})";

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

testing_support::LoopbackServer& server()
{
    static testing_support::LoopbackServer* s = [] {
        auto* made = new testing_support::LoopbackServer(true);
        made->reply("/1/bench/op.do", kReply);
        made->countOnly().start();
        return made;
    }();
    return *s;
}

void loaderRequests(benchmark::State& state, bool post)
{
    auto& loop = os::Environment::current().runLoop();
    AppSettings::current().apiBase = server().base();
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < kRequests; ++i) {
            bool finished = false;
            DataSilentLoader::postURL("bench/op", post ? std::optional<std::string>(kPostBody) : std::nullopt,
                [&](const auto&, const DataResultPtr& r) {
                    finished = true;
                    done += r->hasError() ? 0 : 1;
                });
            loop.runUntil([&] { return finished; }, 10);
        }
        if (done != kRequests)
            state.SkipWithError("a request failed");
    }
}
void LoaderRequests(benchmark::State& state)
{
    loaderRequests(state, false);
}
void LoaderPostRequests(benchmark::State& state)
{
    loaderRequests(state, true);
}

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void bareCurlRequests(benchmark::State& state, bool post)
{
    // The same address the loader builds, with the same kind of handle reuse.
    std::string url = server().url("/1/bench/op.do?productname=app&partner=p&uuid=u&version=100");
    CURL* easy = curl_easy_init();
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < kRequests; ++i) {
            std::string body;
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_USERAGENT, "app-iphone-client");
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 50000L);
            if (post)
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kPostBody);
            if (curl_easy_perform(easy) == CURLE_OK && body == kReply)
                ++done;
        }
        if (done != kRequests)
            state.SkipWithError("a request failed");
    }
    curl_easy_cleanup(easy);
}
void BareCurlRequests(benchmark::State& state)
{
    bareCurlRequests(state, false);
}
void BareCurlPostRequests(benchmark::State& state)
{
    bareCurlRequests(state, true);
}

// The same 1,000 requests issued at once, as a page full of sections does:
// through the loaders, and through a bare libcurl multi handle with the
// transport's connection limit.
void LoaderBurst(benchmark::State& state)
{
    auto& loop = os::Environment::current().runLoop();
    AppSettings::current().apiBase = server().base();
    for (auto _ : state) {
        int done = 0, ok = 0;
        for (int i = 0; i < kRequests; ++i)
            DataSilentLoader::getURL("bench/op", [&](const auto&, const DataResultPtr& r) {
                ++done;
                ok += r->hasError() ? 0 : 1;
            });
        loop.runUntil([&] { return done == kRequests; }, 30);
        if (ok != kRequests)
            state.SkipWithError("a request failed");
    }
}

void BareCurlBurst(benchmark::State& state)
{
    std::string url = server().url("/1/bench/op.do?productname=app&partner=p&uuid=u&version=100");
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 8L);
    for (auto _ : state) {
        std::vector<std::string> bodies(kRequests);
        std::vector<CURL*> handles;
        for (int i = 0; i < kRequests; ++i) {
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_USERAGENT, "app-iphone-client");
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bodies[i]);
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 50000L);
            curl_multi_add_handle(multi, easy);
            handles.push_back(easy);
        }
        int running = 1;
        while (running) {
            curl_multi_perform(multi, &running);
            if (running)
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        int ok = 0;
        for (int i = 0; i < kRequests; ++i) {
            ok += bodies[i] == kReply ? 1 : 0;
            curl_multi_remove_handle(multi, handles[i]);
            curl_easy_cleanup(handles[i]);
        }
        if (ok != kRequests)
            state.SkipWithError("a request failed");
    }
    curl_multi_cleanup(multi);
}

BENCHMARK(OpenContainer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareXxtea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareInflate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareParseIntoRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareCurlRequests)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(LoaderRequests)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BareCurlPostRequests)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(LoaderPostRequests)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BareCurlBurst)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LoaderBurst)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the wall time per iteration of each run, printing nothing.
class QuietCollector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                nanos[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] = run.GetAdjustedRealTime() * 1e6;
    }
    std::map<std::string, double> nanos;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Rounds of the bare requests and ours back to back, so both see the same
// load on a shared machine; prints the median times and the median ratio.
void requestRounds(const char* what, const std::string& bare, const std::string& ours)
{
    std::vector<double> bareMs, oursMs, ratios;
    for (int round = 0; round < kRounds; ++round) {
        QuietCollector collector;
        benchmark::RunSpecifiedBenchmarks(&collector, "^" + bare + "(/|$)");
        benchmark::RunSpecifiedBenchmarks(&collector, "^" + ours + "(/|$)");
        if (!collector.nanos.count(bare) || !collector.nanos.count(ours))
            continue;
        bareMs.push_back(collector.nanos[bare] / 1e6);
        oursMs.push_back(collector.nanos[ours] / 1e6);
        ratios.push_back(oursMs.back() / bareMs.back());
    }
    if (ratios.empty())
        return;
    std::printf("%d %s requests one after another, median of %zu rounds: bare libcurl %.1f ms, DataSilentLoader "
                "%.1f ms, ratio %.2fx (rounds %.2fx..%.2fx; goal <= 1.2x)\n",
        kRequests, what, ratios.size(), median(bareMs), median(oursMs), median(ratios),
        *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
}

} // namespace

int main(int argc, char** argv)
{
    std::string root = "/tmp/quillmere-bench-transport";
    os::Environment env({ os::Paths::underRoot(root, ""), nullptr });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The container is opened on one thread: CPU time. Requests wait on other
    // threads: wall time.
    auto& c = reporter.cpuNanos;
    auto& n = reporter.nanos;
    std::printf("\ncontainer: %zu bytes of JSON, %zu bytes sealed\n", json().size(), container().size());
    if (c.count("OpenContainer") && c.count("BareXxtea") && c.count("BareInflate") && c.count("BareParseIntoRecord"))
        std::printf("open container / (bare XXTEA + inflate + parse): %.2fx (goal <= 1.2x)\n",
            c["OpenContainer"] / (c["BareXxtea"] + c["BareInflate"] + c["BareParseIntoRecord"]));
    if (n.count("LoaderRequests") && n.count("BareCurlRequests"))
        requestRounds("GET", "BareCurlRequests", "LoaderRequests");
    if (n.count("LoaderPostRequests") && n.count("BareCurlPostRequests"))
        requestRounds("POST", "BareCurlPostRequests", "LoaderPostRequests");
    if (n.count("LoaderBurst") && n.count("BareCurlBurst"))
        std::printf("%d requests at once, DataSilentLoader / bare libcurl: %.2fx (goal <= 1.3x)\n", kRequests,
            n["LoaderBurst"] / n["BareCurlBurst"]);
    return 0;
}
