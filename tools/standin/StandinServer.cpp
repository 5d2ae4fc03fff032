#include "StandinServer.h"

#include "AccessTable.h"
#include "ApiReply.h"
#include "CheckText.h"
#include "CoursewareFiles.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"
#include "OperationTable.h"
#include "PngPicture.h"
#include "PushHub.h"
#include "PushPayloads.h"
#include "RequestFront.h"
#include "SessionStore.h"
#include "SmsCodeStore.h"
#include "Tasks.h"
#include "WebPages.h"
#include "WebTestPages.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include <httplib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <vector>

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr const char* kPicturePath = "/img/";
constexpr const char* kFilePath = "/files/";
// Bounds on what a request may carry.
constexpr std::size_t kMaxBodyBytes = 8 * 1024 * 1024;
constexpr std::size_t kMaxParams = 200;
constexpr std::size_t kMaxKeyBytes = 64;
constexpr std::size_t kMaxValueBytes = 64 * 1024;
constexpr std::size_t kMaxPictureName = 64;
constexpr std::uintmax_t kMaxPictureFile = 4 * 1024 * 1024;
// Longest module or operation name.
constexpr std::size_t kMaxNameBytes = 64;
// Milliseconds to wait for the listening loop to run.
constexpr int kStartWaitSteps = 5000;
// Connections that may wait to be accepted: a burst of thousands (slow
// clients refused together at their deadline and back at once) must not
// overflow the queue, as a connection dropped there is retried by its client
// only after a second or more. The kernel holds it to its own bound
// (net.core.somaxconn, 4096 by default).
constexpr int kListenBacklog = 4096;
// A connection holds a worker only while its request, read whole by the
// front, is answered, or while it holds a push stream: enough for a burst of
// requests beside every push stream the server may hold.
constexpr std::size_t kFirstWorkers = 8;
constexpr std::size_t kRequestWorkers = 768;
// The longest head of a request (its trailers included, if chunked).
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
// An idle kept-alive connection is closed after this long, so its worker
// is free again and stopping never waits longer.
constexpr time_t kKeepAliveSeconds = 2;
constexpr time_t kWriteTimeoutSeconds = 10;
constexpr std::size_t kKeepAliveRequests = 100;
// Pictures kept once read or drawn; beyond that the cache starts again.
constexpr std::size_t kMaxCachedPictures = 256;

constexpr const char* kPushPath = "/push/connect";
// A push stream's worker looks this often whether its client is still there.
constexpr std::chrono::milliseconds kPushPollTime { 1000 };
// An idle connection's peer is asked by the kernel whether it is still there
// after this long without traffic, then every interval; after this many
// unanswered probes the connection fails, so a device that vanished without
// closing its stream is let go within 60 + 3 x 10 = 90 seconds, and nothing is
// written on an idle stream.
constexpr int kKeepAliveIdleSeconds = 60;
constexpr int kKeepAliveIntervalSeconds = 10;
constexpr int kKeepAliveProbes = 3;
// How often sessions whose time to live ran out are ended.
constexpr std::chrono::milliseconds kSessionClockTick { 100 };
// Device tokens are hexadecimal texts of at most this many digits.
constexpr std::size_t kMaxDeviceTokenDigits = 128;

bool isDeviceToken(const std::string& text)
{
    return !text.empty() && text.size() <= kMaxDeviceTokenDigits
        && std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The HTTP library's server with a listen backlog of our choosing (the
// library listens with a backlog of 5, and Linux takes a new backlog for a
// socket that already listens), whose accepted connections go to the request
// front rather than to a worker each, and which answers one request of a
// connection at a time for the worker the front hands it to.
class BackloggedServer : public httplib::Server {
public:
    bool deepenBacklog(int backlog)
    {
        socket_t listening = svr_sock_;
        return listening != INVALID_SOCKET && ::listen(listening, backlog) == 0;
    }

    // Where accepted connections go; set before listening.
    std::function<void(int fd)> accepted;

    // Reads, routes and answers one request from the stream; false when the
    // connection is to be closed after it.
    bool answerOne(httplib::Stream& stream, bool last)
    {
        bool closed = false;
        const bool answered = process_request(stream, last, closed, nullptr);
        return answered && !closed && !last;
    }

private:
    bool process_and_close_socket(socket_t sock) override
    {
        accepted(sock);
        return true;
    }
};

// The library runs the job of each accepted connection on its task queue;
// that job only passes the connection to the front, so it runs at once.
class AtOnce : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> job) override { job(); }
    void shutdown() override { }
};

// One connection as the library's stream, for one request the front read
// whole: reads take the request's bytes, writes go to the connection and
// wait up to the write time.
class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(int fd, std::string request, int writeMs)
        : fd_(fd)
        , request_(std::move(request))
        , writeMs_(writeMs)
    {
    }

    bool is_readable() const override { return read_ < request_.size(); }

    bool is_writable() const override
    {
        if (!waitFor(POLLOUT, writeMs_))
            return false;
        // A peer that closed its end is not written to.
        pollfd state { fd_, POLLIN, 0 };
        if (::poll(&state, 1, 0) == 1 && (state.revents & (POLLHUP | POLLERR)))
            return false;
        char byte;
        return !(state.revents & POLLIN) || ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) != 0;
    }

    ssize_t read(char* ptr, size_t size) override
    {
        const std::size_t taken = std::min(size, request_.size() - read_);
        std::memcpy(ptr, request_.data() + read_, taken);
        read_ += taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!waitFor(POLLOUT, writeMs_))
            return -1;
        return ::send(fd_, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { address(::getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { address(::getsockname, ip, port); }
    socket_t socket() const override { return fd_; }

private:
    bool waitFor(short events, int ms) const
    {
        pollfd state { fd_, events, 0 };
        int ready;
        do
            ready = ::poll(&state, 1, ms);
        while (ready < 0 && errno == EINTR);
        return ready == 1 && (state.revents & events);
    }

    void address(int (*name)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const
    {
        sockaddr_in address {};
        socklen_t size = sizeof address;
        if (name(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0 || address.sin_family != AF_INET)
            return;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
        ip = text;
        port = ntohs(address.sin_port);
    }

    const int fd_;
    const std::string request_;
    std::size_t read_ = 0;
    const int writeMs_;
};

} // namespace

// Workers made as requests need them, up to a bound: a new one starts
// whenever a request is ready and none is idle. A worker idle for a while
// ends, down to the first few, so the pool shrinks back after a burst.
class GrowingPool {
public:
    GrowingPool(std::size_t first, std::size_t most, std::chrono::milliseconds idleEnd)
        : first_(first)
        , most_(most)
        , idleEnd_(idleEnd)
    {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < first; ++i)
            addWorker();
    }

    void enqueue(std::function<void()> job)
    {
        std::vector<std::thread> ended;
        {
            std::lock_guard lock(mutex_);
            ended.swap(ended_);
            jobs_.push_back(std::move(job));
            if (idle_ < jobs_.size() && workers_.size() < most_)
                addWorker();
        }
        wake_.notify_one();
        for (auto& thread : ended)
            thread.join();
    }

    void shutdown()
    {
        std::map<std::uint64_t, std::thread> workers;
        std::vector<std::thread> ended;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // Workers end one by one as their jobs do; none is added now.
        while (true) {
            {
                std::lock_guard lock(mutex_);
                workers.swap(workers_);
                ended.swap(ended_);
            }
            if (workers.empty() && ended.empty())
                return;
            for (auto& [id, thread] : workers)
                thread.join();
            for (auto& thread : ended)
                thread.join();
            workers.clear();
            ended.clear();
        }
    }

    std::size_t workerCount()
    {
        std::lock_guard lock(mutex_);
        return workers_.size();
    }

private:
    // Called under the lock.
    void addWorker()
    {
        ++idle_;
        const std::uint64_t id = nextId_++;
        workers_.emplace(id, std::thread([this, id] { work(id); }));
    }

    void work(std::uint64_t id)
    {
        std::unique_lock lock(mutex_);
        while (true) {
            const bool woken = wake_.wait_for(lock, idleEnd_, [this] { return stopping_ || !jobs_.empty(); });
            if (!woken && workers_.size() > first_) {
                // Idle this long with more workers than the first few: this one ends.
                // Workers that ended before are joined here, so their stacks go too.
                std::vector<std::thread> earlier;
                earlier.swap(ended_);
                if (auto self = workers_.find(id); self != workers_.end()) {
                    ended_.push_back(std::move(self->second));
                    workers_.erase(self);
                }
                --idle_;
                lock.unlock();
                for (auto& thread : earlier)
                    thread.join();
                return;
            }
            if (jobs_.empty()) {
                if (stopping_)
                    return;
                continue;
            }
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            --idle_;
            lock.unlock();
            job();
            lock.lock();
            ++idle_;
        }
    }

    const std::size_t first_;
    const std::size_t most_;
    const std::chrono::milliseconds idleEnd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::map<std::uint64_t, std::thread> workers_;
    // Workers that ended and wait to be joined.
    std::vector<std::thread> ended_;
    std::uint64_t nextId_ = 0;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

namespace {

// Splits "/1/<module>/<op>.do"; the module is a plain name, the operation a
// plain name that may hold single dots ("track_client_active.php").
bool parseApiPath(std::string_view path, std::string& module, std::string& op)
{
    constexpr std::string_view prefix = "/1/";
    constexpr std::string_view suffix = ".do";
    if (!path.starts_with(prefix) || !path.ends_with(suffix) || path.size() <= prefix.size() + suffix.size())
        return false;
    std::string_view middle = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    auto slash = middle.find('/');
    if (slash == std::string_view::npos)
        return false;
    std::string_view first = middle.substr(0, slash);
    std::string_view second = middle.substr(slash + 1);
    if (!CheckText::isPlainName(first) || first.size() > kMaxNameBytes || second.size() > kMaxNameBytes
        || second.empty() || second.front() == '.' || second.back() == '.'
        || second.find("..") != std::string_view::npos)
        return false;
    for (char c : second) {
        if (c != '.' && !CheckText::isPlainName(std::string_view(&c, 1)))
            return false;
    }
    module = first;
    op = second;
    return true;
}

bool isPictureName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxPictureName)
        return false;
    for (char c : name) {
        if (c != '-' && !CheckText::isPlainName(std::string_view(&c, 1)))
            return false;
    }
    return true;
}

bool acceptable(std::string_view key, std::string_view value)
{
    return !key.empty() && key.size() <= kMaxKeyBytes && value.size() <= kMaxValueBytes && CheckText::isUtf8(key)
        && CheckText::isUtf8(value);
}

void setEnvelope(httplib::Response& response, const DataResultPtr& envelope)
{
    response.set_content(ApiReply::toJson(envelope), kJsonType);
}

std::string messageForHttpStatus(int status)
{
    switch (status) {
    case 400:
        return "请求格式错误";
    case 404:
        return "接口地址错误";
    case 413:
    case 431:
        return "请求内容过大";
    case 503:
        return "服务繁忙，请稍后再试";
    default:
        return "请求失败";
    }
}

// Reads a POST's body whole into `whole`: a URL-encoded form's values join
// the query's, a multipart form's parts become its files. Read here rather
// than by the HTTP library, which refuses a URL-encoded form over 8 KiB;
// the body bound of the server (kMaxBodyBytes) holds either way.
bool readWhole(httplib::Request& whole, const httplib::ContentReader& reader)
{
    if (whole.is_multipart_form_data()) {
        std::vector<httplib::MultipartFormData> parts;
        bool read = reader(
            [&](const httplib::MultipartFormData& header) {
                if (parts.size() >= kMaxParams)
                    return false;
                parts.push_back(header);
                return true;
            },
            [&](const char* data, std::size_t size) {
                if (parts.empty())
                    return false;
                parts.back().content.append(data, size);
                return true;
            });
        if (!read)
            return false;
        for (auto& part : parts)
            whole.files.emplace(part.name, std::move(part));
        return true;
    }
    std::string body;
    if (!reader([&](const char* data, std::size_t size) {
            body.append(data, size);
            return true;
        }))
        return false;
    if (whole.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
        httplib::detail::parse_query_text(body, whole.params);
    whole.body = std::move(body);
    return true;
}

std::optional<std::string> readPictureFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) > kMaxPictureFile)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in ? std::optional<std::string>(bytes.str()) : std::nullopt;
}

} // namespace

StandinOptions::StandinOptions()
    : dataDir(QM_STANDIN_DATA_DIR)
{
    AppSettings settings;
    activationDataSalt = settings.activationDataSalt;
    activationTokenSalt = settings.activationTokenSalt;
    pushCheckJoin = settings.pushCheckJoin;
    pushCheckSuffix = settings.pushCheckSuffix;
}

StandinServer::StandinServer(StandinOptions options)
    : options_(std::move(options))
    , school_(std::make_unique<DemoSchool>())
    , sessions_(std::make_unique<SessionStore>(options_.tokenTtl))
    , codes_(std::make_unique<SmsCodeStore>())
    , operations_(std::make_unique<OperationTable>(OperationTable::standard()))
    , push_(std::make_unique<PushHub>(options_.pushStreamsPerAccount, options_.pushStreams))
{
    // A session that ends takes its push streams with it, whatever ended it.
    sessions_->setEndedHandler([hub = push_.get()](const std::string& token) { hub->endSession(token); });
}

StandinServer::~StandinServer()
{
    stop();
}

std::optional<std::string> StandinServer::start()
{
    if (server_)
        return std::string("already started");
    if (auto error = school_->load(options_.dataDir))
        return error;

    auto server = std::make_unique<BackloggedServer>();
    pool_
        = std::make_unique<GrowingPool>(kFirstWorkers, kRequestWorkers + options_.pushStreams, options_.workerIdleTime);
    front_ = std::make_unique<RequestFront>(
        RequestFront::Bounds { options_.requestReadTime, std::chrono::seconds(kKeepAliveSeconds), kMaxHeadBytes,
            kMaxBodyBytes, options_.requestBytesHeld },
        [this](int fd, std::string request, std::size_t answered) {
            pool_->enqueue([this, fd, request = std::move(request), answered]() mutable {
                answer(fd, std::move(request), answered);
            });
        },
        [](int status) { return ApiReply::toJson(ApiReply::failure(messageForHttpStatus(status))); });
    server->accepted = [this](int fd) { front_->adopt(fd); };
    server->new_task_queue = [] { return new AtOnce; };
    // Set on the listening socket; each accepted connection inherits them.
    server->set_socket_options([](socket_t socket) {
        httplib::default_socket_options(socket);
        const int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
        ::setsockopt(socket, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepAliveIdleSeconds, sizeof kKeepAliveIdleSeconds);
        ::setsockopt(socket, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepAliveIntervalSeconds, sizeof kKeepAliveIntervalSeconds);
        ::setsockopt(socket, IPPROTO_TCP, TCP_KEEPCNT, &kKeepAliveProbes, sizeof kKeepAliveProbes);
        // A stream's head, its first line and each notification are small
        // writes that go out at once rather than wait for the peer's
        // acknowledgement of the one before.
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    });
    server->set_payload_max_length(kMaxBodyBytes);
    server->set_write_timeout(kWriteTimeoutSeconds, 0);
    server->set_keep_alive_max_count(kKeepAliveRequests);
    server->set_keep_alive_timeout(kKeepAliveSeconds);
    // Registered before the catch-all routes, which would take it otherwise.
    server->Post(kPushPath,
        [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) {
            httplib::Request whole = request;
            if (!readWhole(whole, reader)) {
                if (response.status != 413)
                    response.status = 400;
                setEnvelope(response, ApiReply::failure(messageForHttpStatus(response.status)));
                return;
            }
            openPushStream(whole, response);
        });
    server->Get(
        ".*", [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); });
    server->Post(".*",
        [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) {
            httplib::Request whole = request;
            if (!readWhole(whole, reader)) {
                // The library says 413 for a body over the bound; anything else is malformed.
                if (response.status != 413)
                    response.status = 400;
                setEnvelope(response, ApiReply::failure(messageForHttpStatus(response.status)));
                return;
            }
            handle(whole, response);
        });
    server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty())
            setEnvelope(response, ApiReply::failure(messageForHttpStatus(response.status)));
    });
    server->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        setEnvelope(response, ApiReply::failure("服务器内部错误"));
    });

    int port = options_.port == 0 ? server->bind_to_any_port(kHost)
                                  : (server->bind_to_port(kHost, options_.port) ? options_.port : -1);
    if (port <= 0 || !server->deepenBacklog(kListenBacklog))
        return std::string("cannot listen on ") + kHost + ":" + std::to_string(options_.port);
    port_ = port;
    school_->setBaseUrl(baseUrl());
    server_ = std::move(server);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    sessionClockStopping_ = false;
    sessionClock_ = std::thread([this] {
        std::unique_lock lock(stateMutex_);
        while (!sessionClockWake_.wait_for(lock, kSessionClockTick, [this] { return sessionClockStopping_; }))
            sessions_->endExpired();
    });
    // The library ignores a stop until its loop runs, so wait for the loop.
    for (int i = 0; i < kStartWaitSteps && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::nullopt;
}

void StandinServer::answer(int fd, std::string request, std::size_t answered)
{
    ConnectionStream stream(fd, std::move(request), kWriteTimeoutSeconds * 1000);
    front_->answered(
        fd, static_cast<BackloggedServer&>(*server_).answerOne(stream, answered + 1 >= kKeepAliveRequests));
}

std::size_t StandinServer::workerCountForTesting()
{
    return pool_ ? pool_->workerCount() : 0;
}

std::size_t StandinServer::waitingConnectionsForTesting()
{
    return front_ ? front_->heldCount() : 0;
}

void StandinServer::stop()
{
    if (!server_)
        return;
    holdPicturesForTesting(false);
    {
        std::lock_guard lock(stateMutex_);
        sessionClockStopping_ = true;
    }
    sessionClockWake_.notify_all();
    if (sessionClock_.joinable())
        sessionClock_.join();
    push_->endAll();
    // No connection is accepted, then none waits, then the workers'
    // connections are ended so they finish what they answer.
    server_->stop();
    if (thread_.joinable())
        thread_.join();
    front_->stop();
    pool_->shutdown();
    server_.reset();
    front_.reset();
    pool_.reset();
}

void StandinServer::openPushStream(const httplib::Request& request, httplib::Response& response)
{
    const std::string userId = request.get_param_value("userId");
    const std::string token = request.get_param_value("userToken");
    const std::string deviceToken = request.get_param_value("deviceToken");
    PushHub* hub = push_.get();
    std::shared_ptr<PushHub::Stream> stream;
    {
        // Checked and opened under one lock, so a session that ends meanwhile
        // cannot leave a stream behind.
        std::lock_guard lock(stateMutex_);
        // A device receives only what is meant for the user whose session it holds.
        if (sessions_->check(userId, token) != SessionStore::Check::Valid || !school_->userById(userId)) {
            response.status = 403;
            setEnvelope(response, ApiReply::relogin());
            return;
        }
        if (!isDeviceToken(deviceToken)) {
            response.status = 400;
            setEnvelope(response, ApiReply::failure("参数格式错误：deviceToken"));
            return;
        }
        stream = hub->open(userId, token, deviceToken);
    }
    if (!stream) {
        // The service holds as many streams as it may; the device tries again later.
        response.status = 503;
        setEnvelope(response, ApiReply::failure(messageForHttpStatus(503)));
        return;
    }
    std::fprintf(stderr, "standin: push stream open for user %s\n", userId.c_str());
    response.set_header("Cache-Control", "no-store");
    response.set_chunked_content_provider(
        "application/x-ndjson",
        [hub, stream](std::size_t offset, httplib::DataSink& sink) {
            // An empty first line tells the device at once that its stream is open.
            if (offset == 0)
                return sink.write("\n", 1);
            auto line = hub->next(*stream, kPushPollTime);
            if (!line)
                return false;
            if (line->empty())
                return sink.is_writable();
            return sink.write(line->data(), line->size());
        },
        [hub, stream](bool) { hub->close(stream); });
}

void StandinServer::pushTo(const std::string& userId, const DataItem& payload)
{
    push_->send(userId, payload);
}

std::size_t StandinServer::pushStreamCountForTesting(const std::string& userId)
{
    return push_->openCountForTesting(userId);
}

std::size_t StandinServer::pushStreamCountForTesting()
{
    return push_->openCountForTesting();
}

void StandinServer::dropPushStreamsForTesting(const std::string& userId)
{
    push_->dropForTesting(userId);
}

std::string StandinServer::baseUrl() const
{
    return std::string("http://") + kHost + ":" + std::to_string(port_);
}

void StandinServer::advanceClockForTesting(std::chrono::seconds by)
{
    std::lock_guard lock(stateMutex_);
    sessions_->advanceForTesting(by);
    codes_->advanceForTesting(by);
}

std::optional<std::string> StandinServer::smsCodeForTesting(const std::string& phone)
{
    std::lock_guard lock(stateMutex_);
    return codes_->liveCode(phone);
}

std::optional<std::string> StandinServer::captchaTextForTesting(const std::string& verify)
{
    std::lock_guard lock(stateMutex_);
    return codes_->captchaTextForTesting(verify);
}

bool StandinServer::markTaskDoneForTesting(
    const std::string& taskId, const std::string& parentUserId, const std::string& content)
{
    std::lock_guard lock(stateMutex_);
    return Tasks::markDone(*school_, taskId, parentUserId, content);
}

std::string StandinServer::submitLeaveForTesting(const std::string& studentId, const std::string& content)
{
    std::lock_guard lock(stateMutex_);
    auto children = school_->children();
    DataItemPtr child;
    for (std::size_t i = 0; children && i < children->size() && !child; ++i)
        if (auto item = children->getItem(i); item && item->getString("id") == studentId)
            child = item;
    if (!child)
        return "";
    const std::string now = nowText();
    auto leave = DataItem::fromDictionary({
        { "id", school_->nextId() },
        { "studentId", studentId },
        { "classId", child->getString("classId") },
        { "childName", child->getString("name") },
        { "typeStr", "事假" },
        { "startDateStr", now.substr(0, 10) },
        { "endDateStr", now.substr(0, 10) },
        { "content", content },
        { "status", 1 },
        { "statusStr", "未处理" },
        { "createDateStr", now.substr(5) },
    });
    school_->collection("leaves")->addObject(leave, 0);
    PushPayloads::leaveRequest(push_.get(), *school_, *leave);
    return leave->getString("id");
}

bool StandinServer::joinSchoolForTesting(const std::string& userId)
{
    std::lock_guard lock(stateMutex_);
    auto user = school_->userById(userId);
    if (!user)
        return false;
    user->setString(school_->schoolId(), "schoolId");
    return true;
}

bool StandinServer::acceptProviderForTesting(const std::string& userId)
{
    std::lock_guard lock(stateMutex_);
    auto user = school_->userById(userId);
    if (!user || user->getString("providerId").empty())
        return false;
    user->setString("", "providerState");
    return true;
}

std::vector<DataItemPtr> StandinServer::recordsForTesting(const std::string& collection)
{
    std::lock_guard lock(stateMutex_);
    auto list = school_->collection(collection);
    std::vector<DataItemPtr> records;
    for (std::size_t i = 0; i < list->size(); ++i)
        records.push_back(list->getItem(i));
    return records;
}

std::size_t StandinServer::sessionCountForTesting()
{
    std::lock_guard lock(stateMutex_);
    return sessions_->size();
}

void StandinServer::handle(const httplib::Request& request, httplib::Response& response)
{
    if (request.path == "/1/html" && request.get_param_value("htmlType") == "square") {
        std::string html;
        {
            std::lock_guard lock(stateMutex_);
            DataItemPtr found;
            auto posts = school_->collection("squarePosts");
            for (std::size_t i = 0; i < posts->size() && !found; ++i) {
                auto post = posts->getItem(i);
                if (post && post->getString("id") == request.get_param_value("id"))
                    found = post;
            }
            html = WebPages::squarePost(found.get());
        }
        response.set_content(html, "text/html; charset=utf-8");
        return;
    }
    if (WebPages::serve(request, response) || WebTestPages::serve(request, response))
        return;
    if (request.path.starts_with(kFilePath)
        && serveFile(request.path.substr(std::string_view(kFilePath).size()), response))
        return;
    if (request.path.starts_with(kPicturePath)) {
        std::string_view file = std::string_view(request.path).substr(std::string_view(kPicturePath).size());
        if (file.ends_with(".png") && isPictureName(file.substr(0, file.size() - 4))) {
            servePicture(std::string(file.substr(0, file.size() - 4)), response);
            return;
        }
    }
    if (request.path == MediaCloud::kUploadPath && request.method == "POST") {
        std::string owner;
        {
            std::lock_guard lock(stateMutex_);
            const std::string userId = request.has_file("userId") ? request.get_file_value("userId").content : "";
            const std::string token = request.has_file("userToken") ? request.get_file_value("userToken").content : "";
            if (sessions_->check(userId, token) == SessionStore::Check::Valid && school_->userById(userId))
                owner = userId;
        }
        media_.answerUpload(request, response, owner, baseUrl());
        return;
    }
    if (request.path.starts_with(MediaCloud::kPathPrefix)
        && media_.serve(
            std::string_view(request.path).substr(std::string_view(MediaCloud::kPathPrefix).size()), response))
        return;
    // Replies may share records with the school's state, so they are written
    // under the same lock as the operations that change it.
    std::lock_guard lock(stateMutex_);
    DataResultPtr envelope;
    try {
        envelope = dispatch(request);
    } catch (const std::exception&) {
        envelope = ApiReply::failure("服务器内部错误");
    }
    if (!envelope) {
        response.status = 404;
        envelope = ApiReply::failure(messageForHttpStatus(404));
    }
    setEnvelope(response, envelope);
}

DataResultPtr StandinServer::dispatch(const httplib::Request& request)
{
    std::string module;
    std::string op;
    // Addresses of the service are plain ASCII: an escape in the path (an
    // encoded slash or dot) is never one of them.
    std::string_view rawPath = std::string_view(request.target).substr(0, request.target.find('?'));
    if (rawPath.find('%') != std::string_view::npos || !parseApiPath(request.path, module, op)) {
        std::fprintf(stderr, "standin: no such address\n");
        return nullptr;
    }

    auto params = DataItem::create();
    std::vector<UploadedFile> files;
    std::size_t count = request.params.size() + request.files.size();
    if (count > kMaxParams)
        return ApiReply::failure("请求参数过多");
    for (const auto& [key, value] : request.params) {
        if (!acceptable(key, value))
            return ApiReply::failure("请求参数格式错误");
        params->setString(value, key);
    }
    for (const auto& [key, part] : request.files) {
        bool isFile = !part.filename.empty() || (!part.content_type.empty() && part.content_type != "text/plain");
        if (isFile) {
            files.push_back(UploadedFile { part.name, part.filename, part.content_type, part.content });
            continue;
        }
        if (!acceptable(part.name, part.content))
            return ApiReply::failure("请求参数格式错误");
        params->setString(part.content, part.name);
    }

    const OperationTable::Operation* operation = operations_->find(module, op);
    if (!operation) {
        std::fprintf(stderr, "standin: unknown operation %s/%s\n", module.c_str(), op.c_str());
        return ApiReply::failure("暂不支持该操作：" + module + "/" + op, ApiReply::kStatusUnknownOperation);
    }
    std::string userId = params->getString("userId");
    DataItemPtr user;
    if (sessions_->check(userId, params->getString("userToken")) == SessionStore::Check::Valid)
        user = school_->userById(userId);
    const bool registering = !user && operation->access == OperationTable::Access::Registering
        && codes_->isRegistrationProof(userId, params->getString("userToken"));
    if (operation->access != OperationTable::Access::Open && !user && !registering)
        return ApiReply::relogin();
    if (operation->access == OperationTable::Access::School && !school_->isMember(*user))
        return ApiReply::failure(AccessTable::kNoSchool);
    ApiCall call { module, op, params, std::move(files), user, *school_, *sessions_, options_, *codes_, push_.get() };
    // Every operation has its row in the access table; one without is not served.
    const AccessTable::Rule* rule = AccessTable::ruleFor(module + "/" + op);
    if (!rule)
        return ApiReply::failure("暂不支持该操作：" + module + "/" + op, ApiReply::kStatusUnknownOperation);
    if (auto refused = AccessTable::refusal(*rule, call))
        return ApiReply::failure(*refused);
    auto reply = operation->handler(call);
    // What the operation read is checked too: a record beyond the caller's
    // reach is never sent, whatever the request named.
    if (reply) {
        if (auto refused = AccessTable::answerRefusal(*rule, call, *reply))
            return ApiReply::failure(*refused);
    }
    return reply;
}

void StandinServer::holdPicturesForTesting(bool hold)
{
    {
        std::lock_guard lock(pictureGateMutex_);
        picturesHeld_ = hold;
    }
    pictureGate_.notify_all();
}

std::size_t StandinServer::heldPicturesForTesting()
{
    std::lock_guard lock(pictureGateMutex_);
    return heldPictures_;
}

void StandinServer::servePicture(const std::string& name, httplib::Response& response)
{
    {
        std::unique_lock lock(pictureGateMutex_);
        if (picturesHeld_ && heldPictures_ < kMaxHeldPictures) {
            ++heldPictures_;
            pictureGate_.wait(lock, [this] { return !picturesHeld_; });
            --heldPictures_;
        }
    }
    {
        std::lock_guard lock(stateMutex_);
        if (const std::string* bytes = school_->upload(name)) {
            response.set_content(*bytes, PngPicture::contentType(*bytes));
            return;
        }
    }
    auto bytes = cachedPicture(name);
    response.set_content(*bytes, PngPicture::contentType(*bytes));
}

bool StandinServer::serveFile(const std::string& name, httplib::Response& response)
{
    std::lock_guard lock(pictureMutex_);
    auto found = files_.find(name);
    if (found == files_.end()) {
        // Only the fixed names are made; anything else is not a file here.
        auto made = CoursewareFiles::make(name);
        if (!made)
            return false;
        found = files_
                    .emplace(name,
                        std::make_pair(std::make_shared<const std::string>(std::move(made->bytes)), made->contentType))
                    .first;
    }
    response.set_content(*found->second.first, found->second.second);
    return true;
}

std::shared_ptr<const std::string> StandinServer::cachedPicture(const std::string& name)
{
    {
        std::lock_guard lock(pictureMutex_);
        if (auto found = pictures_.find(name); found != pictures_.end())
            return found->second;
    }
    // Read or drawn outside the lock; two first requests may both do it.
    auto file = readPictureFile(options_.dataDir + "/img/" + name + ".png");
    std::shared_ptr<const std::string> bytes;
    if (file) {
        bytes = std::make_shared<const std::string>(std::move(*file));
    } else {
        bytes = std::make_shared<const std::string>(PngPicture::forName(name));
        ++picturesDrawn_;
    }
    std::lock_guard lock(pictureMutex_);
    if (pictures_.size() >= kMaxCachedPictures)
        pictures_.clear();
    pictures_.emplace(name, bytes);
    return bytes;
}
