#pragma once

// A small HTTP/1.1 server for the request benchmarks: one thread, one epoll
// set, in a process of its own (forked before the benchmark starts any
// thread), answering every GET and POST with the same reply on kept
// connections. It has no thread per connection and listens with the
// system's full backlog, so a burst of connections never waits on it. It
// counts the bytes it reads and writes per request, so a benchmark can
// check that both sides sent the same.

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_map>

namespace bench {

class EpollServer {
public:
    struct Counts {
        std::uint64_t requests = 0;
        std::uint64_t bytesIn = 0;
        std::uint64_t bytesOut = 0;
    };

    // Listens on 127.0.0.1 at a free port; `reply` is the body of every answer.
    explicit EpollServer(std::string reply)
    {
        response_ = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
            + std::to_string(reply.size()) + "\r\n\r\n" + reply;
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in at {};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(listenFd_, SOMAXCONN) != 0)
            return;
        socklen_t size = sizeof at;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&at), &size);
        port_ = ntohs(at.sin_port);
    }
    ~EpollServer()
    {
        if (child_ > 0) {
            ::close(control_);
            ::waitpid(child_, nullptr, 0);
        }
        ::close(listenFd_);
    }
    EpollServer(const EpollServer&) = delete;
    EpollServer& operator=(const EpollServer&) = delete;

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Forks the serving process, on `core` when it is not negative. It ends
    // when this process closes its end of the control pipe or ends.
    bool start(int core)
    {
        if (port_ <= 0)
            return false;
        int control[2], counts[2];
        if (::pipe(control) != 0 || ::pipe(counts) != 0)
            return false;
        child_ = ::fork();
        if (child_ < 0)
            return false;
        if (child_ == 0) {
            ::close(control[1]);
            ::close(counts[0]);
            if (core >= 0) {
                cpu_set_t set;
                CPU_ZERO(&set);
                CPU_SET(core, &set);
                ::sched_setaffinity(0, sizeof set, &set);
            }
            serve(control[0], counts[1]);
            ::_exit(0);
        }
        ::close(control[0]);
        ::close(counts[1]);
        control_ = control[1];
        counts_ = counts[0];
        return true;
    }

    // The counts so far: the serving process answers a byte on the control
    // pipe with them.
    Counts counts()
    {
        Counts c;
        char ask = 'c';
        if (::write(control_, &ask, 1) == 1) {
            std::size_t got = 0;
            auto* into = reinterpret_cast<char*>(&c);
            while (got < sizeof c) {
                ssize_t n = ::read(counts_, into + got, sizeof c - got);
                if (n <= 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
        }
        return c;
    }

private:
    struct Connection {
        std::string in;
        std::size_t outAt = 0;
        std::string out;
    };

    // Whole requests at the front of `in`: each is answered. Returns false
    // on a request it cannot read.
    bool answer(Connection& c)
    {
        for (;;) {
            auto end = c.in.find("\r\n\r\n");
            if (end == std::string::npos)
                return true;
            std::size_t length = 0;
            // Header names are matched without case; only Content-Length matters.
            std::size_t at = 0;
            while (at < end) {
                std::size_t next = c.in.find("\r\n", at);
                if (next == std::string::npos || next > end)
                    next = end;
                if (next - at > 15 && ::strncasecmp(c.in.data() + at, "content-length:", 15) == 0)
                    length = std::strtoul(c.in.c_str() + at + 15, nullptr, 10);
                at = next + 2;
            }
            std::size_t whole = end + 4 + length;
            if (c.in.size() < whole)
                return true;
            c.in.erase(0, whole);
            c.out += response_;
            ++counts_now_.requests;
        }
    }

    void flush(int epoll, int fd, Connection& c)
    {
        while (c.outAt < c.out.size()) {
            ssize_t n = ::send(fd, c.out.data() + c.outAt, c.out.size() - c.outAt, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            c.outAt += static_cast<std::size_t>(n);
            counts_now_.bytesOut += static_cast<std::uint64_t>(n);
        }
        if (c.outAt == c.out.size()) {
            c.out.clear();
            c.outAt = 0;
        }
        epoll_event ev {};
        ev.events = EPOLLIN | (c.out.empty() ? 0u : static_cast<unsigned>(EPOLLOUT));
        ev.data.fd = fd;
        ::epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &ev);
    }

    void serve(int control, int countsOut)
    {
        int epoll = ::epoll_create1(EPOLL_CLOEXEC);
        epoll_event ev {};
        ev.events = EPOLLIN;
        ev.data.fd = listenFd_;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, listenFd_, &ev);
        ev.data.fd = control;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, control, &ev);
        std::unordered_map<int, Connection> connections;
        char buffer[16384];
        epoll_event ready[256];
        for (;;) {
            int count = ::epoll_wait(epoll, ready, 256, -1);
            if (count < 0 && errno != EINTR)
                return;
            for (int i = 0; i < count; ++i) {
                int fd = ready[i].data.fd;
                if (fd == control) {
                    char ask;
                    if (::read(control, &ask, 1) != 1)
                        return;
                    ssize_t ignored = ::write(countsOut, &counts_now_, sizeof counts_now_);
                    (void)ignored;
                    continue;
                }
                if (fd == listenFd_) {
                    for (;;) {
                        int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                        if (client < 0)
                            break;
                        int one = 1;
                        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                        epoll_event add {};
                        add.events = EPOLLIN;
                        add.data.fd = client;
                        ::epoll_ctl(epoll, EPOLL_CTL_ADD, client, &add);
                        connections[client];
                    }
                    continue;
                }
                auto found = connections.find(fd);
                if (found == connections.end())
                    continue;
                Connection& c = found->second;
                bool closed = false;
                if (ready[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
                    for (;;) {
                        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                        if (n > 0) {
                            counts_now_.bytesIn += static_cast<std::uint64_t>(n);
                            c.in.append(buffer, static_cast<std::size_t>(n));
                            continue;
                        }
                        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                            closed = true;
                        break;
                    }
                    if (!closed && !answer(c))
                        closed = true;
                }
                if (closed) {
                    ::epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
                    ::close(fd);
                    connections.erase(found);
                    continue;
                }
                flush(epoll, fd, c);
            }
        }
    }

    std::string response_;
    int listenFd_ = -1;
    int port_ = 0;
    pid_t child_ = -1;
    int control_ = -1;
    int counts_ = -1;
    Counts counts_now_;
};

} // namespace bench
