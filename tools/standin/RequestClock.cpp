/*
 * Watches accepted connections from a thread of its own and shuts down those whose request takes
 * too long. The server reports progress through requestRead and answered, keyed by the client's
 * port, while watch lists the process's sockets at intervals and compares times. The connection
 * table, the look-over counter and the stop flag are shared under mutex_.
 */
#include "RequestClock.h"

#include <arpa/inet.h>
#include <filesystem>
#include <netinet/in.h>
#include <set>
#include <string>
#include <sys/socket.h>

namespace {

// How often the open connections are looked over.
constexpr std::chrono::milliseconds kLookEvery { 100 };

} // namespace

// thread_ is declared last, so the mutex, the table and the counter exist before watch first runs.
RequestClock::RequestClock(int port, std::chrono::milliseconds most)
    : port_(port)
    , most_(most)
    , thread_([this] { watch(); })
{
}

RequestClock::~RequestClock()
{
    {
        // Set under the lock, so watch cannot miss it between testing the flag and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void RequestClock::requestRead(int peerPort)
{
    std::lock_guard lock(mutex_);
    auto& connection = connections_[peerPort];
    connection.handling = true;
    connection.lookOver = lookOvers_;
}

void RequestClock::answered(int peerPort)
{
    std::lock_guard lock(mutex_);
    // An entry stamped 7 during look-over 7 survives being absent from that list, as 7 < 7 is
    // false; look-over 8 may forget it.
    connections_[peerPort] = Connection { std::chrono::steady_clock::now(), false, lookOvers_ };
}

void RequestClock::forEachConnection(int port, const std::function<void(int fd, int peerPort)>& each)
{
    std::error_code error;
    std::filesystem::directory_iterator end;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error); !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Nine digits always fit an int, so stoi cannot overflow.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name.size() > 9)
            continue;
        const int fd = std::stoi(name);
        sockaddr_in own {};
        sockaddr_in peer {};
        socklen_t ownSize = sizeof own;
        socklen_t peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownSize) != 0 || own.sin_family != AF_INET
            || ntohs(own.sin_port) != port || ntohl(own.sin_addr.s_addr) != INADDR_LOOPBACK)
            continue;
        // A listening socket has no peer, so it fails here and is passed over.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0)
            each(fd, ntohs(peer.sin_port));
    }
}

void RequestClock::watch()
{
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kLookEvery, [this] { return stopping_; })) {
        const std::uint64_t lookOver = ++lookOvers_;
        // Listing takes many system calls; unlocked, it does not hold up requestRead and answered.
        lock.unlock();
        std::map<int, int> open;
        forEachConnection(port_, [&](int fd, int peerPort) { open.emplace(peerPort, fd); });
        lock.lock();
        const auto now = std::chrono::steady_clock::now();
        // Connections that closed are forgotten; new ones start their time.
        std::erase_if(connections_,
            [&](const auto& entry) { return !open.contains(entry.first) && entry.second.lookOver < lookOver; });
        for (const auto& [peerPort, fd] : open) {
            auto [entry, added] = connections_.try_emplace(peerPort, Connection { now, false, lookOver });
            if (!added && !entry->second.handling && now - entry->second.since > most_) {
                ::shutdown(fd, SHUT_RDWR);
                connections_.erase(entry);
            }
        }
    }
}
