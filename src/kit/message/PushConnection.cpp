/*
 * Holds one long HTTP request open and passes each JSON line of its answer to handler_. connect
 * stores the account and calls open; the transfer then reports to onResponse, onData and
 * onComplete. A lost stream goes to retryLater, which opens it again after a growing delay, unless
 * the status was final. close cancels the transfer or the waiting retry and raises closes_, which
 * drops notifications already posted.
 */
#include "PushConnection.h"

#include "kit/data/model/DataItem.h"
#include "kit/net/HttpEngine.h"
#include "kit/net/HttpTransfer.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Toolkit.h"

#include <algorithm>
#include <optional>

namespace {

constexpr long kStatusOk = 200;

// A refused session, or a service without a push stream: trying again
// cannot help until the account changes.
bool isFinal(long status)
{
    // Other outcomes are tried again, such as 500, or the starting 0 when no response came.
    return status == 401 || status == 403 || status == 404;
}

std::string formValue(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes from 0x80 up do not turn negative and index outside kHex: 0xE9 becomes
    // %E9. An "a b&c" becomes "a%20b%26c", which keeps the & from starting a new form field.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

void log(const std::string& line)
{
    os::Environment::current().log().info("push: " + line);
}

} // namespace

std::shared_ptr<PushConnection> PushConnection::create(os::RunLoop& loop, std::string streamUrl, Handler handler)
{
    // The callbacks rely on weak_from_this, which needs a shared owner from the start.
    return std::shared_ptr<PushConnection>(new PushConnection(loop, std::move(streamUrl), std::move(handler)));
}

PushConnection::PushConnection(os::RunLoop& loop, std::string streamUrl, Handler handler)
    : loop_(loop)
    , streamUrl_(std::move(streamUrl))
    , handler_(std::move(handler))
{
}

PushConnection::~PushConnection()
{
    close();
}

void PushConnection::connect(const Account& account)
{
    // Repeating the same account leaves a running stream or a waiting retry alone, with its delay.
    // After a refusal both are gone, so the same account opens again.
    if (account == account_ && (transfer_ || retryTask_ != 0))
        return;
    close();
    account_ = account;
    retryDelay_ = kFirstRetrySeconds;
    // An account missing any of the three parts only closes the old stream.
    if (account_.userId.empty() || account_.userToken.empty() || account_.deviceToken.empty())
        return;
    open();
}

void PushConnection::disconnect()
{
    close();
    // close alone keeps the account, because a retry needs it.
    account_ = {};
}

void PushConnection::close()
{
    if (retryTask_ != 0) {
        loop_.cancel(retryTask_);
        retryTask_ = 0;
    }
    if (transfer_) {
        transfer_->cancel();
        transfer_.reset();
    }
    connected_ = false;
    pending_.clear();
    // A count rather than a flag: a notification posted at 3 is dropped at 4, even if a new stream
    // has opened since.
    ++closes_;
}

void PushConnection::open()
{
    HttpTransfer::Request request;
    request.url = streamUrl_;
    request.body = "userId=" + formValue(account_.userId) + "&userToken=" + formValue(account_.userToken)
        + "&deviceToken=" + formValue(account_.deviceToken);
    request.timeoutSeconds = 0;
    request.failAtStatus = 0;
    // Lines are kept only up to their bound (kMaxLineBytes), so the stream itself is unbounded.
    request.maxBodyBytes = HttpTransfer::kNoBodyCap;
    request.headers.push_back("Accept: application/x-ndjson");

    auto weak = weak_from_this();
    // Shared by the three handlers of this request, so each attempt judges its own status.
    auto status = std::make_shared<long>(0);
    HttpTransfer::Handlers handlers;
    handlers.response = [weak, status](const HttpResponse& response) {
        *status = response.statusCode;
        if (auto self = weak.lock())
            self->onResponse(response.statusCode);
    };
    handlers.data = [weak, status](std::string chunk) {
        auto self = weak.lock();
        // The body of an error answer is not taken for notifications.
        if (self && *status == kStatusOk)
            self->onData(chunk);
    };
    handlers.complete = [weak, status](const std::optional<HttpError>&) {
        if (auto self = weak.lock())
            self->onComplete(isFinal(*status));
    };
    // Half a line left from an earlier stream must not join the first line of this one.
    pending_.clear();
    transfer_ = HttpTransfer::start(loop_, std::move(request), std::move(handlers));
    // The stream's handlers only keep its books and post each notification
    // as a task of its own: opening, idling and dropping show nothing.
    if (auto engine = os::Environment::current().existingSingleton<HttpEngine>())
        engine->setHandlersShowNothing(transfer_);
}

void PushConnection::onResponse(long status)
{
    if (status != kStatusOk)
        return;
    connected_ = true;
    ++opened_;
    // Goes back to the shortest wait only after a 200, so failed attempts keep lengthening it.
    retryDelay_ = kFirstRetrySeconds;
    log("stream open");
    // The first opening is not announced, only later ones. The callback is checked again inside
    // the task, as it may be cleared before that runs.
    if (opened_ > 1 && reopened_)
        loop_.post([weak = weak_from_this()] {
            if (auto self = weak.lock(); self && self->reopened_)
                self->reopened_();
        });
}

void PushConnection::onData(const std::string& chunk)
{
    ++deliveries_;
    pending_ += chunk;
    std::size_t start = 0;
    // Chunks may end anywhere: after one full line and {"ms, the line is handled and {"ms waits
    // for the next chunk.
    for (std::size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1)
        handleLine(std::string_view(pending_).substr(start, end - start));
    // Erased only after the loop, since handleLine reads views into pending_.
    pending_.erase(0, start);
    // Measures only the unfinished line that is left. close must come before retryLater, or it
    // would cancel the new retry.
    if (pending_.size() > kMaxLineBytes) {
        log("a notification over the size bound ended the stream");
        close();
        retryLater();
    }
}

void PushConnection::handleLine(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.remove_suffix(1);
    if (line.empty())
        return;
    DataItemPtr notification = DataItem::fromJSONString(line);
    const DataValue* msg = notification ? notification->find("msg") : nullptr;
    if (!msg || !msg->string()) {
        log("a malformed notification was ignored");
        return;
    }
    // What a notification shows (a badge, a message) changes the screen on
    // a turn of its own, which repaints the window; a close the handler of an
    // earlier one asked for drops it, as it drops the rest of the stream.
    auto weak = weak_from_this();
    loop_.post([weak, closes = closes_, notification] {
        auto self = weak.lock();
        if (self && self->closes_ == closes && self->handler_)
            self->handler_(notification);
    });
}

void PushConnection::onComplete(bool refused)
{
    transfer_.reset();
    // Read before the reset below, so the log can tell a drop from a failed opening.
    const bool wasConnected = connected_;
    connected_ = false;
    pending_.clear();
    if (refused) {
        // A new sign-in brings a new account and tries again.
        log("the service refused the stream");
        return;
    }
    log(wasConnected ? "stream dropped" : "stream could not open");
    retryLater();
}

void PushConnection::retryLater()
{
    // The waits are kFirstRetrySeconds, then 2, 4, 8 times that, up to kLongestRetrySeconds.
    const double delay = retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetrySeconds);
    auto weak = weak_from_this();
    retryTask_ = loop_.schedule(delay, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // The task has run, so its id is cleared; otherwise connect would take it for a retry
        // still waiting.
        self->retryTask_ = 0;
        self->open();
        // Opening the stream again shows nothing.
        if (os::Environment::exists())
            ui::Toolkit::current().markTaskRedrawOnly();
    });
}
