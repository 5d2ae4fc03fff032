#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class HttpTransfer;

// The transport's worker: one thread running every transfer of the
// environment through a libcurl multi handle, so connections to the service
// are reused. Transfers are added and cancelled from the main thread; their
// events are posted back by the transfers themselves. Ending the engine
// cancels what still runs and joins the thread.
class HttpEngine {
public:
    HttpEngine();
    ~HttpEngine();
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;

    void add(std::shared_ptr<HttpTransfer> transfer);
    void remove(const std::shared_ptr<HttpTransfer>& transfer);

    // Transfers added and not yet finished or removed (tests).
    std::size_t activeCount() const;

private:
    void run();
    void wake();
    void setUp(HttpTransfer& transfer);
    void finish(HttpTransfer& transfer, int curlCode);
    void release(HttpTransfer& transfer);
    void handOver();

    void* multi_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<HttpTransfer>> toAdd_;
    std::vector<std::shared_ptr<HttpTransfer>> toRemove_;
    std::vector<std::shared_ptr<HttpTransfer>> running_; // worker thread only
    std::vector<std::shared_ptr<HttpTransfer>> dirty_; // worker thread only: transfers with queued events
    std::vector<void*> idle_; // worker thread only: reusable libcurl handles
    std::size_t active_ = 0;
    bool stop_ = false;
    std::thread thread_;
};
