#include "RequestFront.h"

#include <algorithm>
#include <cctype>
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

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// Whether the bytes so far hold a request to hand on: a whole one, or one
// whose head is in and whose body is more than the front looks at, comes in
// chunks or waits for the service's word to come ("Expect: 100-continue",
// which the worker answers), or a head too long to wait for (the worker
// refuses it).
bool requestIsIn(std::string_view bytes, bool full)
{
    const auto headEnd = bytes.find("\r\n\r\n");
    if (headEnd == std::string_view::npos)
        return full;
    std::size_t length = 0;
    std::string_view head = bytes.substr(0, headEnd + 2);
    for (std::size_t at = head.find("\r\n"); at != std::string_view::npos && at + 2 < head.size();) {
        const std::size_t next = head.find("\r\n", at + 2);
        const std::string_view line = head.substr(at + 2, next - at - 2);
        at = next;
        if (startsWithNoCase(line, "transfer-encoding:") || startsWithNoCase(line, "expect:"))
            return true;
        if (startsWithNoCase(line, "content-length:")) {
            std::string_view value = line.substr(15);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            length = 0;
            for (char c : value) {
                if (c < '0' || c > '9')
                    break;
                length
                    = std::min<std::size_t>(length * 10 + static_cast<std::size_t>(c - '0'), RequestFront::kPeekBytes);
            }
        }
    }
    return headEnd + 4 + length <= bytes.size() || headEnd + 4 + length > RequestFront::kPeekBytes;
}

} // namespace

RequestFront::RequestFront(std::chrono::milliseconds requestTime, std::chrono::milliseconds idleTime, Ready ready)
    : requestTime_(requestTime)
    , idleTime_(idleTime)
    , ready_(std::move(ready))
    , epoll_(::epoll_create1(EPOLL_CLOEXEC))
    , wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , peek_(kPeekBytes)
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

void RequestFront::adopt(int fd, std::size_t answered)
{
    std::lock_guard lock(mutex_);
    if (stopping_) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        return;
    }
    held_[fd] = Held { std::chrono::steady_clock::now(), answered, false };
    // Told once for every arrival (edge-triggered), and at once for bytes
    // already there; the bytes stay in the socket for the worker.
    epoll_event event {};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    event.data.fd = fd;
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0)
        drop(fd);
}

void RequestFront::stop()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    while (!held_.empty())
        drop(held_.begin()->first);
}

std::size_t RequestFront::heldCount()
{
    std::lock_guard lock(mutex_);
    return held_.size();
}

void RequestFront::run()
{
    epoll_event events[kEventsAtOnce];
    auto lastLook = std::chrono::steady_clock::now();
    while (true) {
        const int count = ::epoll_wait(epoll_, events, kEventsAtOnce, kLookEveryMs);
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        for (int i = 0; i < count; ++i) {
            if (events[i].data.fd != wake_)
                look(events[i].data.fd);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - lastLook >= std::chrono::milliseconds(kLookEveryMs)) {
            lastLook = now;
            closeOverdue();
        }
    }
}

void RequestFront::look(int fd)
{
    auto found = held_.find(fd);
    if (found == held_.end())
        return;
    const ssize_t got = ::recv(fd, peek_.data(), peek_.size(), MSG_PEEK | MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        drop(fd);
        return;
    }
    if (got < 0)
        return;
    if (!found->second.started) {
        // The request's time runs from its first byte.
        found->second.started = true;
        found->second.since = std::chrono::steady_clock::now();
    }
    if (!requestIsIn(std::string_view(peek_.data(), static_cast<std::size_t>(got)),
            static_cast<std::size_t>(got) == peek_.size()))
        return;
    const std::size_t answered = found->second.answered;
    held_.erase(found);
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    ready_(fd, answered);
}

void RequestFront::drop(int fd)
{
    held_.erase(fd);
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

void RequestFront::closeOverdue()
{
    const auto now = std::chrono::steady_clock::now();
    std::vector<int> overdue;
    for (const auto& [fd, held] : held_) {
        if (now - held.since > (held.started ? requestTime_ : idleTime_))
            overdue.push_back(fd);
    }
    for (int fd : overdue)
        drop(fd);
}
