// The app fed a push flood through a real stream. The stand-in runs in a
// child process, so the app's memory is measured alone; it writes 10,000
// small notifications a second for 10 s, then ten 200 KB notifications a
// second for 10 s, to the signed-in headmaster's stream, as a runaway or
// hostile service might. The app reads them through its whole push road
// (the stream, the push clients, the payload handler, the notification
// centre). Prints the app's resident memory before, at its peak during each
// flood, and 3 s after the last one (goal: back within 10 MB of before), with
// the notifications it took in.
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/message/PushConnection.h"
#include "platform/os/Environment.h"
#include "platform/os/Paths.h"
#include "platform/os/RunLoop.h"
#include "platform/services/CloudPushClient.h"
#include "shared/api/ApiSender.h"
#include "shared/api/ApiUser.h"
#include "standin/StandinServer.h"
#include "teacher/AppDelegate.h"
#include "teacher/pages/account/LoginForm.h"

#include "support/DemoAccounts.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kUserId = "10001";
constexpr int kSmallPerSecond = 10000;
constexpr int kLargePerSecond = 10;
constexpr std::size_t kLargeBytes = 200 * 1024;
constexpr int kFloodSeconds = 10;
constexpr double kGoalMb = 10;

double residentMb()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The service's side, in the child: answers the app, waits for its stream
// and for the word to start, then floods it. Writes 'p' with the port, then
// 'a' and 'b' as each flood ends.
[[noreturn]] void runService(int toApp, int fromApp)
{
    StandinServer server { StandinOptions() };
    if (auto error = server.start()) {
        std::fprintf(stderr, "push_flood: %s\n", error->c_str());
        std::_Exit(1);
    }
    const int port = server.port();
    if (::write(toApp, &port, sizeof port) != sizeof port)
        std::_Exit(1);
    char go = 0;
    if (::read(fromApp, &go, 1) != 1)
        std::_Exit(1);
    auto paced = [&](int perSecond, auto payload) {
        constexpr int kSlices = 100; // every 10 ms
        const auto start = std::chrono::steady_clock::now();
        int sent = 0;
        for (int slice = 1; slice <= kFloodSeconds * kSlices; ++slice) {
            for (const int due = perSecond * slice / kSlices; sent < due; ++sent)
                server.pushTo(kUserId, *payload(sent));
            std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * slice));
        }
    };
    paced(kSmallPerSecond, [](int n) {
        return n % 100 == 0 ? DataItem::fromDictionary({ { "msgHomePage", true } })
                            : DataItem::fromDictionary({ { "seq", n } });
    });
    if (::write(toApp, "a", 1) != 1)
        std::_Exit(1);
    const std::string large(kLargeBytes, 'x');
    paced(kLargePerSecond, [&large](int n) { return DataItem::fromDictionary({ { "seq", n }, { "text", large } }); });
    if (::write(toApp, "b", 1) != 1)
        std::_Exit(1);
    // Until the app closes its end.
    while (::read(fromApp, &go, 1) > 0) { }
    server.stop();
    std::_Exit(0);
}

} // namespace

int main()
{
    int toApp[2];
    int fromApp[2];
    if (::pipe(toApp) != 0 || ::pipe(fromApp) != 0)
        return 1;
    const pid_t service = ::fork();
    if (service == 0) {
        ::close(toApp[0]);
        ::close(fromApp[1]);
        runService(toApp[1], fromApp[0]);
    }
    ::close(toApp[1]);
    ::close(fromApp[0]);
    int port = 0;
    if (::read(toApp[0], &port, sizeof port) != sizeof port)
        return 1;

    const std::string root = (std::filesystem::temp_directory_path() / "qm-bench-push-flood").string();
    std::filesystem::remove_all(root);
    os::Environment env(os::Environment::Options { os::Paths::underRoot(root, root), nullptr });
    auto& loop = env.runLoop();
    AppSettings::current().apiBase = "http://127.0.0.1:" + std::to_string(port);
    env.setSingleton<ApiSender>(std::make_shared<ApiSender>());

    DataResultPtr reply;
    ApiUser::login(testing_support::demo::kHeadmasterPhone, testing_support::demo::kDemoPassword,
        [&](const auto&, const DataResultPtr& result) { reply = result; });
    if (!loop.runUntil([&] { return reply != nullptr; }, 20) || reply->hasError()) {
        std::printf("push flood: the sign-in failed (goal: RSS after within %.0f MB of before) FAILED\n", kGoalMb);
        return 1;
    }
    LoginForm::recordLogin(
        testing_support::demo::kHeadmasterPhone, testing_support::demo::kDemoPassword, reply->detailinfo());
    auto delegate = AppBaseDelegate::create<AppDelegate>();
    delegate->registerForRemoteNotifications();
    auto isOpen = [&] { return delegate->pushConnection() && delegate->pushConnection()->isConnected(); };
    if (!loop.runUntil(isOpen, 20)) {
        std::printf("push flood: the stream did not open (goal: RSS after within %.0f MB of before) FAILED\n", kGoalMb);
        return 1;
    }
    auto& cloud = services::CloudPushClient::shared();
    loop.runUntil([] { return false; }, 1.0);
    const double before = residentMb();

    // Runs the app's loop until the service writes `mark`, keeping the peak.
    auto runUntilMark = [&](char mark) {
        double peak = residentMb();
        char got = 0;
        pollfd wanted { toApp[0], POLLIN, 0 };
        while (got != mark) {
            loop.runUntil([] { return false; }, 0.05);
            peak = std::max(peak, residentMb());
            if (::poll(&wanted, 1, 0) == 1 && ::read(toApp[0], &got, 1) != 1)
                break;
        }
        return peak;
    };
    if (::write(fromApp[1], "g", 1) != 1)
        return 1;
    const double peakSmall = runUntilMark('a');
    const std::size_t small = cloud.notificationCount();
    const double peakLarge = runUntilMark('b');
    // What is still on its way, then a quiet while.
    std::size_t seen = 0;
    while (seen != cloud.notificationCount()) {
        seen = cloud.notificationCount();
        loop.runUntil([] { return false; }, 0.5);
    }
    loop.runUntil([] { return false; }, 3.0);
    const double after = residentMb();
    const bool opened = isOpen();

    std::printf("push flood: app RSS after %.1f MB, before %.1f MB (goal: after within %.0f MB of before) %s\n", after,
        before, kGoalMb, after - before <= kGoalMb ? "OK" : "SLOW");
    std::printf("  peak %.1f MB during %d s of %d small notifications a second (%zu taken in)\n", peakSmall,
        kFloodSeconds, kSmallPerSecond, small);
    std::printf("  peak %.1f MB during %d s of %d notifications of %zu KB a second (%zu taken in)\n", peakLarge,
        kFloodSeconds, kLargePerSecond, kLargeBytes / 1024, cloud.notificationCount() - small);
    std::printf("  the stream %s\n", opened ? "stayed open" : "was closed");

    delegate.reset();
    loop.runUntil([] { return false; }, 0.2);
    ::close(fromApp[1]);
    int status = 0;
    ::waitpid(service, &status, 0);
    std::filesystem::remove_all(root);
    return 0;
}
