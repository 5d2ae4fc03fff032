// Requests as the app pays for them: wall time per request through the app's
// loader (DataSilentLoader over the kit's transport, on this process's run
// loop) against bare libcurl, through its multi interface and through
// curl_easy_perform, with no benchmark library in between. The server is a
// one-thread epoll server in a process of its own that counts the bytes of
// both sides. 1,000 GETs and 1,000 POSTs one after another, and 1,000 GETs
// at once; rounds of each side in turn, the ratios are medians of the
// rounds'. Run it pinned to one quiet core (taskset -c N); the server runs
// on SERVER_CORE when set, else on the same core.
#include "RequestSides.h"

#include <chrono>
#include <functional>

namespace {

using namespace bench::requests;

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
        // The slowest round beside the median: a burst that waits on the
        // server (a stall) shows there, whatever the median says.
        std::printf("  %-28s wall %6.1f us a request (slowest round %.1f ms)", side.name,
            median(side.wall) * 1e6 / kRequests, *std::max_element(side.wall.begin(), side.wall.end()) * 1e3);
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

} // namespace

int main()
{
    // REQUEST_ROUNDS: rounds of each comparison.
    const char* roundsText = std::getenv("REQUEST_ROUNDS");
    int count = roundsText ? std::max(1, std::atoi(roundsText)) : 11;
    auto [serverOwner, clientCore, serverCore] = startServer();
    if (!serverOwner) {
        std::printf("the server did not start\n");
        return 1;
    }
    bench::EpollServer& server = *serverOwner;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    os::Environment env({ os::Paths::underRoot("/tmp/quillmere-bench-requests", ""), nullptr });
    AppSettings::current().apiBase = server.base();
    std::printf("client on core %d, server process on core %d\n", clientCore, serverCore);
    // REQUEST_PROFILE=get|post|burst: only the loader's side, 20 rounds,
    // for a profiler; bare-get|bare-post|bare-burst: bare libcurl's multi
    // handle the same way, to hold the profile against.
    if (const char* profile = std::getenv("REQUEST_PROFILE")) {
        const std::string what = profile;
        for (int round = 0; round < 20; ++round) {
            if (what == "burst")
                loaderAtOnce();
            else if (what == "bare-burst")
                bareMultiAtOnce();
            else if (what.starts_with("bare-"))
                bareMultiOneAfterAnother(what == "bare-post");
            else
                loaderOneAfterAnother(what == "post");
        }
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
