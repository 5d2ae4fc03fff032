#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <string>

// The service's login sessions: a random token per login, valid for a time
// to live after it was issued. Not thread-safe: the server serialises calls.
class SessionStore {
public:
    enum class Check { Valid, Unknown, Expired };

    explicit SessionStore(std::chrono::seconds ttl);

    // A new token for the user.
    std::string open(const std::string& userId);
    // Whether the token belongs to the user and is still alive. An expired
    // token is forgotten once it has been reported.
    Check check(const std::string& userId, const std::string& token);
    // Ends the session of the token (a sign-out); unknown tokens are ignored.
    void close(const std::string& token);
    // Ends every session of the user (a new password: whoever held the old
    // one is signed out everywhere).
    void closeAllOf(const std::string& userId);
    std::size_t size() const { return sessions_.size(); }
    // Ends every session whose time to live is over, oldest first, so its
    // end is told at once and not at its next use; costs the sessions ended.
    void endExpired();
    // Called with the token of every session that ends, whatever ends it,
    // as it ends (the server ends the session's push streams with it).
    void setEndedHandler(std::function<void(const std::string& token)> handler) { ended_ = std::move(handler); }

    std::chrono::seconds ttl() const { return ttl_; }
    void setTtl(std::chrono::seconds ttl) { ttl_ = ttl; }
    // How many times the store swept expired sessions.
    std::size_t sweepCountForTesting() const { return sweeps_; }
    // Moves the store's clock forward, so tests can expire tokens.
    void advanceForTesting(std::chrono::seconds by) { offset_ += by; }

private:
    struct Session {
        std::string userId;
        std::chrono::steady_clock::time_point issued;
    };

    using Sessions = std::map<std::string, Session>;

    std::chrono::steady_clock::time_point now() const;
    void dropExpired();
    // The one place a session ends, whatever ends it (sign-out, a new
    // password, its time to live); answers the next session.
    Sessions::iterator end(Sessions::iterator session);

    std::chrono::seconds ttl_;
    std::chrono::seconds offset_ { 0 };
    // The store sweeps expired sessions once it holds this many, then waits
    // until it has doubled again, so a burst of logins costs linear time.
    std::size_t nextSweep_;
    std::size_t sweeps_ = 0;
    Sessions sessions_;
    // Every token in the order it was issued (so in the order the sessions
    // expire); a token already ended is skipped when its turn comes.
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::string>> issuedOrder_;
    std::function<void(const std::string& token)> ended_;
};
