#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// Holds the service's connections while their requests arrive, without a
// worker: one thread waits on all of them and looks, without taking the
// bytes, whether a whole request is in (its head, and a body up to a bound).
// Only then is the connection handed on to be answered; the connection comes
// back once its request is answered and it stays open. A connection whose
// request is not whole within the request time, or that sends nothing for
// the idle time, is closed here. So a slow client costs a descriptor, never
// a worker, and any number of them leave the workers to the others.
class RequestFront {
public:
    // Answers the connection's request (on a worker of the caller's); the
    // count of requests it answered before.
    using Ready = std::function<void(int fd, std::size_t answered)>;

    RequestFront(std::chrono::milliseconds requestTime, std::chrono::milliseconds idleTime, Ready ready);
    ~RequestFront();
    RequestFront(const RequestFront&) = delete;
    RequestFront& operator=(const RequestFront&) = delete;

    // Waits for the connection's next request; from any thread. Once the
    // front is stopped the connection is closed at once.
    void adopt(int fd, std::size_t answered);
    // Closes every connection held and waits for the thread; safe twice.
    void stop();
    // How many connections wait for their request now.
    std::size_t heldCount();

    // A request larger than this is handed on once its head is in; the
    // worker reads the rest under the request clock.
    static constexpr std::size_t kPeekBytes = 64 * 1024;

private:
    struct Held {
        std::chrono::steady_clock::time_point since;
        std::size_t answered = 0;
        // Some of its request arrived: the request time runs, not the idle time.
        bool started = false;
    };

    void run();
    // Looks at what arrived on the connection; under the lock.
    void look(int fd);
    void drop(int fd);
    void closeOverdue();

    const std::chrono::milliseconds requestTime_;
    const std::chrono::milliseconds idleTime_;
    const Ready ready_;
    int epoll_ = -1;
    int wake_ = -1;
    std::mutex mutex_;
    bool stopping_ = false;
    std::map<int, Held> held_;
    std::vector<char> peek_;
    std::thread thread_;
};
