/*
 * Checks the way of a crash report from the crash to the server: a child process dies and leaves a
 * file, the next start takes the file into the stored text and uploads it, and a successful reply
 * removes it. Further tests cover the order and size limit of the stored entries and the upload
 * form. A loopback server plays the receiving end; its reply status is atomic because the request
 * handler reads it while tests change it between uploads.
 */
#include "kit/app/AppCrashReport.h"
#include "kit/app/UncaughtExceptionHandler.h"
#include "kit/category/NSString+Misc.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/encode/Base64.h"

#include "platform/os/Device.h"
#include "platform/os/FileUtil.h"

#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::LoopbackServer;

namespace {

// The reason mixes ASCII and three-byte characters, so the test also shows that UTF-8 text comes
// through the crash file unchanged.
[[noreturn]] void throwBoom()
{
    throw std::runtime_error("boom 崩溃");
}

// An exception leaving a noexcept function ends in the terminate handler.
void crashWithException() noexcept
{
    throwBoom();
}

class AppCrashReportTest : public testing_support::EnvironmentTest {
protected:
    AppCrashReportTest()
    {
        AppSettings::current().APP_PRODUCT_NAME = "quillmere";
        AppSettings::current().versionName = "2.3.0";
        server.server().Post(
            "/1/util/track_client_active.php.do", [this](const httplib::Request&, httplib::Response& res) {
                res.status = status.load();
                res.set_content("ok", "text/plain");
            });
        server.start();
        AppSettings::current().apiBase = server.base();
    }
    // Signal and terminate handlers belong to the whole process, so they must not stay installed
    // for the tests that follow.
    ~AppCrashReportTest() override { UncaughtExceptionHandler::uninstall(); }

    // Runs `crash` in a child with the handlers installed; the signal it died of.
    int crashInChild(const std::function<void()>& crash)
    {
        // Runs in the parent before the fork, so the child inherits the prepared path and texts
        // and only has to install the handlers and crash.
        EXPECT_TRUE(
            UncaughtExceptionHandler::prepare(AppCrashReport::crashFilePath(), "quillmere", "2.3.0", "Linux 6"));
        pid_t child = fork();
        // The child must never return into the test runner, or the remaining tests would run
        // twice. If `crash` comes back, _exit ends the child without running exit handlers or
        // flushing the output buffers copied from the parent.
        if (child == 0) {
            InstallUncaughtExceptionHandler();
            crash();
            _exit(99);
        }
        // The wait status of the child; it hides the fixture's reply status of the same name
        // inside this method.
        int status = 0;
        // Blocks until the child is gone, so the crash file is complete when the caller reads it.
        waitpid(child, &status, 0);
        UncaughtExceptionHandler::uninstall();
        // A signal gives a positive number and a normal exit a negative one, so the two cannot be
        // mixed up: SIGABRT gives its own number, a crash that returned gives -99.
        return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
    }
    // Uploads what is stored and waits for the reply; the upload text sent, or "".
    std::string uploadAtStart()
    {
        // Taken before the upload starts, so the check below can show that exactly one request was
        // added, whatever earlier uploads left in the count.
        std::size_t before = server.requestCount();
        AppCrashReport::Execute(false);
        auto report = AppCrashReport::sharedAppCrashReport();
        // No connection right after the start means there was nothing to send.
        if (!report->conn())
            return "";
        // The connection is dropped once the reply has been handled, so callers can check the
        // stored text straight after this method.
        EXPECT_TRUE(runUntil([&] { return !report->conn(); }));
        EXPECT_EQ(server.requestCount(), before + 1);
        auto seen = server.requests().back();
        EXPECT_EQ(seen.header("User-Agent"), "quillmere-ios-crash");
        EXPECT_EQ(seen.param("ver"), "2");
        EXPECT_EQ(seen.param("productname"), "quillmere");
        // The form carries the report in Base64; a text that cannot be decoded also comes back as
        // "".
        return decodeString(seen.param("data")).value_or("");
    }

    LoopbackServer server;
    std::atomic<int> status { 200 };
};

TEST_F(AppCrashReportTest, SignalInAChildIsRecordedAndSentOnceAtTheNextStart)
{
    // The rounds share one crash file and one stored text, so each must end with both empty before
    // the next signal is tried.
    for (int signal : { SIGABRT, SIGSEGV, SIGFPE }) {
        SCOPED_TRACE(signal);
        EXPECT_EQ(crashInChild([signal] { raise(signal); }), signal) << "the process still ends with the signal";
        auto written = os::file::read(AppCrashReport::crashFilePath());
        ASSERT_TRUE(written);
        std::string reason = "Crash reason: Signal " + std::to_string(signal) + " was raised.\r\n";
        EXPECT_NE(written->find(reason), std::string::npos);
        EXPECT_NE(
            written->find("UncaughtExceptionHandlerSignalKey = " + std::to_string(signal) + ";"), std::string::npos);
        EXPECT_NE(
            written->find("App product name: quillmere\r\nApp Version: 2.3.0\r\nOS Version: Linux 6\r\nCrash time: "),
            std::string::npos);
        // The opening "0x" shows that at least one return address was recorded.
        EXPECT_NE(written->find("Crash callStackReturnAddress:\r\n (\n    0x"), std::string::npos);

        std::string sent = uploadAtStart();
        // rfind with position 0 matches only at the very start, which makes it a prefix test.
        EXPECT_EQ(sent.rfind("Crash-Report:\r\nApp product name: quillmere\r\n", 0), 0u);
        EXPECT_NE(sent.find(reason), std::string::npos);
        EXPECT_NE(sent.find("\r\n\r\nDevice-Info:\r\nudid:"), std::string::npos);
        EXPECT_NE(sent.find("screenSize:1334.000000,750.000000\r\nscreenScale:2.000000\r\nversion:2.3.0\r\n"),
            std::string::npos);
        EXPECT_EQ(AppCrashReport::storedCrashText(), "") << "removed after a successful upload";
        EXPECT_FALSE(std::filesystem::exists(AppCrashReport::crashFilePath()));
        EXPECT_EQ(uploadAtStart(), "") << "sent once";
    }
}

TEST_F(AppCrashReportTest, UncaughtExceptionIsRecordedWithItsReason)
{
    EXPECT_EQ(crashInChild([] { crashWithException(); }), SIGABRT);
    // Takes the child's file into the stored text without an upload, so the entry can be read here
    // as it was stored.
    ASSERT_TRUE(AppCrashReport::collectCrashFile());
    std::string stored = AppCrashReport::storedCrashText();
    EXPECT_NE(stored.find("\r\nCrash reason: boom 崩溃\r\n"), std::string::npos);
    // The terminate handler ends in SIGABRT, for which a signal handler is installed too; that
    // second pass must not add an entry of its own.
    EXPECT_EQ(stored.find("Signal"), std::string::npos) << "one entry, not a second one for the abort";
}

TEST_F(AppCrashReportTest, FailedUploadKeepsTheTextAndOneUploadAtATime)
{
    AppCrashReport::appendCrashReport({ "name", "first", "", {}, {} });
    // With a 500 reply the upload counts as failed, and the text must survive for the next start.
    status = 500;
    AppCrashReport::Execute(false);
    AppCrashReport::Execute(false);
    auto report = AppCrashReport::sharedAppCrashReport();
    ASSERT_TRUE(report->conn());
    EXPECT_TRUE(runUntil([&] { return !report->conn(); }));
    EXPECT_EQ(server.requestCount(), 1u) << "a second start while uploading sends nothing";
    EXPECT_NE(AppCrashReport::storedCrashText().find("Crash reason: first"), std::string::npos);

    // The same text is sent again and, after a good reply, removed.
    status = 200;
    EXPECT_NE(uploadAtStart().find("Crash reason: first"), std::string::npos);
    EXPECT_EQ(AppCrashReport::storedCrashText(), "");
}

TEST_F(AppCrashReportTest, EntriesNewestFirstWithinTheSizeLimit)
{
    AppCrashReport::appendCrashReport({ "n", "older", "", { 0x10, 0x20 }, { "a", "b" } });
    AppCrashReport::appendCrashReport({ "n", "newer", "{\n    k = v;\n}", {}, {} });
    std::string stored = AppCrashReport::storedCrashText();
    auto newer = stored.find("Crash reason: newer");
    auto separator = stored.find(AppCrashReport::kSeparator);
    auto older = stored.find("Crash reason: older");
    // Must stop the test here: npos is the largest value, so a missing older entry would pass the
    // order checks below.
    ASSERT_NE(older, std::string::npos);
    EXPECT_LT(newer, separator);
    EXPECT_LT(separator, older);
    // Two entries are joined by a single separator, with none after the last.
    EXPECT_EQ(stored.find(AppCrashReport::kSeparator, separator + 1), std::string::npos);
    std::vector<std::string> lines;
    // Cuts the first five lines at each CRLF. The product name, app version, system version and
    // crash time come first, so the reason is the line at index 4.
    for (std::size_t at = 0, next; (next = stored.find("\r\n", at)) != std::string::npos && lines.size() < 5;
         at = next + 2)
        lines.push_back(stored.substr(at, next - at));
    EXPECT_EQ(lines[4], "Crash reason: newer");
    EXPECT_NE(stored.find("Crash userInfo: {\n    k = v;\n} \r\n"), std::string::npos);
    EXPECT_NE(stored.find("Crash callStackReturnAddress:\r\n (\n    0x10,\n    0x20\n) \r\n"), std::string::npos);

    const std::size_t limit = AppCrashReport::kMaxReportBytes;
    const std::size_t separatorSize = std::string(AppCrashReport::kSeparator).size();
    // Leaves room for the separator and the three bytes of "abc", so the merged text fills the
    // limit to the byte.
    std::string stored2(limit - separatorSize - 3, 'x');
    EXPECT_EQ(AppCrashReport::mergeCrashText("abc", stored2).size(), limit) << "exactly the limit is kept whole";
    // One byte too many: the cut is made at the end, where the older text stands, and takes the
    // "y" away.
    std::string cut = AppCrashReport::mergeCrashText("abc", stored2 + "y");
    EXPECT_EQ(cut.size(), limit);
    EXPECT_EQ(cut.back(), 'x');
    // A three-byte character across the limit goes whole.
    std::string wide = AppCrashReport::mergeCrashText("abc", std::string(limit - separatorSize - 4, 'x') + "崩");
    // "abc", the separator and the x's take limit - 1 bytes, so only one of the character's three
    // bytes would fit. All three are dropped, which keeps the text valid UTF-8 and one byte short
    // of the limit.
    EXPECT_EQ(wide.size(), limit - 1);
}

TEST_F(AppCrashReportTest, UploadFormCarriesTheTrackingFlag)
{
    EXPECT_FALSE(AppCrashReport::sharedAppCrashReport()->getAppCrashData()) << "nothing stored";
    AppCrashReport::appendCrashReport({ "n", "r", "", {}, {} });
    for (bool tracking : { true, false }) {
        // The form is built anew in each round and nothing is uploaded between them, so the stored
        // entry serves both values of the device setting.
        env().device().setAdvertisingTrackingEnabled(tracking);
        auto form = AppCrashReport::sharedAppCrashReport()->getAppCrashData();
        ASSERT_TRUE(form);
        EXPECT_NE(form->find(std::string("&ver=2&aidlimited=") + (tracking ? "1" : "0") + "&productname=quillmere"),
            std::string::npos);
    }
}

} // namespace
