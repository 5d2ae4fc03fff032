/*
 * Keeps login sessions in a map from token to user and issue time, beside a queue of tokens in
 * issue order. Opening a session adds to both, and whatever ends one goes through end(), which
 * tells the handler. Expiry is judged against the current ttl_, so a changed time to live also
 * applies to sessions already open.
 */
#include "SessionStore.h"

#include "CheckText.h"

#include <algorithm>
#include <iterator>

namespace {

// Expired sessions are first swept once the store holds this many.
constexpr std::size_t kFirstSweep = 256;

} // namespace

SessionStore::SessionStore(std::chrono::seconds ttl)
    : ttl_(ttl)
    , nextSweep_(kFirstSweep)
{
}

std::chrono::steady_clock::time_point SessionStore::now() const
{
    return std::chrono::steady_clock::now() + offset_;
}

std::string SessionStore::open(const std::string& userId)
{
    if (sessions_.size() >= nextSweep_) {
        dropExpired();
        ++sweeps_;
        // With 300 sessions left the next sweep waits for 600; with 100 left the floor of 256
        // applies.
        nextSweep_ = std::max(kFirstSweep, 2 * sessions_.size());
    }
    std::string token = CheckText::randomHex(32);
    const auto issued = now();
    sessions_[token] = Session { userId, issued };
    issuedOrder_.emplace_back(issued, token);
    return token;
}

SessionStore::Check SessionStore::check(const std::string& userId, const std::string& token)
{
    auto found = sessions_.find(token);
    if (token.empty() || found == sessions_.end() || found->second.userId != userId)
        return Check::Unknown;
    if (now() - found->second.issued >= ttl_) {
        end(found);
        return Check::Expired;
    }
    return Check::Valid;
}

void SessionStore::close(const std::string& token)
{
    if (auto found = sessions_.find(token); found != sessions_.end())
        end(found);
}

void SessionStore::closeAllOf(const std::string& userId)
{
    for (auto it = sessions_.begin(); it != sessions_.end();)
        it = it->second.userId == userId ? end(it) : std::next(it);
}

void SessionStore::endExpired()
{
    const auto at = now();
    while (!issuedOrder_.empty() && at - issuedOrder_.front().first >= ttl_) {
        auto found = sessions_.find(issuedOrder_.front().second);
        // The issue time must match too, so an entry ends only the session it was queued for.
        if (found != sessions_.end() && found->second.issued == issuedOrder_.front().first)
            end(found);
        issuedOrder_.pop_front();
    }
}

void SessionStore::dropExpired()
{
    auto at = now();
    for (auto it = sessions_.begin(); it != sessions_.end();)
        it = at - it->second.issued >= ttl_ ? end(it) : std::next(it);
}

SessionStore::Sessions::iterator SessionStore::end(Sessions::iterator session)
{
    // The key dies with the erased entry, so it is copied first; the handler then runs with the
    // session already gone.
    const std::string token = session->first;
    auto next = sessions_.erase(session);
    if (ended_)
        ended_(token);
    return next;
}
