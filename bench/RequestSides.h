#pragma once

// The two sides of the request benchmarks (bench/requests.cpp and
// bench/transport.cpp), so both time the very same work: the app's loader
// (DataSilentLoader over the kit's transport, on this process's run loop)
// and bare libcurl, through an easy handle and through a multi handle, one
// request after another and 1,000 at once, against one epoll server in a
// process of its own (EpollServer.h), started here on the client's core.
// Each side returns how many replies arrived whole and as sent.

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataHttpUri.h"
#include "kit/net/DataSilentLoader.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#include "EpollServer.h"

#include <curl/curl.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench::requests {

constexpr int kRequests = 1000;
inline const char* const kPostBody = "name=%E5%A5%BD&id=4&pageno=1&pagesize=20";
inline const char* const kReply = R"({"result":true,"message":"","detailinfo":{"id":7}})";

// ---- the app's loader ----

inline int loaderOneAfterAnother(bool post)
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

// 1,000 GETs issued at once, as a page full of sections does.
inline int loaderAtOnce()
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

inline std::size_t collect(char* data, std::size_t size, std::size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The very address the loader builds (its common query carries this run's
// partner and device ids), so both sides send the same bytes.
inline const std::string& bareUrl()
{
    static const std::string url = DataHttpUri::buildAppFullURL("bench/op", AppSettings::current().apiUsesHttps());
    return url;
}

// The options the loader's handles carry that change the bytes on the wire.
inline void setUp(CURL* easy, std::string* body, bool post)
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

// curl_easy_perform on one kept handle (its connection kept too).
inline int bareEasy(bool post)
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

// One multi handle with the transport's connection limit.
inline CURLM* bareMulti()
{
    static CURLM* multi = [] {
        CURLM* made = curl_multi_init();
        curl_multi_setopt(made, CURLMOPT_MAX_HOST_CONNECTIONS, 8L);
        return made;
    }();
    return multi;
}

// Drives the multi handle until its transfers end. The wait is bounded by
// libcurl's own timer: a transfer queued for a connection (past the
// connection limit) has no socket to wake the wait when another transfer
// gives its connection back, and would otherwise sit out the whole wait.
inline void runMulti(CURLM* multi)
{
    int running = 1;
    while (running) {
        curl_multi_perform(multi, &running);
        if (!running)
            break;
        long timeoutMs = -1;
        curl_multi_timeout(multi, &timeoutMs);
        curl_multi_poll(multi, nullptr, 0, timeoutMs < 0 ? 10 : static_cast<int>(std::min(timeoutMs, 10L)), nullptr);
    }
}

inline int bareMultiOneAfterAnother(bool post)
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

// 1,000 GETs added at once to the multi handle, on handles kept from round
// to round (the loader keeps its own).
inline int bareMultiAtOnce()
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

// ---- the run ----

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline std::string load()
{
    double avg[3] = {};
    if (::getloadavg(avg, 3) != 3)
        return "?";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f %.1f", avg[0], avg[1], avg[2]);
    return text;
}

// The first core this process may use, -1 when unknown.
inline int firstCore()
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

// The server's process, forked before any thread of this process starts,
// on SERVER_CORE when set, else on the client's core (a wake-up across
// cores costs this virtual machine more than the request itself); then the
// client is pinned to its first core. Null when the server did not start.
struct Started {
    std::unique_ptr<EpollServer> server;
    int clientCore = -1;
    int serverCore = -1;
};
inline Started startServer()
{
    Started started;
    started.clientCore = firstCore();
    const char* serverCoreText = std::getenv("SERVER_CORE");
    started.serverCore = serverCoreText ? std::atoi(serverCoreText) : started.clientCore;
    if (started.clientCore >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(started.clientCore, &set);
        ::sched_setaffinity(0, sizeof set, &set);
    }
    started.server = std::make_unique<EpollServer>(kReply);
    if (!started.server->start(started.serverCore))
        started.server.reset();
    return started;
}

} // namespace bench::requests
