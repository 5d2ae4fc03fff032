#pragma once

#include "HttpTransfer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct CurlCalls;

namespace os {
class RunLoop;
}

// The transport: every transfer of the environment runs through one libcurl
// multi handle driven from the main run loop (its sockets are watched by the
// loop, its time-outs are the loop's alarms), so connections to the service
// are reused and a reply reaches its handlers without crossing threads. Each
// wake does bounded, non-blocking work: a slow server never holds the loop.
// Transfers are added and cancelled on the main thread (from another thread
// the call is posted to it). Ending the engine stops what still runs.
// libcurl loads from its module at the first transfer the engine starts.
class HttpEngine : public std::enable_shared_from_this<HttpEngine> {
public:
    HttpEngine();
    ~HttpEngine();
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;

    void add(std::shared_ptr<HttpTransfer> transfer);
    void remove(const std::shared_ptr<HttpTransfer>& transfer);

    // Transfers added while the engine is held wait, in order, until it is
    // let go (the desktop app holds it until its first frame is painted, so
    // neither libcurl nor a transfer delays that frame). A waiting transfer
    // counts as active and may be cancelled. Main thread.
    void hold();
    void letGo();

    // The transfer's handlers change nothing on screen themselves: they keep
    // the bytes and post what shows as a task of its own. Serving its socket
    // then asks the screen for no frame. Main thread.
    void setHandlersShowNothing(const std::shared_ptr<HttpTransfer>& transfer);

    // Transfers with a time limit added and not yet finished or removed
    // (tests wait for these); a stream held open without one never ends by
    // itself and is left out. Any thread.
    std::size_t activeCount() const { return active_.load(); }

    // Every connection asks the kernel to probe a peer it has heard nothing
    // from: after `idleSeconds` without traffic, then every interval, and
    // after `probes` unanswered probes the connection fails. A push stream
    // that idles wakes nothing in the app, and a service that vanished
    // without closing it is noticed within idle + probes x interval seconds
    // (90 by default); the stream then opens again after its wait.
    struct KeepAlive {
        int idleSeconds = 60;
        int intervalSeconds = 10;
        int probes = 3;
        int boundSeconds() const { return idleSeconds + probes * intervalSeconds; }
    };
    const KeepAlive& keepAlive() const { return keepAlive_; }
    // For connections opened from now on.
    void setKeepAliveForTesting(KeepAlive keepAlive) { keepAlive_ = keepAlive; }
    std::size_t idleHandleCountForTesting() const { return idle_.size(); }

private:
    // A libcurl handle with what its options were last set to: a reused
    // handle keeps the options every transfer shares, so a transfer sets
    // only its own. libcurl's callbacks get the handle, which names the
    // transfer it runs, so no pointer of libcurl's changes per transfer.
    struct Handle {
        void* easy = nullptr;
        HttpTransfer* transfer = nullptr; // nullptr while idle
        std::string userAgent;
        long timeoutMs = -1;
        bool progress = false; // libcurl reports progress (an upload with a handler for it)
        char errorText[256] = {}; // libcurl's text of the failure, at least CURL_ERROR_SIZE
    };
    // The header lines of the last transfer that sent any, as libcurl's
    // list: a transfer with the same lines shares it.
    struct HeaderLines {
        std::vector<std::string> lines;
        std::shared_ptr<void> list;
    };

    // Whether the transfer is one `activeCount` counts.
    static bool counts(const HttpTransfer& transfer);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* handle);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* handle);
    static int onProgress(void* handle, std::int64_t, std::int64_t, std::int64_t uploadTotal, std::int64_t uploaded);
    static int onSocket(void* easy, int fd, int what, void* engine, void* socketData);
    static int onOpenSocket(void* engine, int purpose, void* address);
    static int onCloseSocket(void* engine, int fd);
    static int onTimer(void* multi, long timeoutMs, void* engine);

    void start(const std::shared_ptr<HttpTransfer>& transfer);
    // Loads libcurl and makes the multi handle, once; false when it cannot.
    bool loaded();
    // `ended`: libcurl reported the transfer done.
    void stop(HttpTransfer* transfer, bool ended = false);
    // Lets libcurl work on a ready socket (or its time-outs), then hands
    // what finished and what arrived to the handlers.
    void act(int fd, int readiness);
    // A watched socket is ready: libcurl's, or an idle one left in the set.
    void onReady(int fd, int readiness);
    // A libcurl code: CURLE_OK once the transfer is with libcurl.
    int setUp(HttpTransfer& transfer);
    std::unique_ptr<Handle> newHandle();
    void applySharedOptions(Handle& handle);
    // The list of `lines` (with "Expect:" first), shared while they stay the
    // same; nullptr when libcurl cannot make it.
    std::shared_ptr<void> headerList(const std::vector<std::string>& lines);
    void finish(HttpTransfer& transfer, int curlCode, const char* detail);
    void release(HttpTransfer& transfer, bool ended);
    // Takes the ended transfers' handles out of libcurl for reuse.
    void detachEnded();
    // Keeps a handle for the next transfers (within the bound above the
    // definitions), or lets it go.
    void keepIdle(std::unique_ptr<Handle> handle);
    // Hands each transfer's events to its handlers; whether a handler that
    // may change the screen got any.
    bool handOver();

    os::RunLoop& loop_;
    bool loadTried_ = false;
    const CurlCalls* curl_ = nullptr; // libcurl's functions; none before the first start or without its module
    void* multi_ = nullptr;
    bool held_ = false;
    std::vector<std::shared_ptr<HttpTransfer>> waiting_; // added while held
    std::vector<std::shared_ptr<HttpTransfer>> running_; // in no order; each knows its place
    std::vector<std::shared_ptr<HttpTransfer>> dirty_; // transfers with queued events
    std::vector<std::shared_ptr<HttpTransfer>> toStop_; // cancelled while libcurl was at work
    std::vector<std::unique_ptr<Handle>> idle_; // reusable libcurl handles, each in the state of a fresh GET
    // Handles of transfers that ended while more ran than one server may
    // have connections, still in libcurl. Taking a handle out makes libcurl
    // hand a waiting transfer a connection at once, which then finds every
    // one busy and waits again after resolving its address anew; they come
    // out once no transfer can be waiting.
    std::vector<std::unique_ptr<Handle>> ended_;
    void* noExpect_ = nullptr; // the header list every transfer sends
    HeaderLines lastHeaders_;
    // The last round's list of events to hand over, kept for its room.
    std::vector<std::pair<std::shared_ptr<HttpTransfer>, std::vector<HttpTransfer::Event>>> spareBatch_;
    // Event lists handed over on this loop, emptied, for the next transfers'
    // events (a few, each small).
    std::vector<std::vector<HttpTransfer::Event>> spareOutboxes_;
    struct Watch {
        int events = 0; // what the loop watches
        bool idle = false; // libcurl does not use it now: its connection waits for the next transfer
    };
    std::unordered_map<int, Watch> watched_;
    std::unordered_set<int> ownSockets_; // connection sockets libcurl opened and has not closed
    int acting_ = 0; // libcurl calls under way (its callbacks may not re-enter it)
    std::atomic<std::size_t> active_ { 0 };
    KeepAlive keepAlive_;
};
