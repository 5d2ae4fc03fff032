#pragma once

#include "RequestReader.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Holds the service's connections while their requests arrive, without a
// worker: one thread waits on all of them and reads each request whole, its
// head and its body (by its length or in chunks), before the connection is
// handed on with the request to be answered. The connection comes back once
// its request is answered, and its next request (already sent with the first,
// or still to come) is read the same way, so requests sent together are
// answered one after the other, in order. A request that breaks the rules or
// the bounds is refused here with its status and the connection closed; one
// not whole within the request time is refused with 408; a connection that
// sends nothing for the idle time is closed. So a slow client costs a
// descriptor and the bytes it sent, never a worker, and any number of them
// leave the workers to the others.
class RequestFront {
public:
    struct Bounds {
        // From a request's first byte to its last.
        std::chrono::milliseconds requestTime;
        // A connection that sends nothing for this long is closed.
        std::chrono::milliseconds idleTime;
        // A request's head, and its trailers if chunked.
        std::size_t maxHead;
        // A request's body (decoded).
        std::size_t maxBody;
        // The bytes of all unfinished requests together: a request that
        // would hold more is refused with 503.
        std::size_t maxHeld;
    };
    // Answers a whole request of the connection (on a worker of the
    // caller's), then calls `answered`; the count of requests it answered before.
    using Ready = std::function<void(int fd, std::string request, std::size_t answered)>;
    // The body of the answer that refuses a request with that status.
    using Refusal = std::function<std::string(int status)>;

    RequestFront(Bounds bounds, Ready ready, Refusal refusal);
    ~RequestFront();
    RequestFront(const RequestFront&) = delete;
    RequestFront& operator=(const RequestFront&) = delete;

    // Holds a new connection; from any thread. Once the front is stopped
    // the connection is closed at once.
    void adopt(int fd);
    // The connection's request is answered: with `keepOpen` its next
    // request is read, else it is closed (after what it still sends).
    void answered(int fd, bool keepOpen);
    // Closes every connection held, ends those being answered (each is
    // closed once its worker is done) and waits for the thread; safe twice.
    void stop();
    // How many connections wait for their request now.
    std::size_t heldCount();
    // The bytes of unfinished requests held now.
    std::size_t heldBytes();

private:
    using Clock = std::chrono::steady_clock;

    struct Connection {
        std::unique_ptr<RequestReader> reader;
        // Bytes read past the request being answered: the next request's.
        std::string ahead;
        Clock::time_point since;
        std::size_t answered = 0;
        // The bytes counted in heldBytes_.
        std::size_t counted = 0;
        // Some of the request arrived: the request time runs, not the idle time.
        bool started = false;
        bool answering = false;
        // Refused or done: what it still sends is read and passed over until
        // it closes or the linger time ends.
        bool closing = false;
    };

    void run();
    // Reads what arrived; under the lock.
    void read(int fd);
    // Reads the request on from what is ahead, then from the connection.
    void next(int fd, Connection& connection);
    // Takes the bytes into the connection's request; false when it is dropped.
    bool take(int fd, Connection& connection, std::string_view bytes);
    // Hands a whole request on, or refuses it.
    void decide(int fd, Connection& connection);
    void refuse(int fd, Connection& connection, int status);
    // Stops sending and reads until the client closes or the linger time ends.
    void linger(int fd, Connection& connection);
    void count(Connection& connection);
    void drop(int fd);
    enum class Overdue { No, Close, Refuse };
    Overdue overdue(const Connection& connection, Clock::time_point now) const;
    // Closes the connections past their time, refusing those whose request
    // is part way in (408).
    void closeOverdue();

    const Bounds bounds_;
    const Ready ready_;
    const Refusal refusal_;
    int epoll_ = -1;
    int wake_ = -1;
    std::mutex mutex_;
    bool stopping_ = false;
    std::map<int, Connection> connections_;
    std::size_t heldBytes_ = 0;
    std::vector<char> buffer_;
    std::thread thread_;
};
