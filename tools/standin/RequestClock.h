#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// Bounds the time a connection may take to send one request whole, headers
// and body: the HTTP library's read time-out starts again with every byte, so
// a client sending a byte a second would hold a worker for as long as it
// likes, and a few hundred such clients every worker. A connection still
// sending its request when its time is up is shut down. The time of the next
// request on a kept-alive connection starts once the previous is answered.
class RequestClock {
public:
    RequestClock(int port, std::chrono::milliseconds most);
    ~RequestClock();
    RequestClock(const RequestClock&) = delete;
    RequestClock& operator=(const RequestClock&) = delete;

    // The request from that peer port is in whole: its handling does not count.
    void requestRead(int peerPort);
    // The request from that peer port is answered: the next one's time starts.
    void answered(int peerPort);

    // Calls `each` with the file descriptor and the peer port of every
    // connection this process accepted on the loopback port.
    static void forEachConnection(int port, const std::function<void(int fd, int peerPort)>& each);

private:
    struct Connection {
        std::chrono::steady_clock::time_point since;
        bool handling = false;
        // The look-over under way when the server last told of it: one it
        // told of while the connections were being listed may be missing
        // from that list, and is not forgotten for it.
        std::uint64_t lookOver = 0;
    };

    void watch();

    const int port_;
    const std::chrono::milliseconds most_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<int, Connection> connections_;
    std::uint64_t lookOvers_ = 0;
    std::thread thread_;
};
