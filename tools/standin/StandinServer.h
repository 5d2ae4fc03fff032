#pragma once

#include "MediaCloud.h"

#include "kit/data/model/DataValue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

class DemoSchool;
class OperationTable;
class PushHub;
class GrowingPool;
class RequestFront;
class SessionStore;
class SmsCodeStore;

// How the stand-in runs. The check texts are the service contract values the
// client holds in its settings; they default to the client's defaults.
struct StandinOptions {
    StandinOptions();

    // 0 picks a free port.
    int port = 0;
    std::string dataDir;
    std::chrono::seconds tokenTtl { 2 * 60 * 60 };
    // The version check offers an upgrade (a version one above the client's);
    // with forceUpgrade the client's version is no longer allowed.
    bool offerUpgrade = false;
    bool forceUpgrade = false;
    // Web domains the activation report declares trusted, ":"-separated.
    std::string trustedDomains = "quillmere.example:127.0.0.1";
    std::string activationDataSalt;
    std::string activationTokenSalt;
    std::string pushCheckJoin;
    std::string pushCheckSuffix;
    // Where a new live broadcast publishes ("pushUrl"; its "pushKey" names
    // the broadcast): an RTMP server on this machine.
    std::string livePushUrl = "rtmp://127.0.0.1:1935/live";
    // The longest a connection may take to send one request whole (headers
    // and body); a slower one is refused (408) and closed.
    std::chrono::milliseconds requestReadTime { 10000 };
    // The bytes of all requests still arriving together (each at most its
    // head's and its body's bound): beyond it a request is refused (503).
    std::size_t requestBytesHeld = 128 * 1024 * 1024;
    // Push streams one account may hold open (a newer device ends the
    // account's oldest), and all accounts together. Each holds a worker;
    // the server keeps as many workers again for requests.
    std::size_t pushStreamsPerAccount = 4;
    std::size_t pushStreams = 1024;
    // A request worker idle this long ends (down to the first few), so the
    // pool shrinks back after a burst.
    std::chrono::milliseconds workerIdleTime { 5000 };
};

// The stand-in of the service's HTTP API on 127.0.0.1: answers
// "/1/<module>/<op>.do" from the demo school, serves pictures at
// "/img/<name>.png" and is the media cloud of voice and video ("/media/"). Connections are kept alive; one thread
// reads their requests whole, bodies included, and a worker takes a connection only with a whole request (workers are
// added as needed, up to a bound that leaves room for requests beside every push stream the server may hold, and end
// again when idle); operations are answered one at a time.
class StandinServer {
public:
    explicit StandinServer(StandinOptions options);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Loads the data, binds 127.0.0.1 and starts answering on a thread of
    // its own; an error text when the data or the port is unusable.
    std::optional<std::string> start();
    // Stops answering and waits for the thread; safe to call twice.
    void stop();

    int port() const { return port_; }
    // "http://127.0.0.1:PORT".
    std::string baseUrl() const;

    // Moves the session and code clocks forward, so tests can expire tokens
    // and SMS codes.
    void advanceClockForTesting(std::chrono::seconds by);
    // The SMS code last texted to the phone while it is alive (what the log shows).
    std::optional<std::string> smsCodeForTesting(const std::string& phone);
    // The text of the picture code named by a "verify" token.
    std::optional<std::string> captchaTextForTesting(const std::string& verify);
    std::size_t sessionCountForTesting();
    // Records that a parent completed a home–school task with a post of that
    // text (what the parents' edition does); false for an unknown task or a
    // parent of another class.
    bool markTaskDoneForTesting(const std::string& taskId, const std::string& parentUserId, const std::string& content);
    // Joins an account to the demo school, as the school's administration
    // does for a teacher it takes on; false for an unknown account.
    bool joinSchoolForTesting(const std::string& userId);
    // Accepts an account into the institution it picked at registration, as
    // the institution does; false for an unknown account or one that picked none.
    bool acceptProviderForTesting(const std::string& userId);
    // The records of a collection of the demo school as they are now, for tests.
    std::vector<DataItemPtr> recordsForTesting(const std::string& collection);
    // An uploaded recording by its cloud name, for tests.
    std::optional<MediaCloud::Upload> mediaUploadForTesting(const std::string& name)
    {
        return media_.uploadForTesting(name);
    }
    // Sends a push payload to every open push stream of the user.
    void pushTo(const std::string& userId, const DataItem& payload);
    // The user's open push streams ("/push/connect"), for tests.
    std::size_t pushStreamCountForTesting(const std::string& userId);
    // Every open push stream, for tests.
    std::size_t pushStreamCountForTesting();
    // Ends the user's push streams as a dropped connection would.
    void dropPushStreamsForTesting(const std::string& userId);
    // Records a leave request a parent wrote for a child (what the parents'
    // edition does) and pushes it to the staff who see it; its id, or "" for
    // an unknown child.
    std::string submitLeaveForTesting(const std::string& studentId, const std::string& content);
    // While held, the first `kMaxHeldPictures` picture requests wait
    // unanswered until let go (or the server stops), so a test can see
    // pictures arrive after a page's data; the client's other connections
    // stay free for that data.
    void holdPicturesForTesting(bool hold);
    // How many picture requests wait now.
    std::size_t heldPicturesForTesting();
    static constexpr std::size_t kMaxHeldPictures = 4;
    // The request workers alive now (the pool shrinks back after a burst).
    std::size_t workerCountForTesting();
    // Connections whose request has not arrived whole yet (they hold no worker).
    std::size_t waitingConnectionsForTesting();
    // How many pictures were drawn (not read from the data folder) so far.
    std::size_t picturesDrawnForTesting() const { return picturesDrawn_; }

private:
    // Answers the connection's request, read whole by the front (on a
    // worker), then gives the connection back to the front.
    void answer(int fd, std::string request, std::size_t answered);
    void handle(const httplib::Request& request, httplib::Response& response);
    // Answers one API request; nullptr for an address that is not one. Runs
    // under the state lock.
    DataResultPtr dispatch(const httplib::Request& request);
    // Answers "/push/connect": checks the session of "userId" and
    // "userToken", then holds the stream of the device ("deviceToken") open.
    void openPushStream(const httplib::Request& request, httplib::Response& response);
    void servePicture(const std::string& name, httplib::Response& response);
    // The bytes of a picture of the data folder, or drawn for its name; kept
    // once made.
    std::shared_ptr<const std::string> cachedPicture(const std::string& name);
    // Answers "/files/NAME" with a courseware attachment; false for any other name.
    bool serveFile(const std::string& name, httplib::Response& response);

    StandinOptions options_;
    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<DemoSchool> school_;
    std::unique_ptr<SessionStore> sessions_;
    std::unique_ptr<SmsCodeStore> codes_;
    std::unique_ptr<OperationTable> operations_;
    std::unique_ptr<PushHub> push_;
    std::unique_ptr<GrowingPool> pool_;
    std::unique_ptr<RequestFront> front_;
    std::thread thread_;
    // Ends sessions as their time to live runs out, and their push streams
    // with them, rather than at their next use.
    std::thread sessionClock_;
    std::condition_variable sessionClockWake_;
    bool sessionClockStopping_ = false;
    std::mutex stateMutex_;
    std::mutex pictureMutex_;
    std::map<std::string, std::shared_ptr<const std::string>> pictures_;
    // Courseware attachments once made, with their content types.
    std::map<std::string, std::pair<std::shared_ptr<const std::string>, std::string>> files_;
    std::atomic<std::size_t> picturesDrawn_ { 0 };
    std::mutex pictureGateMutex_;
    std::condition_variable pictureGate_;
    bool picturesHeld_ = false;
    std::size_t heldPictures_ = 0;
    MediaCloud media_;
    int port_ = 0;
};
