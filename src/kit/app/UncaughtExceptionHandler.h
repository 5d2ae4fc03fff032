#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fatal error as the crash report records it.
struct CrashException {
    std::string name;
    std::string reason;
    // The user info as the report writes a map ("{\n    key = value;\n}").
    std::string userInfo;
    std::vector<std::uintptr_t> callStackReturnAddresses;
    std::vector<std::string> callStackSymbols;
};

// Catches the process's fatal errors: an uncaught C++ exception (through the
// terminate handler) and the signals SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS
// and SIGPIPE. The handler writes one crash entry to a file opened at
// installation, with async-signal-safe calls only (no allocation, no stdio, no
// locks, no database), restores the default actions and raises the error
// again, so the process ends as it would have. The next start reads the file
// into the stored crash text (`AppCrashReport`). At most 10 events are handled.
class UncaughtExceptionHandler {
public:
    static constexpr const char* kSignalExceptionName = "UncaughtExceptionHandlerSignalExceptionName";
    static constexpr const char* kSignalKey = "UncaughtExceptionHandlerSignalKey";
    static constexpr int kMaxHandledEvents = 10;
    // The first line of every entry in the crash file.
    static constexpr const char* kEntryMark = "\x1e"
                                              "crash-entry\n";

    // Prepares the entry's fixed lines and opens `crashFilePath` for appending
    // (0600); NO when the file cannot be opened (nothing is installed then).
    static bool prepare(const std::string& crashFilePath, const std::string& productName,
        const std::string& versionName, const std::string& osVersion);
    // The fatal signals, in the order they are installed.
    static const std::vector<int>& handledSignals();
    // Restores the default actions and closes the crash file.
    static void uninstall();
    static bool isInstalled();

    // Writes the entry of `signal` to the crash file; async-signal-safe.
    // NO when the event count is past the limit or nothing is prepared.
    static bool writeSignalEntry(int signal);
    // Writes the entry of an uncaught exception with `reason`; safe in the
    // terminate handler (no allocation).
    static bool writeExceptionEntry(const char* name, const char* reason);
};

// Installs `HandleException` as the terminate handler and `SignalHandler` for
// the fatal signals. `UncaughtExceptionHandler::prepare` must have succeeded.
void InstallUncaughtExceptionHandler();
// The terminate handler: records the current exception, then aborts with the
// default handlers restored.
[[noreturn]] void HandleException();
// Records the signal, restores the default actions and raises it again.
void SignalHandler(int signal);
