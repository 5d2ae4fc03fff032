// Requests as the app pays for them: wall time per request through the app's
// loader (DataSilentLoader over the kit's transport, on this process's run
// loop) against bare libcurl, through its multi interface and through
// curl_easy_perform, with no benchmark library in between. The server is a
// one-thread epoll server in a process of its own that counts the bytes of
// both sides. 1,000 GETs and 1,000 POSTs one after another, and 1,000 GETs
// at once; rounds of each side in turn, the ratios are medians of the
// rounds'. Run it pinned to one quiet core (taskset -c N); the server runs
// on SERVER_CORE when set, else on the same core.
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataHttpUri.h"
#include "kit/net/DataSilentLoader.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#include "EpollServer.h"

#include <curl/curl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRequests = 1000;
const char* const kPostBody = "name=%E5%A5%BD&id=4&pageno=1&pagesize=20";
const char* const kReply = R"({"result":true,"message":"","detailinfo":{"id":7}})";

// ---- the app's loader ----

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

int loaderAtOnce()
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

// ---- bare libcurl ----

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The very address the loader builds, so both sides send the same bytes.
const std::string& bareUrl()
{
    static const std::string url = DataHttpUri::buildAppFullURL("bench/op", AppSettings::current().apiUsesHttps());
    return url;
}

// The options the loader's handles carry that change the bytes on the wire.
void setUp(CURL* easy, std::string* body, bool post)
{
    curl_easy_setopt(easy, CURLOPT_URL, bareUrl().c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "app-iphone-client");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, body);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 50000L);
    if (post)
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kPostBody);
    else
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
}

int bareEasy(bool post)
{
    static CURL* easy = curl_easy_init();
    int done = 0;
    std::string body;
    for (int i = 0; i < kRequests; ++i) {
        body.clear();
        setUp(easy, &body, post);
        if (curl_easy_perform(easy) == CURLE_OK && body == kReply)
            ++done;
    }
    return done;
}

CURLM* bareMulti()
{
    static CURLM* multi = [] {
        CURLM* made = curl_multi_init();
        curl_multi_setopt(made, CURLMOPT_MAX_HOST_CONNECTIONS, 8L);
        return made;
    }();
    return multi;
}

void runMulti(CURLM* multi)
{
    int running = 1;
    while (running) {
        curl_multi_perform(multi, &running);
        if (running)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

int bareMultiOneAfterAnother(bool post)
{
    static CURL* easy = curl_easy_init();
    CURLM* multi = bareMulti();
    int done = 0;
    std::string body;
    for (int i = 0; i < kRequests; ++i) {
        body.clear();
        setUp(easy, &body, post);
        curl_multi_add_handle(multi, easy);
        runMulti(multi);
        int queued = 0;
        CURLcode result = CURLE_FAILED_INIT;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
            if (msg->msg == CURLMSG_DONE)
                result = msg->data.result;
        curl_multi_remove_handle(multi, easy);
        if (result == CURLE_OK && body == kReply)
            ++done;
    }
    return done;
}

// 1,000 GETs added at once to a multi handle with the transport's connection
// limit, on handles kept from round to round (the loader keeps its own).
int bareMultiAtOnce()
{
    static std::vector<CURL*> handles = [] {
        std::vector<CURL*> made;
        for (int i = 0; i < kRequests; ++i)
            made.push_back(curl_easy_init());
        return made;
    }();
    CURLM* multi = bareMulti();
    std::vector<std::string> bodies(kRequests);
    for (int i = 0; i < kRequests; ++i) {
        setUp(handles[i], &bodies[i], false);
        curl_multi_add_handle(multi, handles[i]);
    }
    runMulti(multi);
    int queued = 0;
    while (curl_multi_info_read(multi, &queued)) { }
    int ok = 0;
    for (int i = 0; i < kRequests; ++i) {
        ok += bodies[i] == kReply ? 1 : 0;
        curl_multi_remove_handle(multi, handles[i]);
    }
    return ok;
}

// ---- rounds ----

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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

struct Side {
    const char* name;
    std::function<int()> work;
    std::vector<double> wall; // seconds a round
};

// Rounds of every side in turn (the order turns each round); prints the
// median wall time per request of each and the median of the per-round
// ratios of the loader (the last side) to each bare side.
bool rounds(const char* what, double goal, int count, std::vector<Side> sides, bench::EpollServer& server)
{
    std::string loadBefore = load();
    auto before = server.counts();
    int failed = 0;
    for (int round = 0; round < count; ++round) {
        for (std::size_t k = 0; k < sides.size(); ++k) {
            Side& side = sides[(k + static_cast<std::size_t>(round)) % sides.size()];
            auto start = std::chrono::steady_clock::now();
            int ok = side.work();
            side.wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (ok != kRequests)
                ++failed;
        }
    }
    auto after = server.counts();
    double requests = static_cast<double>(after.requests - before.requests);
    std::printf("%d %s, %d rounds in turn (goal <= %.2fx wall), load %s before, %s after\n", kRequests, what, count,
        goal, loadBefore.c_str(), load().c_str());
    std::printf("  server: %.0f requests, %.0f B in and %.0f B out a request\n", requests,
        static_cast<double>(after.bytesIn - before.bytesIn) / requests,
        static_cast<double>(after.bytesOut - before.bytesOut) / requests);
    const Side& ours = sides.back();
    bool met = failed == 0;
    for (const Side& side : sides) {
        std::printf("  %-28s wall %6.1f us a request", side.name, median(side.wall) * 1e6 / kRequests);
        if (&side != &ours) {
            std::vector<double> ratio, sorted;
            for (std::size_t r = 0; r < side.wall.size(); ++r)
                ratio.push_back(ours.wall[r] / side.wall[r]);
            sorted = ratio;
            std::sort(sorted.begin(), sorted.end());
            double m = median(ratio);
            std::printf("; loader / this %.2fx (%.2f..%.2fx)", m, sorted.front(), sorted.back());
            met = met && m <= goal;
        }
        std::printf("\n");
    }
    if (failed)
        std::printf("  %d rounds had a failed request\n", failed);
    std::printf("  verdict on wall time: %s\n", met ? "OK" : "SLOW");
    return met;
}

int firstCore()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0)
        return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            return cpu;
    return -1;
}

} // namespace

int main()
{
    // REQUEST_ROUNDS: rounds of each comparison.
    const char* roundsText = std::getenv("REQUEST_ROUNDS");
    int count = roundsText ? std::max(1, std::atoi(roundsText)) : 11;
    int clientCore = firstCore();
    const char* serverCoreText = std::getenv("SERVER_CORE");
    int serverCore = serverCoreText ? std::atoi(serverCoreText) : clientCore;
    if (clientCore >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(clientCore, &set);
        ::sched_setaffinity(0, sizeof set, &set);
    }
    // The server forks before any thread of this process starts.
    bench::EpollServer server(kReply);
    if (!server.start(serverCore)) {
        std::printf("the server did not start\n");
        return 1;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    os::Environment env({ os::Paths::underRoot("/tmp/quillmere-bench-requests", ""), nullptr });
    AppSettings::current().apiBase = server.base();
    std::printf("client on core %d, server process on core %d\n", clientCore, serverCore);
    // REQUEST_PROFILE=get|post|burst: only the loader's side, 20 rounds,
    // for a profiler.
    if (const char* profile = std::getenv("REQUEST_PROFILE")) {
        const std::string what = profile;
        for (int round = 0; round < 20; ++round)
            what == "burst" ? loaderAtOnce() : loaderOneAfterAnother(what == "post");
        return 0;
    }
    // One of each first, uncounted: connections, handles and caches.
    bareEasy(false);
    bareMultiOneAfterAnother(false);
    loaderOneAfterAnother(false);
    bareMultiAtOnce();
    loaderAtOnce();
    bool met = true;
    for (bool post : { false, true }) {
        met = rounds(post ? "POST requests one after another" : "GET requests one after another", 1.10, count,
                  {
                      { "bare libcurl, easy handle", [post] { return bareEasy(post); }, {} },
                      { "bare libcurl, multi handle", [post] { return bareMultiOneAfterAnother(post); }, {} },
                      { "DataSilentLoader", [post] { return loaderOneAfterAnother(post); }, {} },
                  },
                  server)
            && met;
    }
    met = rounds("GET requests at once", 1.20, count,
              {
                  { "bare libcurl, multi handle", bareMultiAtOnce, {} },
                  { "DataSilentLoader", loaderAtOnce, {} },
              },
              server)
        && met;
    // The verdicts say SLOW; the run itself succeeded.
    std::printf("requests overall: %s\n", met ? "OK" : "SLOW");
    return 0;
}
