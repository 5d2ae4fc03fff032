#pragma once

// An HTTP server on 127.0.0.1 at a free port, for transport tests and
// benchmarks. Header-only, so benchmarks can use it without test_support.
// Routes are added to `server()` before `start()`; every request is recorded.

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackServer {
public:
    struct Seen {
        std::string method;
        std::string path; // without the query
        std::string target; // with the query
        httplib::Headers headers;
        httplib::Params params;
        httplib::MultipartFormDataMap files;
        std::string body;

        std::string header(const std::string& name) const
        {
            auto it = headers.find(name);
            return it == headers.end() ? std::string() : it->second;
        }
        std::string param(const std::string& name) const
        {
            auto it = params.find(name);
            return it == params.end() ? std::string() : it->second;
        }
    };

    // Without keep-alive each connection closes after one reply, so stopping
    // never waits for an idle client connection.
    explicit LoopbackServer(bool keepAlive = false)
    {
        server_.set_keep_alive_max_count(keepAlive ? 100000 : 1);
        // Replies leave at once rather than waiting for the client's ack.
        server_.set_tcp_nodelay(true);
        server_.set_keep_alive_timeout(1);
        server_.set_read_timeout(2, 0);
        server_.set_write_timeout(2, 0);
        // Recorded before the reply is written, so a client that has its reply
        // finds its request here.
        server_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex_);
            ++count_;
            if (keepRequests_)
                seen_.push_back({ req.method, req.path, req.target, req.headers, req.params, req.files, req.body });
        });
        server_.set_socket_options([this](socket_t sock) {
            int one = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&one), sizeof one);
            listenFd_ = sock;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The library listens with a backlog of 5, which a burst of new
        // connections overflows (they then wait a second for a retry):
        // listening again on the same socket raises it.
        if (listenFd_ >= 0)
            ::listen(listenFd_, SOMAXCONN);
    }
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return server_; }

    // Counts requests without keeping them (benchmarks send many thousands),
    // so `requests()` stays empty. Before `start()`.
    LoopbackServer& countOnly()
    {
        keepRequests_ = false;
        return *this;
    }

    // Answers `path` (GET and POST) with `body`.
    LoopbackServer& reply(
        const std::string& path, std::string body, int status = 200, std::string contentType = "application/json")
    {
        auto handler = [body, status, contentType](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, contentType.c_str());
        };
        server_.Get(path, handler);
        server_.Post(path, handler);
        return *this;
    }

    void start()
    {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Bounded wait for the accept loop.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop()
    {
        if (!thread_.joinable())
            return;
        server_.stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return base() + path; }

    std::vector<Seen> requests() const
    {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::size_t requestCount() const
    {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    socket_t listenFd_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
    std::size_t count_ = 0;
    bool keepRequests_ = true;
};

} // namespace testing_support
