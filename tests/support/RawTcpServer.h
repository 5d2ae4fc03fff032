#pragma once

// A tiny TCP server on 127.0.0.1 at a free port that plays a script per
// connection: read the request, send raw bytes, pause, reset or close. For
// faults an HTTP server will not produce (a reset mid-body, a short body,
// silence). Header-only. Every wait is bounded and ends when the server stops.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class RawTcpServer {
public:
    class Connection {
    public:
        Connection(RawTcpServer& server, int fd)
            : server_(server)
            , fd_(fd)
        {
        }
        // Reads until the end of the request header (and the body its
        // Content-Length announces); bounded by `seconds`.
        std::string readRequest(double seconds = 2.0)
        {
            std::string in;
            auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            std::size_t need = std::string::npos;
            while (std::chrono::steady_clock::now() < deadline && !server_.stopping()) {
                if (need == std::string::npos) {
                    auto end = in.find("\r\n\r\n");
                    if (end != std::string::npos) {
                        need = end + 4 + contentLength(in.substr(0, end));
                    }
                }
                if (need != std::string::npos && in.size() >= need)
                    break;
                pollfd p { fd_, POLLIN, 0 };
                if (::poll(&p, 1, 20) <= 0)
                    continue;
                char buf[4096];
                auto n = ::recv(fd_, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                in.append(buf, static_cast<std::size_t>(n));
            }
            return in;
        }
        bool send(const std::string& bytes) { return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) >= 0; }
        // Sends `piece` again and again until `total` bytes have gone, the
        // peer has closed, or the server stops; between pieces waits
        // `gapSeconds`. Returns the bytes sent. Never blocks on a peer that
        // stopped reading.
        std::size_t stream(const std::string& piece, std::size_t total, double gapSeconds = 0)
        {
            std::size_t sent = 0;
            std::size_t at = 0;
            while (sent < total && !server_.stopping()) {
                pollfd p { fd_, POLLOUT, 0 };
                int ready = ::poll(&p, 1, 20);
                if (ready < 0 || (ready > 0 && (p.revents & (POLLERR | POLLHUP))))
                    break;
                if (ready == 0)
                    continue;
                std::size_t want = std::min(piece.size() - at, total - sent);
                auto n = ::send(fd_, piece.data() + at, want, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    continue;
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
                at += static_cast<std::size_t>(n);
                if (at == piece.size()) {
                    at = 0;
                    if (gapSeconds > 0)
                        pause(gapSeconds);
                }
            }
            return sent;
        }
        // Waits up to `seconds`, or less when the server stops.
        void pause(double seconds) { server_.waitStopping(seconds); }
        // Ends the connection with a TCP reset rather than a clean close.
        void reset()
        {
            linger l { 1, 0 };
            ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            closeNow();
        }
        void closeNow()
        {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = -1;
        }
        ~Connection() { closeNow(); }

    private:
        static std::size_t contentLength(const std::string& head)
        {
            std::string lower;
            for (char c : head)
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            auto at = lower.find("\r\ncontent-length:");
            return at == std::string::npos ? 0 : std::stoul(head.substr(at + 17));
        }
        RawTcpServer& server_;
        int fd_;
    };
    using Script = std::function<void(Connection&)>;

    explicit RawTcpServer(Script script)
        : script_(std::move(script))
    {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listenFd_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptThread_ = std::thread([this] { acceptLoop(); });
    }
    ~RawTcpServer() { stop(); }
    RawTcpServer(const RawTcpServer&) = delete;
    RawTcpServer& operator=(const RawTcpServer&) = delete;

    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            if (stop_)
                return;
            stop_ = true;
        }
        cv_.notify_all();
        acceptThread_.join();
        for (auto& t : workers_)
            t.join();
        ::close(listenFd_);
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int connectionCount() const { return connections_.load(); }

    bool stopping() const
    {
        std::lock_guard lock(mutex_);
        return stop_;
    }
    void waitStopping(double seconds)
    {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stop_; });
    }

private:
    void acceptLoop()
    {
        while (!stopping()) {
            pollfd p { listenFd_, POLLIN, 0 };
            if (::poll(&p, 1, 20) <= 0)
                continue;
            int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++connections_;
            workers_.emplace_back([this, fd] {
                Connection c(*this, fd);
                script_(c);
            });
        }
    }

    Script script_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<int> connections_ { 0 };
    std::thread acceptThread_;
    std::vector<std::thread> workers_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool stop_ = false;
};

} // namespace testing_support
