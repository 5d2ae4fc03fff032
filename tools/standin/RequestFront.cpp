/*
 * Holds client connections on one epoll thread while their requests arrive, so that a worker is
 * needed only once a request is whole. Bytes go from the socket through take into the connection's
 * reader; decide then hands the request to ready_, refuses it or waits for more. The worker
 * reports back through answered, which starts the next request or lets the connection linger
 * before it closes. The connection table and the byte total are shared under mutex_, which the
 * private steps from read to drop expect their caller to hold.
 */
#include "RequestFront.h"

#include <cerrno>
#include <string_view>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How often the held connections are looked over for their times.
constexpr int kLookEveryMs = 100;
constexpr int kEventsAtOnce = 256;
constexpr std::size_t kReadBytes = 64 * 1024;
// How long a refused or finished connection is read and passed over before
// it is closed, so the client reads the answer before the connection ends.
constexpr std::chrono::milliseconds kLingerTime { 1000 };
// With 64 KiB reads, one call passes over at most 1 MiB, so a client that keeps sending cannot
// hold the lock for long.
constexpr int kMostPassedOverReads = 16;

const char* reasonOf(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 417:
        return "Expectation Failed";
    case 431:
        return "Request Header Fields Too Large";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Error";
    }
}

} // namespace

// The one read buffer serves all connections, since reading happens under the lock. The thread
// starts last, when the members are set and wake_ is registered.
RequestFront::RequestFront(Bounds bounds, Ready ready, Refusal refusal)
    : bounds_(bounds)
    , ready_(std::move(ready))
    , refusal_(std::move(refusal))
    , epoll_(::epoll_create1(EPOLL_CLOEXEC))
    , wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , buffer_(kReadBytes)
{
    epoll_event event {};
    event.events = EPOLLIN;
    event.data.fd = wake_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    thread_ = std::thread([this] { run(); });
}

RequestFront::~RequestFront()
{
    stop();
    ::close(wake_);
    ::close(epoll_);
}

// Takes over the descriptor: from here on this class closes it, also when it is stopping or epoll
// refuses it.
void RequestFront::adopt(int fd)
{
    std::lock_guard lock(mutex_);
    if (stopping_) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        return;
    }
    Connection& connection = connections_[fd];
    // Told once for every arrival (edge-triggered): each time, the
    // connection is read until nothing more is there or its request is whole.
    epoll_event event {};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    event.data.fd = fd;
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
        drop(fd);
        return;
    }
    // Reads at once on the caller's thread, so a request that has already arrived can reach ready_
    // before adopt returns.
    next(fd, connection);
}

// Gives a connection back after its worker is done. Until then read and the overdue check leave it
// alone, because answering is set.
void RequestFront::answered(int fd, bool keepOpen)
{
    std::lock_guard lock(mutex_);
    auto found = connections_.find(fd);
    if (found == connections_.end())
        return;
    found->second.answering = false;
    if (stopping_) {
        drop(fd);
        return;
    }
    if (!keepOpen) {
        linger(fd, found->second);
        return;
    }
    ++found->second.answered;
    next(fd, found->second);
}

// Stops the thread first and only then closes connections, so none is being read meanwhile.
// Connections on a worker stay in the table until answered drops them. A later call finds
// stopping_ set and returns.
void RequestFront::stop()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
    }
    // An eventfd takes an eight-byte number; writing it ends epoll_wait at once instead of after
    // its time-out.
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    std::vector<int> held;
    for (const auto& [fd, connection] : connections_) {
        // A worker's connection ends, so the worker is done at once; it is
        // closed when the worker says so.
        if (connection.answering)
            ::shutdown(fd, SHUT_RDWR);
        else
            held.push_back(fd);
    }
    // Dropped after the loop above, since drop erases from the table being walked.
    for (int fd : held)
        drop(fd);
}

// Lingering connections count too; only those on a worker are left out.
std::size_t RequestFront::heldCount()
{
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& [fd, connection] : connections_)
        count += connection.answering ? 0 : 1;
    return count;
}

std::size_t RequestFront::heldBytes()
{
    std::lock_guard lock(mutex_);
    return heldBytes_;
}

// The time-out on epoll_wait keeps the overdue check going when nothing arrives, and lastLook
// keeps it from running on every round when much does. A failed wait returns -1, which skips the
// event loop.
void RequestFront::run()
{
    epoll_event events[kEventsAtOnce];
    auto lastLook = Clock::now();
    while (true) {
        const int count = ::epoll_wait(epoll_, events, kEventsAtOnce, kLookEveryMs);
        // The lock is taken for one connection at a time, so a new
        // connection or a worker's finished one never waits for a whole
        // round of others.
        for (int i = 0; i < count; ++i) {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            if (events[i].data.fd != wake_)
                read(events[i].data.fd);
        }
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
        }
        const auto now = Clock::now();
        if (now - lastLook >= std::chrono::milliseconds(kLookEveryMs)) {
            lastLook = now;
            closeOverdue();
        }
    }
}

// Reads until the socket is empty, because an edge-triggered event is not repeated for bytes left
// behind. It stops early once the request is whole; what remains in the socket is read when next
// runs after the answer.
void RequestFront::read(int fd)
{
    auto found = connections_.find(fd);
    // A connection on a worker is read on once its request is answered.
    if (found == connections_.end() || found->second.answering)
        return;
    Connection& connection = found->second;
    // What a closing connection sends is passed over a bounded amount at a
    // time; its linger time ends it.
    int passedOver = 0;
    while ((connection.closing && passedOver++ < kMostPassedOverReads)
        || (!connection.closing && connection.reader->state() == RequestReader::State::More)) {
        const ssize_t got = ::recv(fd, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // Zero means the client has ended its side, a negative value a real error. The connection
        // reference is dead after drop, hence the return.
        if (got <= 0) {
            drop(fd);
            return;
        }
        if (!connection.closing
            && !take(fd, connection, std::string_view(buffer_.data(), static_cast<std::size_t>(got))))
            return;
    }
    if (!connection.closing)
        decide(fd, connection);
}

// Starts a fresh request with the bytes that came behind the previous one. If 500 bytes arrived
// and the first request used 300, the other 200 are fed here, and may already make a whole request
// that read passes on without receiving anything.
void RequestFront::next(int fd, Connection& connection)
{
    connection.reader = std::make_unique<RequestReader>(bounds_.maxHead, bounds_.maxBody);
    connection.started = false;
    connection.since = Clock::now();
    // Moved out first, because take appends to connection.ahead while reading these bytes.
    const std::string ahead = std::move(connection.ahead);
    connection.ahead.clear();
    if (!take(fd, connection, ahead))
        return;
    read(fd);
}

// Returns false when the connection was refused; it may then be gone, so the caller must not touch
// it again.
bool RequestFront::take(int fd, Connection& connection, std::string_view bytes)
{
    std::size_t used = 0;
    if (connection.reader->state() == RequestReader::State::More) {
        used = connection.reader->feed(bytes);
        if (!connection.started && connection.reader->started()) {
            // The request's time runs from its first byte.
            connection.started = true;
            connection.since = Clock::now();
        }
    }
    connection.ahead.append(bytes.substr(used));
    count(connection);
    // Only an unfinished request is refused for memory: a whole one is about to leave for a
    // worker, which frees its share.
    if (heldBytes_ > bounds_.maxHeld && connection.reader->state() == RequestReader::State::More) {
        refuse(fd, connection, 503);
        return false;
    }
    return true;
}

void RequestFront::decide(int fd, Connection& connection)
{
    switch (connection.reader->state()) {
    case RequestReader::State::Refused:
        refuse(fd, connection, connection.reader->refusal());
        return;
    case RequestReader::State::Whole: {
        // Set before the hand-over, so later events for this connection are ignored while the
        // worker has it.
        connection.answering = true;
        std::string request = connection.reader->take();
        // Counted again after take, as the request's bytes now belong to the worker. ready_ then
        // runs with the lock held, so other connections wait until it returns.
        count(connection);
        ready_(fd, std::move(request), connection.answered);
        return;
    }
    case RequestReader::State::More:
        // The client may be holding its body back until it gets this interim answer.
        if (connection.reader->takeContinue()) {
            constexpr std::string_view goOn = "HTTP/1.1 100 Continue\r\n\r\n";
            [[maybe_unused]] auto sent = ::send(fd, goOn.data(), goOn.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        }
        return;
    }
}

void RequestFront::refuse(int fd, Connection& connection, int status)
{
    const std::string body = refusal_(status);
    const std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status)
        + "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + std::to_string(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
    // Does not wait for a slow client, and a closed connection gives an error instead of SIGPIPE.
    [[maybe_unused]] auto sent = ::send(fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    linger(fd, connection);
}

// Closing a socket with unread bytes can reset the connection and lose the answer, so only the
// sending side ends here and input is still read. The final read may drop the connection, so
// callers return straight after.
void RequestFront::linger(int fd, Connection& connection)
{
    ::shutdown(fd, SHUT_WR);
    connection.closing = true;
    connection.answering = false;
    connection.ahead.clear();
    connection.ahead.shrink_to_fit();
    connection.reader.reset();
    connection.since = Clock::now();
    count(connection);
    read(fd);
}

// Replaces the connection's old share of the total with its present one: a total of 10000 with
// 1000 counted and 400 now held becomes 9400. Capacity is used, not size, since that is the memory
// taken. Must follow each change to the reader or to ahead.
void RequestFront::count(Connection& connection)
{
    const std::size_t held = (connection.reader ? connection.reader->heldBytes() : 0) + connection.ahead.capacity();
    heldBytes_ = heldBytes_ - connection.counted + held;
    connection.counted = held;
}

void RequestFront::drop(int fd)
{
    auto found = connections_.find(fd);
    if (found != connections_.end()) {
        heldBytes_ -= found->second.counted;
        connections_.erase(found);
    }
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

// The meaning of since follows the phase: when lingering began, when waiting for a request began,
// or when its first byte came. A silent connection is closed without an answer, while one with a
// request begun gets a 408.
RequestFront::Overdue RequestFront::overdue(const Connection& connection, Clock::time_point now) const
{
    if (connection.answering)
        return Overdue::No;
    if (connection.closing)
        return now - connection.since > kLingerTime ? Overdue::Close : Overdue::No;
    if (!connection.started)
        return now - connection.since > bounds_.idleTime ? Overdue::Close : Overdue::No;
    return now - connection.since > bounds_.requestTime ? Overdue::Refuse : Overdue::No;
}

void RequestFront::closeOverdue()
{
    std::vector<int> overdueOnes;
    {
        std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        for (const auto& [fd, connection] : connections_) {
            if (overdue(connection, now) != Overdue::No)
                overdueOnes.push_back(fd);
        }
    }
    // One at a time under the lock, looked at again: a worker may have
    // taken one since, or it may have ended and its descriptor be another's.
    const auto now = Clock::now();
    // A descriptor taken over by a newer connection carries a later since, so the second check
    // normally finds it within its time.
    for (int fd : overdueOnes) {
        std::lock_guard lock(mutex_);
        auto found = connections_.find(fd);
        if (stopping_ || found == connections_.end())
            continue;
        switch (overdue(found->second, now)) {
        case Overdue::Close:
            drop(fd);
            break;
        case Overdue::Refuse:
            refuse(fd, found->second, 408);
            break;
        case Overdue::No:
            break;
        }
    }
}
