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
#include "kit/net/DataHttpUri.h"
#include "kit/net/DataSilentLoader.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#include "EpollServer.h"
#include "RatioReporter.h"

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

constexpr int kRequests = 1000;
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

// The server answers from a process of its own (one thread, one epoll set,
// no limit on kept connections), so this process's time is the client's
// alone. A server with a thread per kept connection made a burst wait up to
// its keep-alive time-out (1 s) for a thread while the other side's idle
// connections held them all.
bench::EpollServer* theServer = nullptr;

// Forks the server's process; it ends when this process does. Before any
// thread of this process starts.
bool startServerProcess(int serverCore)
{
    theServer = new bench::EpollServer(kReply);
    return theServer->start(serverCore);
}

// Both sides end with every reply checked; a side whose count falls short
// fails the run.
int loaderOneAfterAnother(bool post)
{
    auto& loop = os::Environment::current().runLoop();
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
    return done;
}

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The very address the loader builds (its common query carries this run's
// partner and device ids), so both sides send the same bytes.
const std::string& bareUrl()
{
    static const std::string url = DataHttpUri::buildAppFullURL("bench/op", AppSettings::current().apiUsesHttps());
    return url;
}

int bareOneAfterAnother(bool post)
{
    const std::string& url = bareUrl();
    static CURL* easy = curl_easy_init();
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
        else
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        if (curl_easy_perform(easy) == CURLE_OK && body == kReply)
            ++done;
    }
    return done;
}

// The same 1,000 requests issued at once, as a page full of sections does:
// through the loaders, and through a bare libcurl multi handle with the
// transport's connection limit.
int loaderBurst()
{
    auto& loop = os::Environment::current().runLoop();
    int done = 0, ok = 0;
    for (int i = 0; i < kRequests; ++i)
        DataSilentLoader::getURL("bench/op", [&](const auto&, const DataResultPtr& r) {
            ++done;
            ok += r->hasError() ? 0 : 1;
        });
    loop.runUntil([&] { return done == kRequests; }, 30);
    return ok;
}

// On handles kept from round to round, as the loader keeps its own.
int bareBurst()
{
    const std::string& url = bareUrl();
    static CURLM* multi = [] {
        CURLM* made = curl_multi_init();
        curl_multi_setopt(made, CURLMOPT_MAX_HOST_CONNECTIONS, 8L);
        return made;
    }();
    static std::vector<CURL*> handles = [] {
        std::vector<CURL*> made;
        for (int i = 0; i < kRequests; ++i)
            made.push_back(curl_easy_init());
        return made;
    }();
    std::vector<std::string> bodies(kRequests);
    for (int i = 0; i < kRequests; ++i) {
        CURL* easy = handles[i];
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "app-iphone-client");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bodies[i]);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 50000L);
        curl_multi_add_handle(multi, easy);
    }
    int running = 1;
    while (running) {
        curl_multi_perform(multi, &running);
        if (running)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int queued = 0;
    while (curl_multi_info_read(multi, &queued)) { }
    int ok = 0;
    for (int i = 0; i < kRequests; ++i) {
        ok += bodies[i] == kReply ? 1 : 0;
        curl_multi_remove_handle(multi, handles[i]);
    }
    return ok;
}

BENCHMARK(OpenContainer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareXxtea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareInflate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareParseIntoRecord)->Unit(benchmark::kMicrosecond);

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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

std::string load()
{
    double avg[3] = {};
    if (::getloadavg(avg, 3) != 3)
        return "?";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f %.1f", avg[0], avg[1], avg[2]);
    return text;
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
    std::printf("  verdict on wall time: %.2fx, goal <= %d.%02dx: %s\n", wall, goalPercent / 100, goalPercent % 100,
        wall * 100 <= goalPercent ? "OK" : "SLOW");
}

// The core this process runs on: the one it was given when it was given one
// (bench/all.sh with ONE_CORE=1), else the first it may use. The server runs
// there too: a wake-up across cores costs this virtual machine more than the
// request itself, and the rounds spread half as wide on one core.
std::pair<int, int> cores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0)
        return { -1, -1 };
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            return { cpu, cpu };
    return { -1, -1 };
}

} // namespace

int main(int argc, char** argv)
{
    // TRANSPORT_ROUNDS: rounds of each pair (0 leaves the requests out).
    const char* roundsText = std::getenv("TRANSPORT_ROUNDS");
    int roundCount = roundsText ? std::atoi(roundsText) : 15;
    auto [clientCore, serverCore] = cores();
    bool serverStarted = startServerProcess(serverCore);
    if (clientCore >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(clientCore, &set);
        ::sched_setaffinity(0, sizeof set, &set);
    }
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
    if (roundCount > 0 && serverStarted) {
        AppSettings::current().apiBase = theServer->base();
        std::printf("client on core %d, server process on core %d\n", clientCore, serverCore);
        // One round of each first, uncounted: connections, handles and caches.
        bareOneAfterAnother(false);
        loaderOneAfterAnother(false);
        rounds(
            "GET requests one after another", 110, roundCount, [] { return bareOneAfterAnother(false); },
            [] { return loaderOneAfterAnother(false); });
        rounds(
            "POST requests one after another", 110, roundCount, [] { return bareOneAfterAnother(true); },
            [] { return loaderOneAfterAnother(true); });
        rounds("requests at once", 120, roundCount, bareBurst, loaderBurst);
    }
    return 0;
}
