/*
 * Hands notification lines from senders to the open streams of an account. open registers a stream
 * under its user id, send queues a line on each of that user's streams, and next waits for a line
 * on one stream. One mutex guards the map and the queues, and one condition variable wakes the
 * waiting readers. A reader keeps its own pointer to the stream, so it can still learn that the
 * stream ended after it has left the map.
 */
#include "PushHub.h"

#include "kit/data/model/DataItem.h"

#include <algorithm>
#include <cstdio>

namespace {

// A device queues at most this many lines; a stream that stops reading
// loses the oldest.
constexpr std::size_t kMaxQueuedLines = 256;

// The text as a JSON string on one line: the record writer spreads a
// record over several lines, and a stream line must hold one notification.
std::string jsonText(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

} // namespace

// At least 1, because the unsigned test `kept >= mostPerAccount_` in open would hold forever for
// 0.
PushHub::PushHub(std::size_t mostPerAccount, std::size_t most)
    : mostPerAccount_(std::max<std::size_t>(1, mostPerAccount))
    , most_(most)
{
}

// The caller must hold the mutex. Lines still queued are dropped, and the iterator is invalid
// afterwards, so loops step past it first.
void PushHub::end(std::multimap<std::string, std::shared_ptr<Stream>>::iterator it)
{
    it->second->ended = true;
    it->second->lines.clear();
    streams_.erase(it);
}

std::shared_ptr<PushHub::Stream> PushHub::open(
    const std::string& userId, const std::string& sessionToken, const std::string& deviceToken)
{
    auto stream = std::make_shared<Stream>();
    stream->userId = userId;
    stream->sessionToken = sessionToken;
    stream->deviceToken = deviceToken;
    std::lock_guard lock(mutex_);
    // A device that connects again replaces its earlier stream.
    std::size_t kept = 0;
    for (auto it = streams_.lower_bound(userId); it != streams_.end() && it->first == userId;) {
        if (it->second->deviceToken == deviceToken) {
            auto replaced = it++;
            end(replaced);
        } else {
            ++kept;
            ++it;
        }
    }
    // A new device beyond the account's bound ends the account's oldest
    // stream (streams of one account are kept in the order they opened).
    for (; kept >= mostPerAccount_; --kept)
        end(streams_.lower_bound(userId));
    // Tested after the account's own streams were ended, so these have already made room. The
    // readers are woken even on refusal, as some may have just been ended.
    if (streams_.size() >= most_) {
        changed_.notify_all();
        return nullptr;
    }
    streams_.emplace(userId, stream);
    changed_.notify_all();
    return stream;
}

void PushHub::endSession(const std::string& sessionToken)
{
    std::lock_guard lock(mutex_);
    bool ended = false;
    for (auto it = streams_.begin(); it != streams_.end();) {
        if (it->second->sessionToken == sessionToken) {
            auto done = it++;
            end(done);
            ended = true;
        } else {
            ++it;
        }
    }
    if (ended)
        changed_.notify_all();
}

void PushHub::close(const std::shared_ptr<Stream>& stream)
{
    std::lock_guard lock(mutex_);
    // Set before the search, since the stream may already have left the map.
    stream->ended = true;
    for (auto it = streams_.lower_bound(stream->userId); it != streams_.end() && it->first == stream->userId; ++it) {
        if (it->second == stream) {
            end(it);
            break;
        }
    }
}

void PushHub::send(const std::string& userId, const DataItem& payload)
{
    if (userId.empty())
        return;
    // The payload's JSON goes in as a string, so {"a":1} is sent as {"msg":"{\"a\":1}"}. It is
    // built once, before the lock is taken.
    std::string line = "{\"msg\":" + jsonText(payload.toJSONString()) + "}\n";
    std::lock_guard lock(mutex_);
    for (auto it = streams_.lower_bound(userId); it != streams_.end() && it->first == userId; ++it) {
        auto& lines = it->second->lines;
        // At 256 lines one goes and one comes, so the queue stays at that size.
        if (lines.size() >= kMaxQueuedLines)
            lines.pop_front();
        lines.push_back(line);
    }
    changed_.notify_all();
}

std::optional<std::string> PushHub::next(Stream& stream, std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    // The condition is shared by all streams, so a wake-up may concern another one; the test sends
    // such a reader back to waiting.
    changed_.wait_for(lock, wait, [&] { return stream.ended || !stream.lines.empty(); });
    if (stream.ended)
        return std::nullopt;
    // Empty means the wait ran out while the stream is still open; a real line ends in a newline
    // and so is never empty.
    if (stream.lines.empty())
        return std::string();
    std::string line = std::move(stream.lines.front());
    stream.lines.pop_front();
    return line;
}

void PushHub::endAll()
{
    std::lock_guard lock(mutex_);
    while (!streams_.empty())
        end(streams_.begin());
    changed_.notify_all();
}

std::size_t PushHub::openCountForTesting(const std::string& userId)
{
    std::lock_guard lock(mutex_);
    return streams_.count(userId);
}

std::size_t PushHub::openCountForTesting()
{
    std::lock_guard lock(mutex_);
    return streams_.size();
}

void PushHub::dropForTesting(const std::string& userId)
{
    std::lock_guard lock(mutex_);
    // Looked up afresh each round, because end has just erased the entry.
    for (auto it = streams_.find(userId); it != streams_.end() && it->first == userId; it = streams_.find(userId))
        end(it);
    changed_.notify_all();
}
