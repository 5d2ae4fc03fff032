#pragma once

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataSilentLoader.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

// The activation report: each time the app becomes active it tells the
// shared service which installation, device and version is alive, at most
// once every 600 s, and keeps what the reply brings (the install id, the
// trusted web domains, the version record).
class AppOpenTrace {
public:
    using Callback = std::function<void(const DataResultPtr& result)>;
    static constexpr double kReportInterval = 600;

    AppOpenTrace();
    static std::shared_ptr<AppOpenTrace> sharedAppOpenTrace();
    // Does nothing: the instance lives as long as the environment.
    static void destroyAppOpenTrace() { }

    // Sends the report unless one started less than 600 s ago; the callback
    // gets the reply after it was taken in (never when the report is skipped).
    static void Execute(Callback callback = {});
    // The report form, built anew on each call.
    static std::string getAppActiveData();
    // The report object (the "data" member of the form).
    static DataItemPtr appActiveObject();

    void doAppOpenTrace(Callback callback);

    const DataItemPtr& appVersionInfo() const { return appVersionInfo_; }
    void setAppVersionInfo(DataItemPtr info) { appVersionInfo_ = std::move(info); }
    const std::string& appTrustedDomains() const { return appTrustedDomains_; }
    const DataSilentLoaderPtr& dataLoader() const { return dataLoader_; }
    // Wall-clock seconds of the last report started.
    std::optional<double> lastActiveDate() const { return lastActiveDate_; }

private:
    void takeIn(const DataResultPtr& result);

    std::mutex mutex_;
    std::optional<double> lastActiveDate_;
    DataItemPtr appVersionInfo_;
    std::string appTrustedDomains_;
    DataSilentLoaderPtr dataLoader_;
};
