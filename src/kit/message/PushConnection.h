#pragma once

#include "kit/data/model/DataValue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class HttpTransfer;

namespace os {
class RunLoop;
}

// The desktop's push road: a stream held open to the service (the push
// path under the API base, from the settings), signed in with the user's session and the
// device token, on which the service writes one notification map per line
// ({"msg": "<payload JSON text>"}). Each map is handed to the handler on the
// run loop. A dropped stream is opened again after a wait that doubles from
// one second to a minute; a refused session (or a service without the
// stream) waits for new credentials.
// Nothing wakes the loop while the stream is idle.
class PushConnection : public std::enable_shared_from_this<PushConnection> {
public:
    struct Account {
        std::string userId;
        std::string userToken;
        std::string deviceToken; // hex text
        bool operator==(const Account&) const = default;
    };
    using Handler = std::function<void(const DataItemPtr& notification)>;

    static constexpr double kFirstRetrySeconds = 1.0;
    // Short, so that a service back after a cut is found within seconds and
    // what it wrote meanwhile is fetched (a retry is one connection).
    static constexpr double kLongestRetrySeconds = 5.0;
    // A line longer than this ends the stream: the service never sends one.
    static constexpr std::size_t kMaxLineBytes = 256 * 1024;

    // `streamUrl` is the full address of the service's push stream.
    static std::shared_ptr<PushConnection> create(os::RunLoop& loop, std::string streamUrl, Handler handler);
    ~PushConnection();
    PushConnection(const PushConnection&) = delete;
    PushConnection& operator=(const PushConnection&) = delete;

    // Opens the stream for the account; the same account while its stream is
    // open or about to open again changes nothing, another one replaces it.
    void connect(const Account& account);
    // Closes the stream and stops opening it again.
    void disconnect();
    // Called each time a stream opens again after one was open: what was
    // written while it was down never arrives, so lists that show pushes
    // fetch again.
    void setReopenedHandler(std::function<void()> handler) { reopened_ = std::move(handler); }

    // The service has accepted the stream and it is open now (the service
    // starts an accepted stream with an empty line).
    bool isConnected() const { return connected_; }
    // The account the road serves, empty after `disconnect`.
    const Account& account() const { return account_; }
    // How many times a stream was opened (accepted by the service), for tests.
    int openedCountForTesting() const { return opened_; }
    // How many times bytes arrived on a stream, for tests.
    int deliveriesForTesting() const { return deliveries_; }
    // A dropped stream waits to be opened again.
    bool isWaitingToRetry() const { return retryTask_ != 0; }

private:
    PushConnection(os::RunLoop& loop, std::string streamUrl, Handler handler);
    void open();
    void close();
    void onResponse(long status);
    void onData(const std::string& chunk);
    void onComplete(bool refused);
    void retryLater();
    void handleLine(std::string_view line);

    os::RunLoop& loop_;
    std::string streamUrl_;
    Handler handler_;
    std::function<void()> reopened_;
    Account account_;
    std::shared_ptr<HttpTransfer> transfer_;
    std::string pending_; // bytes after the last complete line
    bool connected_ = false;
    int opened_ = 0;
    int deliveries_ = 0;
    // Counts the closes the app asked for: a notification handed on later
    // goes only to the stream it came on.
    int closes_ = 0;
    double retryDelay_ = kFirstRetrySeconds;
    std::uint64_t retryTask_ = 0;
};
