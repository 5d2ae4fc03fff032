#pragma once

#include "UncaughtExceptionHandler.h"

#include "kit/net/DataSilentConnection.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The crash report. `Execute` at launch moves what the crash handler wrote in
// an earlier run into the stored crash text (core database), uploads the
// stored text to the shared service ("util/track_client_active.php") and, the
// first time in the process, installs the handlers. A successful upload
// deletes the text; a failed one keeps it for the next start. The stored text
// holds the entries newest first, split by a separator line, at most 32 MiB.
class AppCrashReport {
public:
    static constexpr const char* kStoreType = "STORE_CORE_EXCEPTION_INFO";
    static constexpr const char* kStoreKey = "CRASH_REPORT_CACHE_KEY";
    static constexpr std::size_t kMaxReportBytes = 33554432;
    static constexpr const char* kSeparator = "\r\n----- ----- ----- ----- ----- ----- -----\r\n";
    static constexpr const char* kCrashFileName = "crash_report.log";

    static std::shared_ptr<AppCrashReport> sharedAppCrashReport();
    // Does nothing: the instance lives as long as the environment.
    static void destroyAppCrashReport() { }

    // `installHandlers` NO leaves the process's handlers alone (tests).
    static void Execute(bool installHandlers = true);
    // Stores an entry for `exception` in front of the stored text.
    static void appendCrashReport(const CrashException& exception);
    // The nine lines of one entry.
    static std::string crashEntry(const CrashException& exception);
    // `newer` in front of `stored` with the separator, cut to the size limit
    // at a character boundary.
    static std::string mergeCrashText(const std::string& newer, const std::string& stored);
    // Where the crash handler writes: under the core data folder.
    static std::string crashFilePath();
    // Moves the entries of the crash file into the stored text (newest
    // first), then deletes the file. YES when something was moved.
    static bool collectCrashFile();
    static std::string storedCrashText();

    void postCrashReport();
    // The upload form, or nothing when no crash text is stored.
    std::optional<std::string> getAppCrashData() const;
    void removeAllCrashReport();
    const DataSilentConnection::Ptr& conn() const { return conn_; }
    void setConn(DataSilentConnection::Ptr conn) { conn_ = std::move(conn); }

private:
    static void storeCrashText(const std::string& text);

    std::recursive_mutex mutex_;
    DataSilentConnection::Ptr conn_;
    bool handlersInstalled_ = false;
};
