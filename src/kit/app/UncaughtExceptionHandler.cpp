#include "UncaughtExceptionHandler.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

// Signal handlers are process-wide, so their state is too: plain data with
// constant initialisation, prepared before any handler can run and read-only
// while one does.
struct CrashState {
    int fd = -1;
    bool installed = false;
    char header[1536] = {};
    std::size_t headerLength = 0;
};

CrashState gCrash;
std::atomic<int> gEvents { 0 };
std::terminate_handler gPreviousTerminate = nullptr;

constexpr int kSignals[] = { SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGPIPE };
constexpr int kMaxFrames = 64;

// A fixed buffer that collects one entry and writes it with write(2).
class Writer {
public:
    void put(const char* text) { put(text, std::strlen(text)); }
    void put(const char* text, std::size_t length)
    {
        while (length > 0) {
            if (used_ == sizeof buffer_)
                flush();
            std::size_t n = std::min(length, sizeof buffer_ - used_);
            std::memcpy(buffer_ + used_, text, n);
            used_ += n;
            text += n;
            length -= n;
        }
    }
    void putNumber(long long value, int width = 0)
    {
        char digits[24];
        int n = 0;
        bool negative = value < 0;
        unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0 && n < 20);
        while (n < width && n < 20)
            digits[n++] = '0';
        if (negative)
            put("-");
        while (n > 0)
            put(&digits[--n], 1);
    }
    void putHex(std::uintptr_t value)
    {
        char digits[2 + 2 * sizeof value];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value > 0);
        put("0x");
        while (n > 0)
            put(&digits[--n], 1);
    }
    void flush()
    {
        std::size_t done = 0;
        while (done < used_) {
            ssize_t n = ::write(gCrash.fd, buffer_ + done, used_ - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        used_ = 0;
    }

private:
    char buffer_[2048];
    std::size_t used_ = 0;
};

// "YYYY-MM-DD hh:mm:ss +0000" from the real-time clock (clock_gettime is
// async-signal-safe; the calendar arithmetic is done here).
void putNow(Writer& out)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    long long seconds = now.tv_sec;
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    long long era = (days >= 0 ? days : days - 146096) / 146097;
    long long doe = days - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long day = doy - (153 * mp + 2) / 5 + 1;
    long long month = mp < 10 ? mp + 3 : mp - 9;
    long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    out.putNumber(year, 4);
    out.put("-");
    out.putNumber(month, 2);
    out.put("-");
    out.putNumber(day, 2);
    out.put(" ");
    out.putNumber(rest / 3600, 2);
    out.put(":");
    out.putNumber(rest / 60 % 60, 2);
    out.put(":");
    out.putNumber(rest % 60, 2);
    out.put(" +0000");
}

// The call stack: return addresses, then symbol lines written by
// backtrace_symbols_fd (which does not allocate).
void putCallStack(Writer& out)
{
    void* frames[kMaxFrames];
    int count = ::backtrace(frames, kMaxFrames);
    out.put("Crash callStackReturnAddress:\r\n (\n");
    for (int i = 0; i < count; ++i) {
        out.put("    ");
        out.putHex(reinterpret_cast<std::uintptr_t>(frames[i]));
        out.put(i + 1 < count ? ",\n" : "\n");
    }
    out.put(") \r\n");
    out.put("Crash callStackSymbols:\r\n (\n");
    out.flush();
    ::backtrace_symbols_fd(frames, count, gCrash.fd);
    out.put(")\r\n");
}

bool writeEntry(const char* reason, int signal)
{
    if (gCrash.fd < 0)
        return false;
    Writer out;
    out.put(UncaughtExceptionHandler::kEntryMark);
    out.put(gCrash.header, gCrash.headerLength);
    out.put("Crash time: ");
    putNow(out);
    out.put("\r\n");
    out.put("Crash reason: ");
    if (signal > 0) {
        out.put("Signal ");
        out.putNumber(signal);
        out.put(" was raised.");
    } else {
        out.put(reason ? reason : "");
    }
    out.put("\r\n");
    if (signal > 0) {
        out.put("Crash userInfo: {\n    ");
        out.put(UncaughtExceptionHandler::kSignalKey);
        out.put(" = ");
        out.putNumber(signal);
        out.put(";\n} \r\n");
    } else {
        out.put("Crash userInfo: (null) \r\n");
    }
    // The live pages cannot be read safely from a failing thread.
    out.put("Crash controllerStack: \r\n");
    putCallStack(out);
    out.flush();
    return true;
}

// Only sigaction here: it runs inside signal handlers.
void restoreSignalDefaults()
{
    for (int signal : kSignals) {
        struct sigaction action { };
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
    gCrash.installed = false;
}

bool claimEvent()
{
    return gEvents.fetch_add(1, std::memory_order_relaxed) + 1 <= UncaughtExceptionHandler::kMaxHandledEvents;
}

void appendHeaderLine(const char* label, const std::string& value)
{
    std::size_t room = sizeof gCrash.header - gCrash.headerLength;
    std::string line = std::string(label) + value + "\r\n";
    std::size_t n = std::min(room, line.size());
    std::memcpy(gCrash.header + gCrash.headerLength, line.data(), n);
    gCrash.headerLength += n;
}

} // namespace

bool UncaughtExceptionHandler::prepare(const std::string& crashFilePath, const std::string& productName,
    const std::string& versionName, const std::string& osVersion)
{
    int fd = ::open(crashFilePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (gCrash.fd >= 0)
        ::close(gCrash.fd);
    gCrash.fd = fd;
    gCrash.headerLength = 0;
    appendHeaderLine("App product name: ", productName);
    appendHeaderLine("App Version: ", versionName);
    appendHeaderLine("OS Version: ", osVersion);
    // The first call of backtrace loads its unwinder (which allocates); do it now.
    void* frames[1];
    ::backtrace(frames, 1);
    return true;
}

const std::vector<int>& UncaughtExceptionHandler::handledSignals()
{
    static const std::vector<int> signals(std::begin(kSignals), std::end(kSignals));
    return signals;
}

void UncaughtExceptionHandler::uninstall()
{
    if (gCrash.installed && gPreviousTerminate)
        std::set_terminate(gPreviousTerminate);
    restoreSignalDefaults();
    if (gCrash.fd >= 0)
        ::close(gCrash.fd);
    gCrash.fd = -1;
}

bool UncaughtExceptionHandler::isInstalled()
{
    return gCrash.installed;
}

bool UncaughtExceptionHandler::writeSignalEntry(int signal)
{
    return writeEntry(nullptr, signal);
}

bool UncaughtExceptionHandler::writeExceptionEntry(const char* name, const char* reason)
{
    (void)name;
    return writeEntry(reason, 0);
}

void InstallUncaughtExceptionHandler()
{
    if (gCrash.fd < 0 || gCrash.installed)
        return;
    gPreviousTerminate = std::set_terminate(HandleException);
    for (int signal : kSignals) {
        struct sigaction action { };
        action.sa_handler = SignalHandler;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
    gCrash.installed = true;
}

void HandleException()
{
    std::terminate_handler previous = gPreviousTerminate;
    if (claimEvent()) {
        const char* reason = "unknown exception";
        if (auto current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& error) {
                reason = error.what();
            } catch (...) {
            }
        }
        UncaughtExceptionHandler::writeExceptionEntry("uncaught exception", reason);
    }
    restoreSignalDefaults();
    // End as the process would have without the handler.
    if (previous && previous != HandleException)
        previous();
    std::abort();
}

void SignalHandler(int signal)
{
    if (claimEvent())
        UncaughtExceptionHandler::writeSignalEntry(signal);
    restoreSignalDefaults();
    // Delivered once this handler returns, with the default action.
    ::raise(signal);
}
