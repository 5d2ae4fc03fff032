/*
 * Talks to a server on the loopback address in raw bytes, and finds that server's own ends of the
 * connections from inside the process. The socket is non-blocking from the start, so the
 * constructor only begins the handshake and waitConnected() should succeed before anything is
 * sent. The waits use poll with a time limit. The reading methods share one stream but keep
 * received text in local variables, so bytes read beyond what a call returns are gone for the next
 * call. The walk over server connections needs Linux's /proc and a server running in the same
 * process.
 */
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
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace standin_testing {

// A raw TCP connection to the stand-in, closed when it goes.
class RawConnection {
public:
    // Connects without waiting; `connected` tells when the handshake is done.
    explicit RawConnection(int port)
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0))
    {
        // On a non-blocking socket connect() normally fails with EINPROGRESS while the handshake
        // runs, so its result is not read here; waitConnected() asks the socket for the outcome.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~RawConnection()
    {
        // The descriptor is -1 when socket() failed, and then there is nothing to close.
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time, perhaps after the number had been
    // given to another socket.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // The object still owns the descriptor, so callers must not close it.
    int fd() const { return fd_; }

    bool waitConnected(int milliseconds) const
    {
        pollfd wanted { fd_, POLLOUT, 0 };
        if (::poll(&wanted, 1, milliseconds) != 1)
            return false;
        // A refused connection also ends the poll, so SO_ERROR decides: 0 means connected,
        // anything else is the reason it failed.
        int error = 0;
        socklen_t size = sizeof error;
        return ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }

    bool send(const std::string& text) const
    {
        // One call must take the whole text; a partial send counts as false. MSG_NOSIGNAL makes a
        // closed peer an error instead of a SIGPIPE that would end the process.
        return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }

    // Sends all of a text larger than the socket takes at once; false when
    // the server closed first or it took longer than the time.
    bool sendAll(const std::string& text, int milliseconds) const
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (std::size_t sent = 0; sent < text.size();) {
            pollfd wanted { fd_, POLLOUT, 0 };
            // Polling in slices of 100 ms brings the loop back to check the deadline even when the
            // socket never becomes writable.
            if (std::chrono::steady_clock::now() >= deadline || ::poll(&wanted, 1, 100) < 0)
                return false;
            if (!(wanted.revents & POLLOUT))
                continue;
            const ssize_t put = ::send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (put < 0 && errno != EAGAIN)
                return false;
            // Only what the kernel took is counted: if 60000 of 100000 bytes went out, the next
            // send starts at 60000. After EAGAIN nothing is added and the loop tries again.
            sent += put > 0 ? static_cast<std::size_t>(put) : 0;
        }
        return true;
    }

    // Reads `count` responses with Content-Length bodies, in the order they
    // came; fewer when the server closed or they took longer than the time.
    std::vector<std::string> readResponses(std::size_t count, int milliseconds) const
    {
        std::vector<std::string> responses;
        std::string text;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        // Text already received is parsed before more is read, so several responses arriving in
        // one recv are split without waiting.
        while (responses.size() < count) {
            const auto headerEnd = text.find("\r\n\r\n");
            const auto at = text.find("Content-Length: ");
            // The length must stand before the blank line, so the same words inside a body are not
            // taken for the header.
            if (headerEnd != std::string::npos && at != std::string::npos && at < headerEnd) {
                // The 4 skips the blank line and the 16 skips "Content-Length: ". With headerEnd
                // at 40 and a length of 5, the response ends at 49.
                const std::size_t end = headerEnd + 4 + std::stoul(text.substr(at + 16));
                if (text.size() >= end) {
                    responses.push_back(text.substr(0, end));
                    text.erase(0, end);
                    continue;
                }
            }
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd wanted { fd_, POLLIN, 0 };
            // All reads share one deadline. The check for time left comes first because poll takes
            // a negative timeout as waiting forever.
            if (left.count() <= 0 || ::poll(&wanted, 1, static_cast<int>(left.count())) != 1)
                break;
            char buffer[4096];
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return responses;
    }

    // The status of a response ("HTTP/1.1 200 OK..."), or 0.
    static int statusOf(const std::string& response)
    {
        // "HTTP/1.1 " is 9 characters long, so the three digits of the code start at index 9.
        return response.size() > 12 && response.starts_with("HTTP/1.") ? std::stoi(response.substr(9, 3)) : 0;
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
                    // Returns headers and body together, along with anything that arrived after
                    // the body.
                    if (text.size() >= headerEnd + 4 + length)
                        return text;
                }
            }
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count());
            pollfd wanted { fd_, POLLIN, 0 };
            // The time can run out between the loop's check and this line, so at least 1 ms is
            // passed; a negative value would make poll wait without limit.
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
            // A recv of 0 is an orderly close and an error such as a reset counts as closed too,
            // while EAGAIN means still open. Data that arrives first is dropped and the wait goes
            // on.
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
        // The whole text is searched each time, so a marker split between two reads is still
        // found.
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

// Calls `each` with the descriptor of every connection this process
// accepted on the loopback port.
inline void forEachServerConnection(int port, const std::function<void(int fd)>& each)
{
    std::error_code error;
    std::filesystem::directory_iterator end;
    // The error_code forms keep the walk from throwing; a failure simply ends it.
    for (std::filesystem::directory_iterator it("/proc/self/fd", error); !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Nine digits at most always fit an int, so stoi cannot overflow.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name.size() > 9)
            continue;
        const int fd = std::stoi(name);
        sockaddr_in own {};
        sockaddr_in peer {};
        socklen_t ownSize = sizeof own;
        socklen_t peerSize = sizeof peer;
        // The local port must be the server's, which leaves out the client ends, where it is the
        // peer's port. The listening socket has that port too, but getpeername fails on it because
        // it has no peer.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownSize) == 0 && own.sin_family == AF_INET
            && ntohs(own.sin_port) == port && ntohl(own.sin_addr.s_addr) == INADDR_LOOPBACK
            && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0)
            each(fd);
    }
}

} // namespace standin_testing
