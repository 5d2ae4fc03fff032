#pragma once

// An HTTP proxy on 127.0.0.1 that stands between the app and its service and
// breaks what a test tells it to, per request path: a delay, a hang (no
// answer until the proxy stops), a reset, a reply cut short, a status of its
// own (with extra header lines), or the service's relogin reply. Every other
// request passes to the service unchanged. One request per connection (the
// proxy answers "Connection: close"). Header-only; every wait is bounded and
// ends when the proxy stops.

#include "RawTcpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

class FaultProxy {
public:
    enum class Fault { Pass, Delay, Hang, Reset, Cut, Status, Relogin };
    struct Rule {
        std::string path; // a part of the request line's path
        Fault fault = Fault::Pass;
        int status = 0; // Status: the code
        std::string headers; // Status: extra header lines, each ending "\r\n"
        double seconds = 0; // Delay: real seconds before passing on
        int times = -1; // how many requests it breaks (-1: all)
    };

    explicit FaultProxy(int upstreamPort)
        : upstreamPort_(upstreamPort)
        , server_([this](RawTcpServer::Connection& c) { serve(c); })
    {
    }

    int port() const { return server_.port(); }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port()); }
    void stop() { server_.stop(); }

    // Adds a rule; the first rule whose path matches (and has times left) wins.
    void add(Rule rule)
    {
        std::lock_guard lock(mutex_);
        rules_.push_back(std::move(rule));
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        rules_.clear();
    }
    // The paths of the requests seen, each with the fault applied.
    std::vector<std::pair<std::string, Fault>> seen() const
    {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    int count(const std::string& path, Fault fault) const
    {
        int n = 0;
        for (const auto& [p, f] : seen())
            n += p.find(path) != std::string::npos && f == fault;
        return n;
    }

    static constexpr const char* kReloginBody = R"({"result":false,"status":-2,"message":"登录已失效，请重新登录"})";

private:
    Rule ruleFor(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        for (auto& rule : rules_) {
            if (rule.times == 0 || path.find(rule.path) == std::string::npos)
                continue;
            if (rule.times > 0)
                --rule.times;
            seen_.emplace_back(path, rule.fault);
            return rule;
        }
        seen_.emplace_back(path, Fault::Pass);
        return {};
    }

    static std::string pathOf(const std::string& request)
    {
        auto start = request.find(' ');
        auto end = start == std::string::npos ? start : request.find(' ', start + 1);
        return end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
    }

    static std::string reply(int status, const std::string& headers, const std::string& body)
    {
        return "HTTP/1.1 " + std::to_string(status) + " Fault\r\nContent-Type: application/json\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" + body;
    }

    // The request with "Connection: close", so the service ends its reply by closing.
    static std::string closing(const std::string& request)
    {
        auto end = request.find("\r\n\r\n");
        if (end == std::string::npos)
            return request;
        std::string head = request.substr(0, end);
        std::string out;
        std::size_t at = 0;
        while (at < head.size()) {
            auto next = head.find("\r\n", at);
            std::string line = head.substr(at, next == std::string::npos ? std::string::npos : next - at);
            std::string lower;
            for (char ch : line)
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (lower.rfind("connection:", 0) != 0)
                out += line + "\r\n";
            if (next == std::string::npos)
                break;
            at = next + 2;
        }
        return out + "Connection: close\r\n\r\n" + request.substr(end + 4);
    }

    // The service's whole reply to `request` ("" when it cannot be reached).
    // With `relay` each piece goes on to the app as it comes, so a stream
    // (the push stream) reaches the app while it is open.
    std::string forward(const std::string& request, RawTcpServer::Connection* relay = nullptr)
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(upstreamPort_));
        std::string in;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            const std::string out = closing(request);
            ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < deadline && !server_.stopping()) {
                pollfd p { fd, POLLIN, 0 };
                if (::poll(&p, 1, 20) <= 0)
                    continue;
                char buf[8192];
                auto n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                if (relay) {
                    if (!relay->send(std::string(buf, static_cast<std::size_t>(n))))
                        break;
                    // A stream idle for a while is still open.
                    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                    continue;
                }
                in.append(buf, static_cast<std::size_t>(n));
            }
        }
        ::close(fd);
        return in;
    }

    void serve(RawTcpServer::Connection& c)
    {
        const std::string request = c.readRequest(5.0);
        if (request.empty())
            return;
        const Rule rule = ruleFor(pathOf(request));
        switch (rule.fault) {
        case Fault::Hang:
            c.pause(3600);
            return;
        case Fault::Reset:
            c.reset();
            return;
        case Fault::Status:
            c.send(reply(rule.status, rule.headers, R"({"result":false,"message":"fault"})"));
            return;
        case Fault::Relogin:
            c.send(reply(200, "", kReloginBody));
            return;
        case Fault::Cut: {
            const std::string whole = forward(request);
            auto body = whole.find("\r\n\r\n");
            std::size_t keep = body == std::string::npos ? whole.size() / 2 : body + 4 + (whole.size() - body - 4) / 2;
            c.send(whole.substr(0, keep));
            return;
        }
        case Fault::Delay:
            c.pause(rule.seconds);
            [[fallthrough]];
        case Fault::Pass:
            forward(request, &c);
            return;
        }
    }

    int upstreamPort_;
    mutable std::mutex mutex_;
    std::vector<Rule> rules_;
    std::vector<std::pair<std::string, Fault>> seen_;
    RawTcpServer server_;
};

} // namespace testing_support
