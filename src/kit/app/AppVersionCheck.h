#pragma once

#include "kit/data/model/DataItem.h"
#include "kit/net/DataSilentLoader.h"
#include "platform/os/NotificationCenter.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The version check. It keeps the last version record, decides whether the
// running version is current, offered an upgrade or required to upgrade,
// shows the matching dialog and hands the package address to the system when
// the user accepts. Records arrive with the activation reply (evaluated 0.3 s
// later) or from "util/checkVersion" when a settings page asks and the last
// successful check is 600 s old or an upgrade is required. While an upgrade
// is offered or required the new-version badge is set.
class AppVersionCheck {
public:
    static constexpr const char* AppVersionCheckFinishedNotification = "AppVersionCheckFinishedNotification";
    static constexpr double kEvaluationDelay = 0.3;
    // Called with "appVersion" and the record when a fetched reply carried one.
    using Callback = std::function<void(const std::string& key, const DataItemPtr& record)>;

    AppVersionCheck();
    static std::shared_ptr<AppVersionCheck> sharedAppVersionCheck();
    // Does nothing: the instance lives as long as the environment.
    static void destroyAppVersionCheck() { }

    static void Execute(Callback callback = {});
    // The activation reply's version record (also kept by the activation report).
    static void onAppVersionInfo(const DataItemPtr& info);

    void appVersionCheck(Callback callback);
    void onAppVersionInfoRecord(const DataItemPtr& info);
    void startGetVersion(Callback callback);
    void checkAppVersionInfo();
    void showUpgradeInfo();
    void showForceUpgradeInfo();

    bool needRecheckVersion() const;
    // Wall-clock seconds of the last successful check; the distant past before one.
    double getLastCheckTime() const;
    bool isCheckingVersionNow() const;
    bool hasNewVersion() const;
    // The trimmed "packageAdUrl", or nothing when it is empty.
    std::optional<std::string> getNewVersionAppURL() const;
    bool lastCheckHasError() const { return lastCheckHasError_; }
    const DataItemPtr& appUpgradeInfo() const { return appUpgradeInfo_; }
    const DataSilentLoaderPtr& loader() const { return loader_; }

private:
    struct Codes {
        int versionCode = 0;
        int compatible = 0;
    };
    // The record's codes, a missing version ignoring both and a minimum above
    // the newest version ignored.
    Codes normalisedCodes() const;
    std::string trimmedField(const char* key) const;
    void onFetched(const DataResultPtr& result, const Callback& callback);
    void endFetch();
    void setChecking(bool checking);
    void clearRecord();
    // Hands the package address to the system; an address that is not a web
    // address is only shown.
    void openPackageURL();

    mutable std::recursive_mutex mutex_;
    DataItemPtr appUpgradeInfo_;
    std::optional<double> lastAppVersionCheckTime_;
    bool lastCheckHasError_ = false;
    bool checking_ = false;
    DataSilentLoaderPtr loader_;
    os::NotificationCenter::Token reloginToken_;
};
