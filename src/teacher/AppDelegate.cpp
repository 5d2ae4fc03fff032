/*
 * Runs the launch sequence and then keeps the push registration in step with the device and the
 * user. Launch sets up the configuration, restores the session, shows the guide or the root page
 * and starts the outside clients. The device token and the Xiaomi registration id arrive later,
 * each through its own callback, and either one triggers a report of both to the server.
 * Notifications from the platform and from the push stream share `didReceiveRemoteNotification`,
 * which hands them to the push clients.
 */
#include "AppDelegate.h"

#include "AppConfig.h"

#include "kit/app/AppOpenTrace.h"
#include "kit/app/AppUtil.h"
#include "kit/category/NSData+Hex.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/db/AppCoreInfo.h"
#include "kit/message/ApplePushManager.h"
#include "kit/message/PushConnection.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/UserDefaults.h"
#include "platform/os/WeakSelf.h"
#include "platform/services/Analytics.h"
#include "platform/services/CloudPushClient.h"
#include "platform/services/MiPushClient.h"
#include "platform/services/OutsideClients.h"
#include "platform/services/RemoteNotifications.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiUtil.h"
#include "shared/pages/SharedPageOpeners.h"
#include "shared/util/LoginGate.h"
#include "shared/util/SysUtil.h"
#include "shared/util/UserInfo.h"
#include "teacher/pages/TeacherPageOpeners.h"
#include "teacher/pages/guide/GuideViewController.h"
#include "teacher/pages/login/UserLoginViewController.h"
#include "teacher/pages/root/AppOpenViewController.h"

namespace {

void writeLog(const std::string& message)
{
    os::Environment::current().log().info(message);
}

// The texts of a record's entries, as the push clients take them.
std::map<std::string, std::string> toMap(const DataItemPtr& record)
{
    // A null record gives an empty map, so a launch without options needs no special case.
    std::map<std::string, std::string> map;
    if (record)
        for (const auto& [key, value] : record->toDictionary())
            map.emplace(key, value.asString());
    return map;
}

// The reverse of `toMap` for text entries; note that `setString` takes the value before the key.
DataItemPtr toRecord(const AppDelegate::Data& data)
{
    auto record = DataItem::create();
    for (const auto& [key, value] : data)
        record->setString(value, key);
    return record;
}

// The log line of a succeeded operation of the Xiaomi push client.
std::string describe(const std::string& selector)
{
    static const std::pair<const char*, const char*> kNames[] = {
        { "registerMiPush:", "小米推送：注册成功" },
        { "unregisterMiPush", "小米推送：注销成功" },
        { "bindDeviceToken:", "小米推送：绑定设备成功" },
        { "setAlias:", "小米推送：设置别名成功" },
        { "unsetAlias:", "小米推送：取消别名成功" },
        { "subscribe:", "小米推送：订阅主题成功" },
        { "unsubscribe:", "小米推送：取消订阅成功" },
    };
    // An operation outside the table is logged by its selector: "setAccount:" would give
    // "小米推送：setAccount: 成功".
    for (const auto& [name, text] : kNames)
        if (selector == name)
            return text;
    return "小米推送：" + selector + " 成功";
}

} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

bool AppDelegate::didFinishLaunchingWithOptions(const DataItemPtr& launchOptions)
{
    // Must come before anything opens a store, because the database and folder names derive from
    // the product name set here.
    AppConfig::setupEnv();
    // The package's string tables answer the kit's texts from the first
    // dialog on, whatever touches the stores first.
    AppCoreInfo::sharedAppCoreInfo();
    // The login check and the page openers are registered before the session is restored and the
    // first page appears, so both find them in place.
    LoginGate::install(&UserLoginViewController::checkLogin);
    SharedPageOpeners::install();
    TeacherPageOpeners::install();
    UserInfo::checkAutoLogin();
    services::OutsideClients::shared().startMapService();
    showFirstPage();
    startOutsideClients(launchOptions);
    return true;
}

void AppDelegate::showFirstPage()
{
    auto window = ui::Window::create(ui::Screen::bounds());
    window->setBackgroundColor(ui::Color::white());
    setWindow(window);

    auto& defaults = os::Environment::current().userDefaults();
    std::string version = AppUtil::getVersionName();
    // Both values must match: with "YES" and version 2.1 stored, a start of version 2.2 shows the
    // guide again.
    if (defaults.stringForKey(kIsFirstEnter).value_or("") == "YES"
        && defaults.stringForKey(kVersionName).value_or("") == version) {
        rootPage_ = showRootPage(*window);
        return;
    }
    // The root page's decision waits for the guide's enter button.
    guidePage_ = BaseViewController::create<GuideViewController>();
    window->setRootViewController(guidePage_);
    // The values are stored by the enter button, not when the guide appears, so quitting before
    // pressing it brings the guide back at the next start. The version is captured by copy because
    // the block outlives this function.
    guidePage_->setEnterButtonBlock([version] {
        auto& defaults = os::Environment::current().userDefaults();
        defaults.setString("YES", kIsFirstEnter);
        defaults.setString(version, kVersionName);
    });
    window->makeKeyAndVisible();
}

std::shared_ptr<AppOpenViewController> AppDelegate::showRootPage(ui::Window& window)
{
    window.setBackgroundColor(ui::Color::white());
    auto root = BaseViewController::create<AppOpenViewController>();
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    // Runs once the page is the root of a visible window, since the check may present another page
    // from it.
    root->onInitLoginCheck();
    return root;
}

void AppDelegate::startOutsideClients(const DataItemPtr& launchOptions)
{
    const AppSettings& settings = AppSettings::current();
    services::OutsideClients::shared().createQQLink(settings.qqAppId,
        { [] { writeLog("QQ: logged in"); }, [](bool) { writeLog("QQ: not logged in"); },
            [] { writeLog("QQ: no network"); } });
    // Starts the token request and the Xiaomi registration; their results come through callbacks,
    // so the steps below don't wait for them.
    registerForRemoteNotifications();
    auto& analytics = services::Analytics::shared();
    analytics.startWithAppkey(settings.analyticsAppKey, 1);
    analytics.setAppVersion(AppUtil::getVersionName());

    writeLog("cloud push: handing over the launch options");
    auto& cloud = services::CloudPushClient::shared();
    cloud.handleLaunching(toMap(launchOptions));
    cloud.setLogEnabled(false);
    // The device id is a push identifier: it is never written to the log.
    cloud.initCloudPush([] { writeLog("cloud services started"); },
        [](const std::string& error) { writeLog("cloud services failed to start: " + error); });
}

void AppDelegate::registerForRemoteNotifications()
{
    const AppSettings& settings = AppSettings::current();
    // Set before the request below, so a token that arrives at once still finds its handler. The
    // weak binding keeps the handler from extending the delegate's life.
    services::RemoteNotifications::shared().setTokenHandler(
        os::bindWeak(this, [](AppDelegate& delegate, const std::string& token) {
            delegate.didRegisterForRemoteNotificationsWithDeviceToken(token);
        }));
    ApplePushManager::requestRemoteNotification();
    services::MiPushClient::shared().registerMiPush(
        os::weakSelf(this), kNotificationTypes, true, settings.pushAppId, settings.pushAppKey);
    // A sign-in, an automatic login with a new token or a logout moves the push stream along.
    userStatusObserver_ = os::Environment::current().notificationCenter().addObserver(
        UserInfo::kUserStatusChangedNotify, nullptr,
        os::bindWeak(this, [](AppDelegate& delegate, const os::Notification&) { delegate.updatePushConnection(); }));
}

void AppDelegate::updatePushConnection()
{
    const AppSettings& settings = AppSettings::current();
    const std::string token = deviceToken();
    // The stream needs a signed-in user, a device token and a configured path. When one is missing
    // the stream is closed, but the object is kept and connects again after the next sign-in.
    if (!UserInfo::hasLogined() || token.empty() || settings.pushPath.empty()) {
        if (pushConnection_)
            pushConnection_->disconnect();
        return;
    }
    if (!pushConnection_) {
        // Trailing slashes are cut so that the path's own slash isn't doubled: a base ending in
        // "api//" plus "/push" gives "api/push". The address is fixed when the connection is first
        // made; later calls reuse it.
        std::string base = settings.apiBase;
        while (!base.empty() && base.back() == '/')
            base.pop_back();
        pushConnection_ = PushConnection::create(os::Environment::current().runLoop(), base + settings.pushPath,
            os::bindWeak(this, [](AppDelegate& delegate, const DataItemPtr& notification) {
                // Notifications from the stream take the same route as those the platform
                // delivers.
                delegate.didReceiveRemoteNotification(notification);
            }));
        // Messages written while the stream was down come by no push: the
        // lists that show them fetch again once it is back.
        pushConnection_->setReopenedHandler(
            [] { os::Environment::current().notificationCenter().post("RefreshMessageNotify"); });
    }
    // The identity is read afresh on each call, so a changed user or login token reaches a
    // connection made earlier.
    pushConnection_->connect({ UserInfo::userId(), UserInfo::userToken(), token });
}

void AppDelegate::applicationWillResignActive()
{
    // Without remote notifications the badge is left as it is.
    if (!ApplePushManager::hasRemoteNotification())
        return;
    // Setting the badge and clearing it again also removes the delivered notifications.
    ui::Application::shared().setApplicationIconBadgeNumber(1);
    ui::Application::shared().setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationWillEnterForeground()
{
    // The session is checked again on each return to the foreground, as at launch. A status change
    // it posts reaches `updatePushConnection` through the observer.
    UserInfo::checkAutoLogin();
}

void AppDelegate::applicationDidBecomeActive()
{
    AppOpenTrace::Execute();
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const std::string& token)
{
    writeLog("remote notifications: device token received");
    // The push clients take the raw bytes, while the server report, the saved copy and the stream
    // use the hex text. This call comes before the duplicate check, so it also runs for a token
    // already known.
    services::CloudPushClient::shared().registerDevice(token);
    std::string hex = NSDataHex::toHex(token);
    {
        // The lock covers just the comparison and the store. It must be released before
        // `sendPushRegistration`, which locks the same non-recursive mutex through `deviceToken`.
        // An empty or unchanged token ends the method here.
        std::lock_guard lock(tokenMutex_);
        if (hex.empty() || hex == deviceToken_)
            return;
        deviceToken_ = hex;
    }
    // On a first start the registration id is still empty, so this sends nothing; the bind below
    // leads to the report that brings the id, and `miPushRequestSuccWithSelector` then sends both.
    // When the id is already known, a new token is sent from here.
    sendPushRegistration();
    services::MiPushClient::shared().bindDeviceToken(token);
    // Saved after the in-memory token is set; `updatePushConnection` reads the in-memory one.
    AppUtil::saveApplePushHexToken(hex);
    updatePushConnection();
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const std::string& error)
{
    writeLog("remote notifications: registration failed: " + error);
}

void AppDelegate::didReceiveRemoteNotification(const DataItemPtr& userInfo)
{
    writeLog("remote notifications: notification received");
    auto map = toMap(userInfo);
    // Both clients get the same text map, whichever of them the notification came from.
    services::MiPushClient::shared().handleReceiveRemoteNotification(map);
    services::CloudPushClient::shared().handleReceiveRemoteNotification(map);
}

void AppDelegate::miPushRequestSuccWithSelector(const std::string& selector, const Data& data)
{
    writeLog(describe(selector));
    // The bind report carries the registration id under "regid". A missing, empty or unchanged id
    // is skipped, so the server report, alias and topic are repeated for a new id but not for each
    // bind.
    if (selector == "bindDeviceToken:") {
        auto found = data.find("regid");
        std::string regId = found == data.end() ? std::string() : found->second;
        if (!regId.empty() && regId != miPushRegId_) {
            miPushRegId_ = regId;
            sendPushRegistration();
            auto& client = services::MiPushClient::shared();
            // The alias and the topic are each set when their text is known; an empty one doesn't
            // hold back the other.
            if (std::string guid = AppUtil::getGUID(); !guid.empty())
                client.setAlias(guid);
            if (std::string partner = AppUtil::getPartnerInfo(); !partner.empty())
                client.subscribe(partner);
        }
    }
    // The stored push status follows these two reports alone; other operations leave it unchanged.
    if (selector == "registerMiPush:")
        AppUtil::setPushStatus(true);
    else if (selector == "unregisterMiPush")
        AppUtil::setPushStatus(false);
}

void AppDelegate::miPushReceiveNotification(const Data& data)
{
    // The message handler takes a record, so the client's text map is converted first.
    SysUtil::processPushMessage(toRecord(data));
}

std::string AppDelegate::deviceToken() const
{
    // Returns a copy made under the lock, so callers can use it while a new token is being stored.
    std::lock_guard lock(tokenMutex_);
    return deviceToken_;
}

// Called when either half of the pair changes, and it reads both current values, so the order in
// which they arrive doesn't matter.
void AppDelegate::sendPushRegistration()
{
    // Sends nothing while the registration id is unknown.
    ApiUtil::addRegTarget(miPushRegId_, deviceToken(), {});
}
