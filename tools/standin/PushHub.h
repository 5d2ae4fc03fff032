#pragma once

#include "kit/data/model/DataValue.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The service's push side: every signed-in device that holds a push stream
// open ("/push/connect") gets, one line each, the notifications meant for its
// user, as the notification map {"msg": "<payload JSON text>"}. A stream
// belongs to the user and the session that opened it; nothing for another
// user is ever queued on it, and it ends with its session. Each stream holds
// a worker of the server, so their number is bounded: a device has one (a
// newer replaces the older), an account a few (a newer device ends the
// account's oldest stream), the service a fixed number in all.
// Thread-safe: operations queue, stream workers wait.
class PushHub {
public:
    struct Stream;

    // Streams one account may hold, and all accounts together.
    explicit PushHub(std::size_t mostPerAccount = 4, std::size_t most = 1024);

    // A stream for the device of a user whose session (`sessionToken`) was
    // checked; nullptr when the service holds as many streams as it may.
    std::shared_ptr<Stream> open(
        const std::string& userId, const std::string& sessionToken, const std::string& deviceToken);
    // Ends every stream opened with the session.
    void endSession(const std::string& sessionToken);
    // Forgets the stream (its connection ended).
    void close(const std::shared_ptr<Stream>& stream);
    // Queues the payload for every open stream of the user.
    void send(const std::string& userId, const DataItem& payload);
    // The next line of the stream: waits up to `wait` for one. An empty text
    // when none came in time; nullopt once the stream has been ended.
    std::optional<std::string> next(Stream& stream, std::chrono::milliseconds wait);
    // Ends every stream (the server stops), so their workers return.
    void endAll();

    std::size_t openCountForTesting(const std::string& userId);
    std::size_t openCountForTesting();
    // Ends the user's streams as a dropped connection would.
    void dropForTesting(const std::string& userId);

private:
    // Called under the lock: marks the stream ended and forgets it.
    void end(std::multimap<std::string, std::shared_ptr<Stream>>::iterator it);

    const std::size_t mostPerAccount_;
    const std::size_t most_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::multimap<std::string, std::shared_ptr<Stream>> streams_;
};

struct PushHub::Stream {
    std::string userId;
    std::string sessionToken;
    std::string deviceToken;
    std::deque<std::string> lines;
    bool ended = false;
};
