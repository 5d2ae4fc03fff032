// The stand-in beside clients that send their requests slowly and come back
// the moment they are dropped: 2,000 connections each send a request's head
// a byte a second and reconnect as soon as the service closes them, while a
// login on a new connection is timed every 50 ms for 30 s. Prints the logins'
// median, 99th percentile and longest time (goal: under 100 ms), how many
// finished, then a burst of 500 push streams that each hold a worker, and
// the process's threads and resident memory before the burst, during it and
// once it is over (the service's workers end again when idle).
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "standin/StandinServer.h"
#include "tools/standin/RawConnection.h"

#include "support/DemoAccounts.h"

#include <httplib.h>
#include <sys/epoll.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using standin_testing::RawConnection;
using namespace testing_support;
using Clock = std::chrono::steady_clock;

constexpr int kSlowClients = 2000;
constexpr int kStreams = 500;
constexpr auto kMeasureTime = std::chrono::seconds(30);
constexpr auto kLoginEvery = std::chrono::milliseconds(50);
constexpr double kGoalMs = 100;
// What the service is given a second by each slow client.
const std::string kSlowHead
    = "POST /1/user/getUserInfo.do HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: " + std::string(4000, 'x');

// A line of /proc/self/status as a number ("Threads", "VmRSS" in kB).
long statusValue(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key + ":"))
            return std::stol(line.substr(key.size() + 1));
    }
    return -1;
}

// The process's threads and resident memory now, as a line of the report.
std::string memory(const char* when)
{
    char line[160];
    std::snprintf(line, sizeof line, "  %s: %ld threads, %.1f MB resident\n", when, statusValue("Threads"),
        statusValue("VmRSS") / 1024.0);
    return line;
}

double timeLogin(int port)
{
    httplib::Client fresh("127.0.0.1", port);
    fresh.set_connection_timeout(30, 0);
    fresh.set_read_timeout(30, 0);
    const auto started = Clock::now();
    auto reply = fresh.Post("/1/user/login.do?productname=quillmere&version=100",
        httplib::Params { { "phone", demo::kTeacherWangPhone }, { "password", demo::kDemoPassword } });
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    return reply && reply->status == 200 ? took : 1e9;
}

// Keeps `count` slow clients connected: each sends the next byte of a head
// every second, and one the service closes is replaced at once.
class SlowClients {
public:
    SlowClients(int port, int count)
        : port_(port)
        , epoll_(::epoll_create1(EPOLL_CLOEXEC))
    {
        for (int i = 0; i < count; ++i)
            connect();
        thread_ = std::thread([this] { run(); });
    }
    ~SlowClients()
    {
        running_ = false;
        thread_.join();
        clients_.clear();
        ::close(epoll_);
    }
    long reconnects() const { return reconnects_; }

private:
    void connect()
    {
        auto client = std::make_unique<RawConnection>(port_);
        epoll_event event {};
        event.events = EPOLLRDHUP | EPOLLIN;
        event.data.fd = client->fd();
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, client->fd(), &event);
        const int fd = client->fd();
        clients_[fd] = { std::move(client), 0 };
    }

    void run()
    {
        auto nextDrip = Clock::now();
        epoll_event events[256];
        while (running_) {
            const int count = ::epoll_wait(epoll_, events, 256, 20);
            for (int i = 0; i < count; ++i) {
                auto found = clients_.find(events[i].data.fd);
                if (found == clients_.end())
                    continue;
                char byte[256];
                if (::recv(found->first, byte, sizeof byte, MSG_DONTWAIT) > 0)
                    continue;
                // Dropped: back at once.
                clients_.erase(found);
                ++reconnects_;
                connect();
            }
            if (Clock::now() >= nextDrip) {
                nextDrip += std::chrono::seconds(1);
                for (auto& [fd, client] : clients_) {
                    client.first->send(kSlowHead.substr(client.second % kSlowHead.size(), 1));
                    ++client.second;
                }
            }
        }
    }

    const int port_;
    const int epoll_;
    std::map<int, std::pair<std::unique_ptr<RawConnection>, std::size_t>> clients_;
    std::atomic<bool> running_ { true };
    std::atomic<long> reconnects_ { 0 };
    std::thread thread_;
};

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

std::unique_ptr<RawConnection> openStream(int port, const std::string& userId, const std::string& token, int device)
{
    char hex[8];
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

} // namespace

int main()
{
    rlimit files {};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);

    StandinOptions options;
    options.pushStreamsPerAccount = kStreams;
    StandinServer server(options);
    if (auto error = server.start()) {
        std::printf("slow clients: %s (goal: under %.0f ms) FAILED\n", error->c_str(), kGoalMs);
        return 1;
    }
    const int port = server.port();
    std::string report = memory("started");

    std::vector<double> times;
    long reconnects = 0;
    {
        SlowClients slow(port, kSlowClients);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const auto end = Clock::now() + kMeasureTime;
        for (auto next = Clock::now(); next < end; next += kLoginEvery) {
            std::this_thread::sleep_until(next);
            times.push_back(timeLogin(port));
        }
        reconnects = slow.reconnects();
        report += memory("beside the slow clients");
    }
    std::sort(times.begin(), times.end());
    const double p50 = times[times.size() / 2];
    const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    const double most = times.back();
    const long failed = std::count(times.begin(), times.end(), 1e9);
    std::printf("slow clients: login beside %d reconnecting slow clients: longest %.1f ms, median %.1f, p99 %.1f "
                "(goal: under %.0f ms) %s\n",
        kSlowClients, most, p50, p99, kGoalMs, most < kGoalMs ? "OK" : "SLOW");
    std::printf("  %zu logins in %lld s, %ld failed; the slow clients were dropped and came back %ld times\n",
        times.size(), static_cast<long long>(kMeasureTime.count()), failed, reconnects);
    std::fputs(report.c_str(), stdout);

    // A burst: 500 push streams hold a worker each, then end.
    std::string userId;
    const std::string token = loginToken(port, &userId);
    {
        std::vector<std::unique_ptr<RawConnection>> streams;
        for (int i = 0; i < kStreams; ++i)
            if (auto stream = openStream(port, userId, token, i))
                streams.push_back(std::move(stream));
        std::printf("  burst: %zu push streams open, each on a worker\n", streams.size());
        std::fputs(memory("during the burst").c_str(), stdout);
    }
    // The workers end after 5 s idle (their streams are seen closed within a second).
    std::this_thread::sleep_for(std::chrono::seconds(8));
    std::fputs(memory("8 s after the burst").c_str(), stdout);
    std::this_thread::sleep_for(std::chrono::seconds(12));
    std::fputs(memory("20 s after the burst").c_str(), stdout);
    server.stop();
    return most < kGoalMs ? 0 : 1;
}
