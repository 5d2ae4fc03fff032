// The stand-in beside clients that send their requests slowly and come back
// the moment they are dropped: 2,000 connections, each of one kind, while a
// login on a new connection is timed every 50 ms for 30 s. The kinds: "head"
// sends a request's head a byte a second; "chunked" sends a whole head that
// announces a chunked body, then the body a byte a second; "long" sends a
// whole head that announces a 100,000-byte body, then the body a byte a
// second. Prints, per kind, the logins' median, 99th percentile and longest
// time (goal: under 100 ms) and how many finished, then a burst of 500 push
// streams that each hold a worker, and the service's threads and resident
// memory before the burst, during it and once it is over (the service's
// workers end again when idle).
//
// bench_standin_slow_clients [--kind head|chunked|long|all] [--port N --pid P]
// With --port the service is one already running (quillmere-standin, whose
// process id --pid names, for its threads and memory), so the measuring
// side can run on a core of its own (taskset -c 7); the burst, which needs
// one account to hold 500 streams, is left out then.
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "standin/StandinServer.h"
#include "tools/standin/RawConnection.h"

#include "support/DemoAccounts.h"

#include <httplib.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
constexpr double kFailed = 1e9;

// One kind of slow client: what it sends at once on connecting, then what
// it gives the service a byte a second (over and over).
struct SlowKind {
    const char* name;
    std::string opening;
    std::string drip;
};

std::vector<SlowKind> slowKinds()
{
    const std::string request = "POST /1/user/getUserInfo.do HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\n";
    return {
        { "head", "", request + "X-Filler: " + std::string(4000, 'x') },
        { "chunked", request + "Transfer-Encoding: chunked\r\n\r\n", "1\r\nx\r\n" },
        { "long", request + "Content-Length: 100000\r\n\r\n", "x" },
    };
}

// A line of /proc/PID/status as a number ("Threads", "VmRSS" in kB).
long statusValue(const std::string& process, const std::string& key)
{
    std::ifstream status("/proc/" + process + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key + ":"))
            return std::stol(line.substr(key.size() + 1));
    }
    return -1;
}

// The service's threads and resident memory now, as a line of the report.
std::string memory(const std::string& process, const char* when)
{
    char line[160];
    std::snprintf(line, sizeof line, "  %s: %ld threads, %.1f MB resident\n", when, statusValue(process, "Threads"),
        statusValue(process, "VmRSS") / 1024.0);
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
    return reply && reply->status == 200 && reply->body.find("userToken") != std::string::npos ? took : kFailed;
}

// Keeps `count` slow clients of a kind connected: each sends its opening
// once connected, then the next byte of its drip every second, and one the
// service closes is replaced at once.
class SlowClients {
public:
    SlowClients(int port, int count, SlowKind kind)
        : port_(port)
        , kind_(std::move(kind))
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
    long answered() const { return answered_; }

private:
    struct Client {
        std::unique_ptr<RawConnection> connection;
        bool opened = false;
        std::size_t dripped = 0;
    };

    void connect()
    {
        auto connection = std::make_unique<RawConnection>(port_);
        const int fd = connection->fd();
        // Writable once connected: then the opening goes.
        epoll_event event {};
        event.events = EPOLLOUT | EPOLLRDHUP | EPOLLIN;
        event.data.fd = fd;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
        clients_[fd] = Client { std::move(connection), false, 0 };
    }

    void open(int fd, Client& client)
    {
        if (!kind_.opening.empty() && !client.connection->send(kind_.opening))
            return;
        client.opened = true;
        epoll_event event {};
        event.events = EPOLLRDHUP | EPOLLIN;
        event.data.fd = fd;
        ::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event);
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
                if (!found->second.opened && (events[i].events & EPOLLOUT)
                    && !(events[i].events & (EPOLLERR | EPOLLHUP))) {
                    open(found->first, found->second);
                    continue;
                }
                char bytes[256];
                const ssize_t got = ::recv(found->first, bytes, sizeof bytes, MSG_DONTWAIT);
                if (got > 0) {
                    ++answered_;
                    continue;
                }
                if (got < 0 && errno == EAGAIN)
                    continue;
                // Dropped: back at once.
                clients_.erase(found);
                ++reconnects_;
                connect();
            }
            if (Clock::now() >= nextDrip) {
                nextDrip += std::chrono::seconds(1);
                for (auto& [fd, client] : clients_) {
                    if (!client.opened)
                        continue;
                    client.connection->send(kind_.drip.substr(client.dripped % kind_.drip.size(), 1));
                    ++client.dripped;
                }
            }
        }
    }

    const int port_;
    const SlowKind kind_;
    const int epoll_;
    std::map<int, Client> clients_;
    std::atomic<bool> running_ { true };
    std::atomic<long> reconnects_ { 0 };
    std::atomic<long> answered_ { 0 };
    std::thread thread_;
};

// Times logins beside the slow clients of a kind; true when the longest is
// within the goal.
bool measure(int port, const SlowKind& kind, const std::string& process)
{
    std::vector<double> times;
    long reconnects = 0;
    long answered = 0;
    std::string during;
    {
        SlowClients slow(port, kSlowClients, kind);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const auto end = Clock::now() + kMeasureTime;
        for (auto next = Clock::now(); next < end; next += kLoginEvery) {
            std::this_thread::sleep_until(next);
            times.push_back(timeLogin(port));
        }
        reconnects = slow.reconnects();
        answered = slow.answered();
        during = memory(process, "beside them");
    }
    std::sort(times.begin(), times.end());
    const double p50 = times[times.size() / 2];
    const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    const double most = times.back();
    const long failed = std::count(times.begin(), times.end(), kFailed);
    std::printf("slow clients (%s): login beside %d reconnecting slow clients: longest %.1f ms, median %.1f, p99 %.1f "
                "(goal: under %.0f ms) %s\n",
        kind.name, kSlowClients, most, p50, p99, kGoalMs, most < kGoalMs ? "OK" : "SLOW");
    std::printf("  %zu logins in %lld s, %ld failed; the slow clients were dropped and came back %ld times, "
                "and were answered %ld times before\n",
        times.size(), static_cast<long long>(kMeasureTime.count()), failed, reconnects, answered);
    std::fputs(during.c_str(), stdout);
    std::fflush(stdout);
    // The dropped ones go before the next kind comes.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    return most < kGoalMs;
}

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

// A burst: 500 push streams hold a worker each, then end; the workers end
// after 5 s idle (their streams are seen closed within a second).
void burst(int port, const std::string& process)
{
    std::string userId;
    const std::string token = loginToken(port, &userId);
    std::fputs(memory(process, "before the burst").c_str(), stdout);
    {
        std::vector<std::unique_ptr<RawConnection>> streams;
        for (int i = 0; i < kStreams; ++i)
            if (auto stream = openStream(port, userId, token, i))
                streams.push_back(std::move(stream));
        std::printf("  burst: %zu push streams open, each on a worker\n", streams.size());
        std::fputs(memory(process, "during the burst").c_str(), stdout);
    }
    std::this_thread::sleep_for(std::chrono::seconds(8));
    std::fputs(memory(process, "8 s after the burst").c_str(), stdout);
    std::this_thread::sleep_for(std::chrono::seconds(12));
    std::fputs(memory(process, "20 s after the burst").c_str(), stdout);
}

} // namespace

int main(int argc, char** argv)
{
    std::string kindName = "all";
    int port = 0;
    std::string process = "self";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--kind")
            kindName = argv[i + 1];
        else if (arg == "--port")
            port = std::atoi(argv[i + 1]);
        else if (arg == "--pid")
            process = argv[i + 1];
    }
    rlimit files {};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);

    std::unique_ptr<StandinServer> server;
    if (port == 0) {
        StandinOptions options;
        options.pushStreamsPerAccount = kStreams;
        server = std::make_unique<StandinServer>(options);
        if (auto error = server->start()) {
            std::printf("slow clients: %s (goal: under %.0f ms) FAILED\n", error->c_str(), kGoalMs);
            return 1;
        }
        port = server->port();
    }
    std::fputs(memory(process, "started").c_str(), stdout);

    bool allWithin = true;
    for (const SlowKind& kind : slowKinds()) {
        if (kindName == "all" || kindName == kind.name)
            allWithin = measure(port, kind, process) && allWithin;
    }
    // A service of its own lets one account hold the burst's streams.
    if (server) {
        burst(port, process);
        server->stop();
    }
    return allWithin ? 0 : 1;
}
