#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>

namespace standin_testing {

// A raw TCP connection to the stand-in, closed when it goes.
class RawConnection {
public:
    // Connects without waiting; `connected` tells when the handshake is done.
    explicit RawConnection(int port)
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~RawConnection()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    int fd() const { return fd_; }

    bool waitConnected(int milliseconds) const
    {
        pollfd wanted { fd_, POLLOUT, 0 };
        if (::poll(&wanted, 1, milliseconds) != 1)
            return false;
        int error = 0;
        socklen_t size = sizeof error;
        return ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }

    bool send(const std::string& text) const
    {
        return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }

    // Reads one response with a Content-Length body; "" when the server
    // closed the connection or nothing came within the time.
    std::string readResponse(int milliseconds) const
    {
        std::string text;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < deadline) {
            auto headerEnd = text.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                auto at = text.find("Content-Length: ");
                if (at != std::string::npos && at < headerEnd) {
                    std::size_t length = std::stoul(text.substr(at + 16));
                    if (text.size() >= headerEnd + 4 + length)
                        return text;
                }
            }
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count());
            pollfd wanted { fd_, POLLIN, 0 };
            if (::poll(&wanted, 1, std::max(left, 1)) != 1)
                continue;
            char buffer[4096];
            ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0)
                return {};
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return {};
    }

    // Whether the server closed the connection within the time.
    bool closedByServer(int milliseconds) const
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd wanted { fd_, POLLIN, 0 };
            if (::poll(&wanted, 1, 100) != 1)
                continue;
            char buffer[256];
            ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got == 0 || (got < 0 && errno != EAGAIN))
                return true;
        }
        return false;
    }

    // Reads until the text read holds `marker`; what was read (with the
    // marker), or "" when the server closed or nothing came within the time.
    std::string readUntil(const std::string& marker, int milliseconds) const
    {
        std::string text;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (text.find(marker) == std::string::npos) {
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count());
            pollfd wanted { fd_, POLLIN, 0 };
            if (left <= 0 || ::poll(&wanted, 1, left) != 1)
                return {};
            char buffer[4096];
            ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0)
                return {};
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }

private:
    int fd_;
};

} // namespace standin_testing
