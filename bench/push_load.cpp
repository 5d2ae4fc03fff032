// The stand-in's API beside many push streams and slow clients: 50 logins,
// each on a new connection, on an idle server and then while 500 push
// streams are open and 300 clients send their requests a byte a second.
// Prints each login's time (median, 99th percentile and the longest; goal:
// under 100 ms while loaded) and what one session opening 500 streams keeps
// open under the service's bound per account.
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "standin/StandinServer.h"
#include "tools/standin/RawConnection.h"

#include "support/DemoAccounts.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using standin_testing::RawConnection;
using namespace testing_support;

constexpr int kLogins = 50;
constexpr int kStreams = 500;
constexpr int kDrips = 300;
// Compared with the slowest loaded login, not the median, so one login of 100 ms or more turns the
// verdict to SLOW.
constexpr double kGoalMs = 100;

// On any failure this returns an empty token and leaves *userId as it was; both are filled only
// from a reply without an error that carries detail info.
std::string loginToken(int port, std::string* userId)
{
    httplib::Client client("127.0.0.1", port);
    auto reply = client.Post("/1/user/login.do?productname=quillmere&version=100",
        httplib::Params { { "phone", demo::kHeadmasterPhone }, { "password", demo::kDemoPassword } });
    auto result = reply ? DataResult::fromJSONString(reply->body) : nullptr;
    if (!result || result->hasError() || !result->detailinfo())
        return "";
    *userId = result->detailinfo()->getString("userId");
    return result->detailinfo()->getString("userToken");
}

// Login times in milliseconds, sorted.
std::vector<double> timeLogins(int port)
{
    std::vector<double> times;
    for (int i = 0; i < kLogins; ++i) {
        // A new client for each login puts the cost of connecting inside the measured time.
        httplib::Client fresh("127.0.0.1", port);
        const auto started = std::chrono::steady_clock::now();
        auto reply = fresh.Post("/1/user/login.do?productname=quillmere&version=100",
            httplib::Params { { "phone", demo::kTeacherWangPhone }, { "password", demo::kDemoPassword } });
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        // A failed login counts as 1e9 ms, so it sorts last and misses the goal instead of passing
        // as a quick answer.
        if (!reply || reply->status != 200)
            times.back() = 1e9;
    }
    std::sort(times.begin(), times.end());
    return times;
}

// The stream lasts as long as the returned connection is held. Null means that connecting, sending
// or waiting for the response head failed; the status in that head is not looked at, so the number
// of open streams is asked of the server instead.
std::unique_ptr<RawConnection> openStream(int port, const std::string& userId, const std::string& token, int device)
{
    char hex[8];
    // Each index gives its own device token: 0 becomes "0000" and 499 becomes "01f3".
    std::snprintf(hex, sizeof hex, "%04x", device);
    const std::string body = "userId=" + userId + "&userToken=" + token + "&deviceToken=" + hex;
    auto connection = std::make_unique<RawConnection>(port);
    if (!connection->waitConnected(5000)
        || !connection->send("POST /push/connect HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                             "application/x-www-form-urlencoded\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\n\r\n" + body)
        || connection->readUntil("\r\n\r\n", 5000).empty())
        return nullptr;
    return connection;
}

// Needs at least one time, in ascending order, as timeLogins returns them.
void print(const char* what, const std::vector<double>& times, bool goal)
{
    const double p50 = times[times.size() / 2];
    // With 50 logins the index is 50 * 99 / 100 = 49, the last one, so p99 equals the longest time
    // here.
    const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    const double most = times.back();
    if (goal)
        std::printf("%s: longest %.1f ms, median %.1f, p99 %.1f (goal: under %.0f ms) %s\n", what, most, p50, p99,
            kGoalMs, most < kGoalMs ? "OK" : "SLOW");
    else
        std::printf("  %s: longest %.1f ms, median %.1f, p99 %.1f\n", what, most, p50, p99);
}

} // namespace

int main()
{
    StandinOptions options;
    // All the streams sign in as one account, so its bound is raised to let the 500 stay open
    // together.
    options.pushStreamsPerAccount = kStreams;
    StandinServer server(options);
    if (auto error = server.start()) {
        std::printf("push load: %s (goal: under %.0f ms) FAILED\n", error->c_str(), kGoalMs);
        return 1;
    }
    const int port = server.port();
    // Has to run before any stream or slow client connects, or the baseline would carry their
    // load.
    const auto idle = timeLogins(port);

    std::string userId;
    const std::string token = loginToken(port, &userId);
    std::vector<std::unique_ptr<RawConnection>> streams;
    for (int i = 0; i < kStreams; ++i)
        if (auto stream = openStream(port, userId, token, i))
            streams.push_back(std::move(stream));
    // The head has no closing blank line, so the request stays unfinished. It is 1,065 bytes long,
    // which at a byte a second lasts over 17 minutes before the text starts again.
    const std::string slow
        = "POST /1/user/getUserInfo.do HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: " + std::string(1000, 'x');
    std::vector<std::unique_ptr<RawConnection>> drips;
    for (int i = 0; i < kDrips; ++i) {
        drips.push_back(std::make_unique<RawConnection>(port));
        drips.back()->waitConnected(5000);
    }
    std::atomic<bool> dripping { true };
    // The thread uses drips, slow and dripping by reference, so drips must not change until it is
    // joined.
    std::thread dripper([&] {
        for (std::size_t at = 0; dripping; ++at) {
            for (auto& drip : drips)
                drip->send(slow.substr(at % slow.size(), 1));
            // The one-second pause is cut into 100 ms naps so that clearing the flag ends the
            // thread soon.
            for (int i = 0; i < 10 && dripping; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // Gives the slow clients time to begin their requests before the logins are timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::size_t open = server.pushStreamCountForTesting();
    const auto loaded = timeLogins(port);
    dripping = false;
    dripper.join();

    print("push load: login beside 500 streams and 300 dripping clients", loaded, true);
    print("login on an idle server", idle, false);
    std::printf("  push streams open while measured: %zu of %d\n", open, kStreams);

    // One session opening 500 streams under the service's own bound.
    drips.clear();
    // The vector is used again below, so the first server's connections must be out of it.
    streams.clear();
    server.stop();
    // The braces matter: with round brackets this would declare a function.
    StandinServer bounded { StandinOptions() };
    // start() gives back an error text on failure, so an empty result means the server is running.
    if (!bounded.start()) {
        // Signs in again because the earlier token came from the server that was just stopped.
        const std::string again = loginToken(bounded.port(), &userId);
        for (int i = 0; i < kStreams; ++i)
            if (auto stream = openStream(bounded.port(), userId, again, i))
                streams.push_back(std::move(stream));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::printf("  one session opening %d streams keeps %zu open (a device one, an account %zu)\n", kStreams,
            bounded.pushStreamCountForTesting(), StandinOptions().pushStreamsPerAccount);
        streams.clear();
        bounded.stop();
    }
    // A SLOW verdict still exits with 0; only a first server that fails to start gives 1.
    return 0;
}
