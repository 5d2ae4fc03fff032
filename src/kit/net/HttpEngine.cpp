#include "HttpEngine.h"

#include "CurlCalls.h"
#include "HttpTransfer.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Toolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr long kMaxRedirects = 10;
// How long a transfer without a time limit may take to connect.
constexpr long kStreamConnectTimeoutMs = 30000;
// libcurl's own bound on connecting (its default).
constexpr long kLibraryConnectTimeoutMs = 300000;
const char* const kURLErrorDomain = "NSURLErrorDomain";

// The blanks of the "C" locale: a header line is bytes, whatever the
// process's locale.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmedView(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

// The digits the text starts with (after blanks and a sign), as strtol
// reads them; 0 without any.
long leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// Field names are ASCII; other bytes stay as they are.
char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `lowerCase` is `name` lower-cased.
bool isLowered(std::string_view lowerCase, std::string_view name)
{
    if (lowerCase.size() != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (lowerCase[i] != lowered(name[i]))
            return false;
    return true;
}

// Idle handles kept for the next transfers: a handle keeps its buffers, so
// a reused one costs no allocation to set up. A burst's handles past these
// are let go as they end: keeping them for a later burst would need a timer
// to let them go, and that timer would wake an idle app.
constexpr std::size_t kIdleHandles = 16;
// Connections libcurl opens to one server at most; transfers past them wait.
constexpr long kHostConnections = 8;
// Emptied event lists kept for the next transfers, and the most events one
// may have room for: a round brings a reply's header, body and end.
constexpr std::size_t kSpareOutboxes = 8;
constexpr std::size_t kSpareOutboxRoom = 8;

// The texts the phone's URL loader gave for the same failures.
HttpError transportError(const CurlCalls* curl, CURLcode code, std::string_view detail)
{
    auto make = [](long c, const char* text) { return HttpError { kURLErrorDomain, c, text }; };
    // A reply that is not HTTP at all.
    if (code == CURLE_UNSUPPORTED_PROTOCOL && detail.find("HTTP/0.9") != std::string_view::npos)
        return make(-1017, "cannot parse response");
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return make(-1001, "The request timed out.");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return make(-1003, "A server with the specified hostname could not be found.");
    case CURLE_COULDNT_CONNECT:
        return make(-1004, "Could not connect to the server.");
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return make(-1002, "unsupported URL");
    case CURLE_TOO_MANY_REDIRECTS:
        return make(-1007, "too many HTTP redirects");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return make(-1200, "An SSL error has occurred and a secure connection to the server cannot be made.");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
        return make(-1017, "cannot parse response");
    case CURLE_READ_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE:
        return make(-1100, "The requested URL was not found on this server.");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
        return make(-1005, "The network connection was lost.");
    default:
        // Without libcurl no transfer starts, and none has its texts.
        if (!curl)
            return make(-1, "The network library could not be loaded.");
        return make(-1, curl->curl_easy_strerror(code));
    }
}

} // namespace

std::size_t HttpEngine::onHeader(char* data, std::size_t size, std::size_t count, void* handle)
{
    HttpTransfer* t = static_cast<Handle*>(handle)->transfer;
    std::size_t n = size * count;
    if (!t || t->isCancelled())
        return 0;
    return t->receiveHeaderLine(std::string_view(data, n)) ? n : 0;
}

std::size_t HttpEngine::onBody(char* data, std::size_t size, std::size_t count, void* handle)
{
    HttpTransfer* t = static_cast<Handle*>(handle)->transfer;
    std::size_t n = size * count;
    if (!t || t->isCancelled())
        return CURL_WRITEFUNC_ERROR;
    return t->receiveBody(std::string_view(data, n)) ? n : CURL_WRITEFUNC_ERROR;
}

int HttpEngine::onProgress(void* handle, std::int64_t, std::int64_t, std::int64_t uploadTotal, std::int64_t uploaded)
{
    HttpTransfer* t = static_cast<Handle*>(handle)->transfer;
    if (!t || t->isCancelled())
        return 1;
    t->reportUpload(uploaded, uploadTotal);
    return 0;
}

// ---- HttpTransfer's libcurl side, kept beside libcurl ----

bool HttpTransfer::receiveHeaderLine(std::string_view line)
{
    if (line.substr(0, 5) == "HTTP/") {
        // A new reply header starts (after an interim or redirect reply).
        pending_.statusCode = 0;
        pending_.headers.clear();
        auto space = line.find(' ');
        if (space != std::string_view::npos)
            pending_.statusCode = leadingNumber(line.substr(space + 1, 3));
        return true;
    }
    std::string_view text = trimmedView(line);
    if (!text.empty()) {
        auto colon = text.find(':');
        if (colon != std::string_view::npos) {
            // The line is trimmed already: the name may end in blanks and
            // the value start with them.
            std::string_view name = text.substr(0, colon);
            while (!name.empty() && isBlank(name.back()))
                name.remove_suffix(1);
            std::string_view value = text.substr(colon + 1);
            while (!value.empty() && isBlank(value.front()))
                value.remove_prefix(1);
            // Kept as `setHeader` keeps it, built where it stays.
            auto& fields = pending_.headers;
            auto same = std::find_if(
                fields.begin(), fields.end(), [name](const auto& field) { return isLowered(field.first, name); });
            if (same != fields.end()) {
                same->second.assign(value);
                return true;
            }
            if (fields.empty())
                fields.reserve(8);
            auto& field = fields.emplace_back(std::string(name), std::string(value));
            for (char& c : field.first)
                c = lowered(c);
        }
        return true;
    }
    // The end of one reply header.
    if (request_.failAtStatus > 0 && pending_.statusCode >= request_.failAtStatus) {
        queueResponse();
        failedOnStatus_ = true;
        return false;
    }
    // A final reply that announces more than the limit is not read at all
    // (interim and redirect replies carry no body we keep).
    bool final = pending_.statusCode >= 200 && (pending_.statusCode < 300 || pending_.statusCode >= 400);
    if (final && request_.maxBodyBytes > 0) {
        unsigned long long announced = 0;
        for (const auto& [name, value] : pending_.headers)
            if (name == "content-length") {
                announced = value.empty() ? 0 : std::strtoull(value.c_str(), nullptr, 10);
                break;
            }
        if (announced > request_.maxBodyBytes) {
            queueResponse();
            tooLarge_ = true;
            return false;
        }
    }
    return true;
}

bool HttpTransfer::receiveBody(std::string_view chunk)
{
    if (request_.maxBodyBytes > 0 && chunk.size() > request_.maxBodyBytes - received_) {
        // Stopped as soon as it passes the limit; nothing past it is kept.
        if (!responsePosted_)
            queueResponse();
        tooLarge_ = true;
        return false;
    }
    received_ += chunk.size();
    if (!responsePosted_)
        queueResponse();
    // Chunks of one round reach the receiver as one.
    if (!outbox_.empty() && outbox_.back().kind == Event::Kind::Data) {
        outbox_.back().data.append(chunk);
        return true;
    }
    queue(Event::Kind::Data).data.assign(chunk);
    return true;
}

void HttpTransfer::reportUpload(std::int64_t sent, std::int64_t total)
{
    if (sent == lastUploaded_ || !wantsUploadProgress_)
        return;
    lastUploaded_ = sent;
    auto& event = queue(Event::Kind::Upload);
    event.sent = sent;
    event.total = total;
}

// ---- HttpEngine ----

namespace {

// The socket or alarm being served showed nothing on screen.
void servedQuietly()
{
    if (os::Environment::exists())
        ui::Toolkit::current().markServedQuietly();
}

} // namespace

HttpEngine::HttpEngine()
    : loop_(os::Environment::current().runLoop())
{
}

bool HttpEngine::loaded()
{
    if (loadTried_)
        return multi_ != nullptr;
    loadTried_ = true;
    std::string error;
    curl_ = CurlCalls::load(&error);
    if (!curl_) {
        os::Environment::current().log().error("transport: " + error);
        return false;
    }
    auto* multi = curl_->curl_multi_init();
    multi_ = multi;
    if (!multi)
        return false;
    curl_->curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kHostConnections);
    curl_->curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &HttpEngine::onSocket);
    curl_->curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_->curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &HttpEngine::onTimer);
    curl_->curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    noExpect_ = curl_->curl_slist_append(nullptr, "Expect:");
    return true;
}

HttpEngine::~HttpEngine()
{
    while (!running_.empty()) {
        release(*running_.back(), false);
        running_.pop_back();
    }
    active_ = 0;
    if (!curl_)
        return;
    // A handle still in libcurl leaves it as it goes.
    for (auto* handles : { &idle_, &ended_ }) {
        for (auto& handle : *handles)
            curl_->curl_easy_cleanup(static_cast<CURL*>(handle->easy));
        handles->clear();
    }
    // Closing the kept connections reports their sockets as gone.
    if (multi_)
        curl_->curl_multi_cleanup(static_cast<CURLM*>(multi_));
    for (const auto& [fd, watch] : watched_)
        loop_.unwatch(fd);
    loop_.setAlarm(this, -1, {});
    curl_->curl_slist_free_all(static_cast<curl_slist*>(noExpect_));
}

int HttpEngine::onSocket(void*, int fd, int what, void* engine, void*)
{
    auto& self = *static_cast<HttpEngine*>(engine);
    auto known = self.watched_.find(fd);
    if (what == CURL_POLL_REMOVE) {
        // A kept connection's socket stays in the loop's set while it waits
        // for the next transfer, which then costs no system call. It leaves
        // the set when it turns ready unused or when libcurl closes it, so a
        // number used again never finds an old entry.
        if (known != self.watched_.end() && self.ownSockets_.count(fd)) {
            known->second.idle = true;
            return 0;
        }
        if (known != self.watched_.end())
            self.watched_.erase(known);
        self.loop_.unwatch(fd);
        return 0;
    }
    int events
        = ((what & CURL_POLL_IN) ? os::RunLoop::kReadable : 0) | ((what & CURL_POLL_OUT) ? os::RunLoop::kWritable : 0);
    if (known != self.watched_.end() && known->second.events == events) {
        known->second.idle = false;
        return 0;
    }
    // The loop drops the watch before the engine goes, so `self` outlives it.
    HttpEngine* me = &self;
    // A refusal is not passed on: libcurl would end every transfer of the
    // handle for good. The transfer on this socket ends at its time-out.
    if (self.loop_.watch(fd, events, [me, fd](int ready) { me->onReady(fd, ready); }))
        self.watched_[fd] = Watch { events, false };
    else if (known != self.watched_.end())
        self.watched_.erase(known);
    return 0;
}

int HttpEngine::onOpenSocket(void* engine, int, void* address)
{
    auto& self = *static_cast<HttpEngine*>(engine);
    const auto& to = *static_cast<curl_sockaddr*>(address);
    // As libcurl opens it by itself.
    curl_socket_t fd = ::socket(to.family, to.socktype, to.protocol);
    if (fd == CURL_SOCKET_BAD)
        return fd;
    if (to.socktype == SOCK_STREAM) {
        const auto& k = self.keepAlive_;
        const int on = 1;
        // Probes are answered by the peer's kernel, so only a peer that is
        // gone fails them; a write nobody acknowledges fails after as long.
        const unsigned userTimeoutMs = static_cast<unsigned>(k.boundSeconds()) * 1000u;
        ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &k.idleSeconds, sizeof k.idleSeconds);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &k.intervalSeconds, sizeof k.intervalSeconds);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &k.probes, sizeof k.probes);
        ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs);
    }
    self.ownSockets_.insert(fd);
    // The number was free, so whatever the loop held under it is gone.
    if (self.watched_.erase(fd))
        self.loop_.unwatch(fd);
    return fd;
}

int HttpEngine::onCloseSocket(void* engine, int fd)
{
    auto& self = *static_cast<HttpEngine*>(engine);
    self.ownSockets_.erase(fd);
    if (self.watched_.erase(fd))
        self.loop_.unwatch(fd);
    return ::close(fd);
}

void HttpEngine::onReady(int fd, int readiness)
{
    auto known = watched_.find(fd);
    if (known != watched_.end() && known->second.idle) {
        // An idle connection closed by the server (or sent to unasked):
        // libcurl finds out when it next checks the connection.
        watched_.erase(known);
        loop_.unwatch(fd);
        servedQuietly();
        return;
    }
    act(fd, readiness);
}

int HttpEngine::onTimer(void*, long timeoutMs, void* engine)
{
    auto* self = static_cast<HttpEngine*>(engine);
    if (timeoutMs < 0)
        self->loop_.setAlarm(self, -1, {});
    else
        self->loop_.setAlarm(self, timeoutMs / 1000.0, [self] { self->act(CURL_SOCKET_TIMEOUT, 0); });
    return 0;
}

bool HttpEngine::counts(const HttpTransfer& transfer)
{
    return transfer.request().timeoutSeconds > 0;
}

void HttpEngine::add(std::shared_ptr<HttpTransfer> transfer)
{
    if (counts(*transfer))
        ++active_;
    if (!loop_.isMainThread()) {
        loop_.post(os::bindWeak(this, [transfer](HttpEngine& self) { self.start(transfer); }));
        return;
    }
    start(transfer);
}

void HttpEngine::start(const std::shared_ptr<HttpTransfer>& transfer)
{
    if (transfer->isCancelled()) {
        if (counts(*transfer))
            --active_;
        return;
    }
    if (held_) {
        waiting_.push_back(transfer);
        return;
    }
    // Only queued here: libcurl starts it from its timer on the next turn
    // of the loop, so no handler runs inside the caller's `start`.
    int failed = setUp(*transfer);
    if (failed == CURLE_OK) {
        transfer->runningAt_ = running_.size();
        running_.push_back(transfer);
        return;
    }
    // libcurl refused the transfer before it began (no memory for a handle,
    // an address past its length limit): it fails on the next turn of the
    // loop, as any other failure would.
    if (counts(*transfer))
        --active_;
    finish(*transfer, failed, "");
    loop_.post(os::bindWeak(this, [](HttpEngine& self) { self.handOver(); }));
}

void HttpEngine::remove(const std::shared_ptr<HttpTransfer>& transfer)
{
    if (!loop_.isMainThread()) {
        loop_.post(os::bindWeak(this, [transfer](HttpEngine& self) { self.stop(transfer.get()); }));
        return;
    }
    if (acting_ > 0) {
        toStop_.push_back(transfer);
        return;
    }
    stop(transfer.get());
}

void HttpEngine::stop(HttpTransfer* transfer, bool ended)
{
    // Every caller holds the transfer, so its place may be read.
    std::size_t at = transfer->runningAt_;
    if (at >= running_.size() || running_[at].get() != transfer) {
        auto waiting
            = std::find_if(waiting_.begin(), waiting_.end(), [transfer](auto& p) { return p.get() == transfer; });
        if (waiting != waiting_.end()) {
            if (counts(**waiting))
                --active_;
            waiting_.erase(waiting);
        }
        return;
    }
    // The last one takes the place of the one that leaves.
    auto kept = std::move(running_[at]);
    if (at + 1 != running_.size()) {
        running_[at] = std::move(running_.back());
        running_[at]->runningAt_ = at;
    }
    running_.pop_back();
    kept->runningAt_ = SIZE_MAX;
    release(*kept, ended);
    if (counts(*kept))
        --active_;
    if (!ended_.empty() && running_.size() <= static_cast<std::size_t>(kHostConnections))
        detachEnded();
}

void HttpEngine::hold()
{
    held_ = true;
}

void HttpEngine::letGo()
{
    if (!held_)
        return;
    held_ = false;
    std::vector<std::shared_ptr<HttpTransfer>> waiting;
    waiting.swap(waiting_);
    for (auto& transfer : waiting)
        start(transfer);
}

std::unique_ptr<HttpEngine::Handle> HttpEngine::newHandle()
{
    auto handle = std::make_unique<Handle>();
    handle->easy = curl_->curl_easy_init();
    if (!handle->easy)
        return nullptr;
    applySharedOptions(*handle);
    return handle;
}

void HttpEngine::applySharedOptions(Handle& handle)
{
    static_assert(sizeof(Handle::errorText) >= CURL_ERROR_SIZE);
    auto* easy = static_cast<CURL*>(handle.easy);
    curl_->curl_easy_setopt(easy, CURLOPT_PRIVATE, &handle);
    curl_->curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, handle.errorText);
    curl_->curl_easy_setopt(easy, CURLOPT_HEADERDATA, &handle);
    curl_->curl_easy_setopt(easy, CURLOPT_WRITEDATA, &handle);
    curl_->curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &handle);
    curl_->curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_->curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_->curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_->curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_->curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_->curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_->curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_->curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    // libcurl reports progress only to a transfer that shows its upload.
    curl_->curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_->curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &HttpEngine::onOpenSocket);
    curl_->curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
    curl_->curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &HttpEngine::onCloseSocket);
    curl_->curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    // A body is sent at once rather than after an interim reply.
    curl_->curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(noExpect_));
}

int HttpEngine::setUp(HttpTransfer& t)
{
    t.dirty_ = &dirty_;
    t.spareOutboxes_ = &spareOutboxes_;
    if (!loaded())
        return CURLE_FAILED_INIT;
    std::unique_ptr<Handle> handle;
    if (!idle_.empty()) {
        handle = std::move(idle_.back());
        idle_.pop_back();
    } else {
        handle = newHandle();
    }
    if (!handle)
        return CURLE_OUT_OF_MEMORY;
    auto* easy = static_cast<CURL*>(handle->easy);
    const auto& r = t.request_;
    // Only what differs from the handle's last transfer is set; everything a
    // transfer sets for itself alone was taken back when it ended. The
    // address is always set, so the last one's never travels again.
    if (curl_->curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str()) != CURLE_OK) {
        idle_.push_back(std::move(handle));
        return CURLE_URL_MALFORMAT;
    }
    handle->transfer = &t;
    handle->errorText[0] = '\0';
    if (handle->progress != t.wantsUploadProgress_) {
        handle->progress = t.wantsUploadProgress_;
        curl_->curl_easy_setopt(easy, CURLOPT_NOPROGRESS, handle->progress ? 0L : 1L);
    }
    // A stream without a time limit (0) still gives up on a connection that
    // does not open.
    auto timeoutMs = r.timeoutSeconds <= 0 ? 0L : static_cast<long>(std::max(1.0, std::ceil(r.timeoutSeconds * 1000)));
    if (handle->timeoutMs != timeoutMs) {
        curl_->curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        // A time limit bounds connecting as well. libcurl keeps a second
        // timer only for a bound of its own (0: its default), so one is
        // set only where the limit alone would not hold: for a stream, or
        // past libcurl's default.
        long connectMs = timeoutMs == 0            ? kStreamConnectTimeoutMs
            : timeoutMs > kLibraryConnectTimeoutMs ? timeoutMs
                                                   : 0;
        curl_->curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
        handle->timeoutMs = timeoutMs;
    }
    if (handle->userAgent != r.userAgent) {
        handle->userAgent = r.userAgent;
        // A refused text leaves none, as on a fresh handle ("" sends none too).
        if (curl_->curl_easy_setopt(easy, CURLOPT_USERAGENT, r.userAgent.c_str()) != CURLE_OK) {
            curl_->curl_easy_setopt(easy, CURLOPT_USERAGENT, nullptr);
            handle->userAgent.clear();
        }
    }
    if (!r.headers.empty()) {
        t.headerList_ = headerList(r.headers);
        auto* list = static_cast<curl_slist*>(t.headerList_.get());
        curl_->curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list ? list : static_cast<curl_slist*>(noExpect_));
    }
    if (!r.parts.empty()) {
        curl_mime* mime = curl_->curl_mime_init(easy);
        t.mime_ = mime;
        for (const auto& p : r.parts) {
            curl_mimepart* part = curl_->curl_mime_addpart(mime);
            curl_->curl_mime_name(part, p.name.c_str());
            if (!p.filePath.empty())
                curl_->curl_mime_filedata(part, p.filePath.c_str());
            else
                curl_->curl_mime_data(part, p.data.data(), p.data.size());
            if (!p.fileName.empty())
                curl_->curl_mime_filename(part, p.fileName.c_str());
            if (!p.mimeType.empty())
                curl_->curl_mime_type(part, p.mimeType.c_str());
        }
        curl_->curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
    } else if (r.body) {
        curl_->curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body->size()));
        curl_->curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body->data());
    }
    t.handle_ = handle.release();
    curl_->curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    return CURLE_OK;
}

std::shared_ptr<void> HttpEngine::headerList(const std::vector<std::string>& lines)
{
    if (lastHeaders_.list && lastHeaders_.lines == lines)
        return lastHeaders_.list;
    curl_slist* list = curl_->curl_slist_append(nullptr, "Expect:");
    for (const auto& line : lines)
        if (list && line.find_first_of("\r\n") == std::string::npos)
            list = curl_->curl_slist_append(list, line.c_str());
    if (!list)
        return nullptr;
    // The table of libcurl's calls stays loaded as long as the process.
    const CurlCalls* curl = curl_;
    std::shared_ptr<void> shared(list, [curl](void* l) { curl->curl_slist_free_all(static_cast<curl_slist*>(l)); });
    lastHeaders_ = HeaderLines { lines, shared };
    return shared;
}

namespace {

// An address naming a user ("http://user:secret@host/") leaves credentials
// in the handle's state.
bool namesUser(std::string_view url)
{
    auto scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return url.find('@') != std::string_view::npos;
    auto authority = url.substr(scheme + 3);
    return authority.substr(0, authority.find_first_of("/?#")).find('@') != std::string_view::npos;
}

} // namespace

void HttpEngine::release(HttpTransfer& t, bool ended)
{
    if (!curl_)
        return;
    std::unique_ptr<Handle> handle(static_cast<Handle*>(t.handle_));
    t.handle_ = nullptr;
    if (handle) {
        auto* easy = static_cast<CURL*>(handle->easy);
        // The handle goes back to the state of a fresh GET: nothing of this
        // transfer (its body, its form, its callbacks' target) reaches the
        // next; the next sets its own address.
        handle->transfer = nullptr;
        if (t.mime_)
            curl_->curl_easy_setopt(easy, CURLOPT_MIMEPOST, nullptr);
        if (t.headerList_)
            curl_->curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(noExpect_));
        if (t.request_.body) {
            curl_->curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
            curl_->curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
        }
        if (t.mime_ || t.request_.body)
            curl_->curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // A transfer that was redirected or named a user may have left
        // state behind: its handle starts again from libcurl's defaults.
        long redirects = 0;
        curl_->curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
        const bool reset = redirects > 0 || namesUser(t.request_.url);
        // A transfer that ended has given its connection back; with others
        // waiting for one, its handle stays in libcurl for now (see `ended_`).
        if (ended && !reset && running_.size() > static_cast<std::size_t>(kHostConnections)) {
            ended_.push_back(std::move(handle));
        } else {
            curl_->curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
            if (reset) {
                curl_->curl_easy_reset(easy);
                applySharedOptions(*handle);
                handle->userAgent.clear();
                handle->timeoutMs = -1;
                handle->progress = false;
            }
            keepIdle(std::move(handle));
        }
    }
    curl_->curl_mime_free(static_cast<curl_mime*>(t.mime_));
    t.mime_ = nullptr;
    t.headerList_.reset();
}

void HttpEngine::detachEnded()
{
    for (auto& handle : ended_) {
        auto* easy = static_cast<CURL*>(handle->easy);
        curl_->curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
        keepIdle(std::move(handle));
    }
    ended_.clear();
}

void HttpEngine::keepIdle(std::unique_ptr<Handle> handle)
{
    if (idle_.size() < kIdleHandles)
        idle_.push_back(std::move(handle));
    else
        curl_->curl_easy_cleanup(static_cast<CURL*>(handle->easy));
}

void HttpEngine::finish(HttpTransfer& t, int curlCode, const char* detail)
{
    std::optional<HttpError> error;
    if (t.failedOnStatus_)
        error = HttpTransfer::statusError(t.pending_.statusCode, "DataHttpConnection");
    else if (t.tooLarge_)
        error = HttpTransfer::tooLargeError();
    else if (curlCode != CURLE_OK)
        error = transportError(curl_, static_cast<CURLcode>(curlCode), detail);
    else if (!t.responsePosted_)
        t.queueResponse();
    t.queue(HttpTransfer::Event::Kind::Complete).error = std::move(error);
}

void HttpEngine::act(int fd, int readiness)
{
    int flags = ((readiness & os::RunLoop::kReadable) ? CURL_CSELECT_IN : 0)
        | ((readiness & os::RunLoop::kWritable) ? CURL_CSELECT_OUT : 0);
    auto* multi = static_cast<CURLM*>(multi_);
    ++acting_;
    int still = 0;
    curl_->curl_multi_socket_action(multi, static_cast<curl_socket_t>(fd), flags, &still);
    --acting_;
    int queued = 0;
    while (CURLMsg* msg = curl_->curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        Handle* handle = nullptr;
        curl_->curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&handle));
        if (!handle || !handle->transfer)
            continue;
        // Its end is queued first; the handle leaves libcurl after the
        // message is read.
        HttpTransfer* t = handle->transfer;
        finish(*t, msg->data.result, handle->errorText);
        stop(t, true);
    }
    if (!toStop_.empty()) {
        std::vector<std::shared_ptr<HttpTransfer>> cancelled;
        cancelled.swap(toStop_);
        for (auto& t : cancelled)
            stop(t.get());
    }
    // Connecting, sending and gathering bytes for handlers that show
    // nothing themselves is no reason to repaint the window.
    if (!handOver())
        servedQuietly();
}

bool HttpEngine::handOver()
{
    if (dirty_.empty())
        return false;
    // Every queue is taken before any handler runs: a handler may start,
    // cancel or wait for other transfers.
    using Batch = std::vector<std::pair<std::shared_ptr<HttpTransfer>, std::vector<HttpTransfer::Event>>>;
    Batch here;
    here.swap(spareBatch_);
    std::vector<std::pair<os::RunLoop*, std::shared_ptr<Batch>>> elsewhere;
    std::vector<std::shared_ptr<HttpTransfer>> ready;
    ready.swap(dirty_);
    for (auto& t : ready) {
        std::vector<HttpTransfer::Event> events;
        events.swap(t->outbox_);
        if (&t->loop_ == &loop_) {
            here.emplace_back(std::move(t), std::move(events));
            continue;
        }
        if (elsewhere.empty() || elsewhere.back().first != &t->loop_)
            elsewhere.emplace_back(&t->loop_, std::make_shared<Batch>());
        elsewhere.back().second->emplace_back(std::move(t), std::move(events));
    }
    // The list is kept for the next round unless a handler below refills it.
    ready.clear();
    if (dirty_.capacity() == 0)
        dirty_.swap(ready);
    // A transfer bound to another loop gets its events there, in one task.
    for (auto& [loop, batch] : elsewhere) {
        auto posted = batch;
        loop->post([posted] {
            for (auto& entry : *posted)
                entry.first->deliver(entry.second);
        });
    }
    // In the order the transfers had their first event.
    bool shown = false;
    for (auto& entry : here) {
        shown = shown || !entry.first->showsNothing_;
        entry.first->deliver(entry.second);
    }
    for (auto& entry : here) {
        auto& events = entry.second;
        events.clear();
        if (spareOutboxes_.size() < kSpareOutboxes && events.capacity() > 0 && events.capacity() <= kSpareOutboxRoom)
            spareOutboxes_.push_back(std::move(events));
    }
    here.clear();
    if (spareBatch_.capacity() == 0)
        spareBatch_.swap(here);
    return shown;
}

void HttpEngine::setHandlersShowNothing(const std::shared_ptr<HttpTransfer>& transfer)
{
    if (transfer)
        transfer->showsNothing_ = true;
}
