#pragma once

#include "kit/app/AppBaseDelegate.h"
#include "kit/data/model/DataValue.h"
#include "platform/os/NotificationCenter.h"
#include "platform/services/MiPushClient.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class AppOpenViewController;
class GuideViewController;
class PushConnection;

namespace ui {
class Window;
}

// The application's entry: the platform makes it at launch and calls it when
// the application changes state, when the device token for remote
// notifications arrives and when a notification comes in. It configures the
// edition, restores the session, builds the window with its first page,
// starts the outside clients and ties the device's push identity to the user
// on the server.
class AppDelegate : public AppBaseDelegate, public services::MiPushClientDelegate {
public:
    // The notification type mask: alert, badge and sound.
    static constexpr int kNotificationTypes = 7;
    static constexpr const char* kIsFirstEnter = "isFirstEnter";
    static constexpr const char* kVersionName = "VersionName";

    AppDelegate();
    ~AppDelegate() override;

    // --- The platform's application callbacks
    // The launch sequence; answers true. `launchOptions` may be empty.
    bool didFinishLaunchingWithOptions(const DataItemPtr& launchOptions);
    void applicationWillResignActive();
    void applicationDidEnterBackground() { }
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate() { }
    // `token` holds the token's bytes.
    void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& token);
    void didFailToRegisterForRemoteNotificationsWithError(const std::string& error);
    void didReceiveRemoteNotification(const DataItemPtr& userInfo);
    // Steps 7 and 8 of the launch: asks the system for remote notifications
    // and registers with the Xiaomi push client. On the desktop the
    // notifications come over the service's push stream, which is held open
    // while a user is signed in and the device token is known.
    void registerForRemoteNotifications();

    // --- The Xiaomi push client's reports
    using Data = std::map<std::string, std::string>;
    void miPushRequestSuccWithSelector(const std::string& selector, const Data& data) override;
    // Failures are ignored.
    void miPushRequestErrWithSelector(const std::string&, int, const Data&) override { }
    void miPushReceiveNotification(const Data& data) override;

    // The hex text of the device token accepted in this run, "" before one.
    std::string deviceToken() const;
    const std::string& miPushRegId() const { return miPushRegId_; }
    // The desktop's push stream (null before a user and a token are known).
    const std::shared_ptr<PushConnection>& pushConnection() const { return pushConnection_; }
    // The first page of the window: the root page, or the guide on the first
    // start of a version.
    std::shared_ptr<AppOpenViewController> rootPage() const { return rootPage_; }
    std::shared_ptr<GuideViewController> guidePage() const { return guidePage_; }

    // Makes a root page the root of `window`, shows the window and lets the
    // page decide what it presents (the login page or the user's tab bar):
    // the window a returning user starts in.
    static std::shared_ptr<AppOpenViewController> showRootPage(ui::Window& window);

private:
    void showFirstPage();
    void startOutsideClients(const DataItemPtr& launchOptions);
    void sendPushRegistration();
    // Opens the push stream for the signed-in user and the device token, or
    // closes it when either is missing.
    void updatePushConnection();

    mutable std::mutex tokenMutex_;
    std::string deviceToken_;
    std::string miPushRegId_;
    std::shared_ptr<AppOpenViewController> rootPage_;
    std::shared_ptr<GuideViewController> guidePage_;
    std::shared_ptr<PushConnection> pushConnection_;
    os::NotificationCenter::Token userStatusObserver_;
};
