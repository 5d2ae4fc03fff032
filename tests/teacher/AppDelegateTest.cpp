// Start-up: the first page by the guide's stored version, the outside
// clients, and the push registration road from device token and
// registration id to the server.

#include "support/EnvironmentTest.h"
#include "support/ScriptedService.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include "kit/app/AppUtil.h"
#include "kit/constant/AppSettings.h"
#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataItem.h"
#include "kit/db/AppCoreInfo.h"
#include "kit/db/DataAppCoreDB.h"
#include "kit/message/ApplePushManager.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/os/Log.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/services/Analytics.h"
#include "platform/services/CloudPushClient.h"
#include "platform/services/MiPushClient.h"
#include "platform/services/OutsideClients.h"
#include "platform/services/RemoteNotifications.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "shared/util/EditionPages.h"
#include "shared/util/SharedPages.h"
#include "shared/util/SysUtil.h"
#include "shared/util/UserInfo.h"
#include "teacher/AppConfig.h"
#include "teacher/AppDelegate.h"
#include "teacher/pages/guide/GuideViewController.h"
#include "teacher/pages/root/AppOpenViewController.h"
#include "teacher/pages/root/DataFolderCheck.h"
#include "teacher/util/TeacherPages.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::ScriptedService;

class AppDelegateTest : public testing_support::EnvironmentTest {
protected:
    AppDelegateTest()
        : sender_(ScriptedService::install())
    {
        seeGuide();
    }

    // The guide of this version was seen: the root page decides at once.
    void seeGuide()
    {
        env().userDefaults().setString("YES", AppDelegate::kIsFirstEnter);
        env().userDefaults().setString(AppSettings::current().versionName, AppDelegate::kVersionName);
    }

    std::shared_ptr<AppDelegate> launch()
    {
        auto delegate = AppBaseDelegate::create<AppDelegate>();
        EXPECT_TRUE(delegate->didFinishLaunchingWithOptions(nullptr));
        advance(1);
        return delegate;
    }

    std::vector<ApiRequest> sent(const std::string& path) const { return sender_->sent(path); }

    // The values of the Xiaomi client's calls of one operation.
    static std::vector<std::string> miCalls(const std::string& selector)
    {
        std::vector<std::string> values;
        for (const auto& call : services::MiPushClient::shared().calls())
            if (call.selector == selector)
                values.push_back(call.value);
        return values;
    }

    std::shared_ptr<ScriptedService> sender_;
};

TEST_F(AppDelegateTest, FirstPageFollowsTheStoredGuideVersion)
{
    struct Case {
        const char* isFirstEnter;
        const char* versionName; // nullptr: the running version
        bool guide;
    };
    const Case cases[] = {
        { "YES", nullptr, false },
        { nullptr, nullptr, true },
        { "YES", "0.9.0", true },
        { "NO", nullptr, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.isFirstEnter ? c.isFirstEnter : "-") + " " + (c.versionName ? c.versionName : ""));
        auto& defaults = env().userDefaults();
        defaults.removeObject(AppDelegate::kIsFirstEnter);
        if (c.isFirstEnter)
            defaults.setString(c.isFirstEnter, AppDelegate::kIsFirstEnter);
        defaults.setString(
            c.versionName ? c.versionName : AppSettings::current().versionName, AppDelegate::kVersionName);

        auto delegate = launch();
        ASSERT_NE(delegate->window(), nullptr);
        EXPECT_TRUE(delegate->window()->isKeyWindow());
        if (c.guide) {
            ASSERT_NE(delegate->guidePage(), nullptr);
            EXPECT_EQ(delegate->window()->rootViewController(), delegate->guidePage());
        } else {
            ASSERT_NE(delegate->rootPage(), nullptr);
            EXPECT_EQ(delegate->window()->rootViewController(), delegate->rootPage());
            // Nobody is signed in: the root page shows the login page.
            EXPECT_NE(delegate->rootPage()->presentedViewController(), nullptr);
        }
        delegate->window()->setVisible(false);
    }
}

TEST_F(AppDelegateTest, GuideEnterStoresTheVersion)
{
    env().userDefaults().removeObject(AppDelegate::kIsFirstEnter);
    auto delegate = launch();
    ASSERT_NE(delegate->guidePage(), nullptr);
    ASSERT_TRUE(delegate->guidePage()->enterButtonBlock());
    delegate->guidePage()->enterButtonBlock()();
    EXPECT_EQ(env().userDefaults().stringForKey(AppDelegate::kIsFirstEnter), "YES");
    EXPECT_EQ(env().userDefaults().stringForKey(AppDelegate::kVersionName), AppSettings::current().versionName);
}

TEST_F(AppDelegateTest, LaunchConfiguresTheEditionAndStartsTheClients)
{
    UserInfo::userName("13800000001");
    UserInfo::userPass("qm123456");
    auto delegate = launch();

    EXPECT_TRUE(UserInfo::isProviderApp());
    EXPECT_EQ(LibStrings::get_common_text_ok(), "确定") << "the package's string table answers from the start";
    EXPECT_EQ(sent("user/login").size(), 1u);
    EXPECT_TRUE(services::OutsideClients::shared().isMapServiceStarted());
    EXPECT_EQ(services::OutsideClients::shared().qqAppId(), AppSettings::current().qqAppId);
    EXPECT_TRUE(ApplePushManager::hasRemoteNotification());
    ASSERT_FALSE(services::MiPushClient::shared().calls().empty());
    EXPECT_EQ(services::MiPushClient::shared().calls()[0].value, "7 connect");
    EXPECT_TRUE(services::Analytics::shared().isStarted());
    EXPECT_EQ(services::Analytics::shared().appVersion(), AppSettings::current().versionName);
    EXPECT_EQ(services::CloudPushClient::shared().launchOptions().size(), 1u);
    EXPECT_FALSE(services::CloudPushClient::shared().isLogEnabled());
    EXPECT_FALSE(services::CloudPushClient::shared().getDeviceId().empty());
    // The registration report switched the stored push status on.
    EXPECT_TRUE(AppUtil::hasSetPushStatus());
    EXPECT_TRUE(AppUtil::getPushStatus());
}

// The launch fills every page link itself, not only the test environment.
TEST_F(AppDelegateTest, LaunchFillsEveryPageLink)
{
    env().setSingleton(std::make_shared<SharedPages>());
    env().setSingleton(std::make_shared<EditionPages>());
    env().setSingleton(std::make_shared<TeacherPages>());
    ASSERT_FALSE(SharedPages::links().unfilled().empty());

    auto delegate = launch();

    EXPECT_EQ(SharedPages::links().unfilled(), std::vector<std::string> {});
    EXPECT_EQ(EditionPages::links().unfilled(), std::vector<std::string> {});
    EXPECT_EQ(TeacherPages::links().unfilled(), std::vector<std::string> {});
}

TEST_F(AppDelegateTest, LaunchTiesTheDeviceToTheServer)
{
    AppUtil::setGUID("0123456789abcdef0123456789abcdef");
    AppSettings::current().partnerIdOverride = "partner-7";
    auto delegate = launch();

    std::string token = services::RemoteNotifications::installationDeviceToken();
    std::string regId = services::MiPushClient::registrationIdFor(AppSettings::current().pushAppId, token);
    EXPECT_EQ(delegate->miPushRegId(), regId);
    auto regs = sent("util/addRegTarget");
    ASSERT_EQ(regs.size(), 1u);
    EXPECT_EQ(regs[0].form->getString("regId"), regId);
    EXPECT_EQ(regs[0].form->getString("deviceToken"), delegate->deviceToken());
    EXPECT_EQ(AppUtil::getApplePushHexToken(), delegate->deviceToken());
    EXPECT_EQ(miCalls("setAlias:"), (std::vector<std::string> { "0123456789abcdef0123456789abcdef" }));
    EXPECT_EQ(miCalls("subscribe:"), (std::vector<std::string> { "partner-7" }));

    // The same token again is registered with the cloud client only; the
    // same or an empty id again changes nothing.
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(token);
    delegate->miPushRequestSuccWithSelector("bindDeviceToken:", { { "regid", regId } });
    delegate->miPushRequestSuccWithSelector("bindDeviceToken:", { { "regid", "" } });
    delegate->miPushRequestSuccWithSelector("bindDeviceToken:", {});
    advance(1);
    EXPECT_EQ(sent("util/addRegTarget").size(), 1u);
    EXPECT_EQ(miCalls("bindDeviceToken:").size(), 1u);
    EXPECT_EQ(miCalls("setAlias:").size(), 1u);
    EXPECT_EQ(services::CloudPushClient::shared().deviceTokens().size(), 2u);
}

TEST_F(AppDelegateTest, TokenBeforeRegistrationIdSendsOnTheBindingReport)
{
    auto delegate = AppBaseDelegate::create<AppDelegate>();
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(std::string("\xab\x01", 2));
    EXPECT_EQ(delegate->deviceToken(), "ab01");
    EXPECT_TRUE(sent("util/addRegTarget").empty());

    delegate->miPushRequestSuccWithSelector("bindDeviceToken:", { { "regid", "r1" } });
    auto regs = sent("util/addRegTarget");
    ASSERT_EQ(regs.size(), 1u);
    EXPECT_EQ(regs[0].form->getString("regId"), "r1");
    EXPECT_EQ(regs[0].form->getString("deviceToken"), "ab01");

    // A new token goes out at once, the id being known.
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(std::string("\x0f", 1));
    ASSERT_EQ(sent("util/addRegTarget").size(), 2u);
    EXPECT_EQ(sent("util/addRegTarget")[1].form->getString("deviceToken"), "0f");
}

TEST_F(AppDelegateTest, EmptyTokenInstallIdAndPartnerAreSkipped)
{
    AppSettings::current().partnerIdOverride = "";
    AppSettings::current().APP_PARTNER_CONFIG_PATH = "Config/missing.sign";
    auto delegate = AppBaseDelegate::create<AppDelegate>();
    delegate->didRegisterForRemoteNotificationsWithDeviceToken("");
    EXPECT_EQ(delegate->deviceToken(), "");
    EXPECT_TRUE(miCalls("bindDeviceToken:").empty());

    delegate->miPushRequestSuccWithSelector("bindDeviceToken:", { { "regid", "r1" } });
    EXPECT_TRUE(miCalls("setAlias:").empty());
    EXPECT_TRUE(miCalls("subscribe:").empty());
}

TEST_F(AppDelegateTest, RegistrationReportsSwitchThePushStatus)
{
    auto delegate = AppBaseDelegate::create<AppDelegate>();
    struct Case {
        const char* selector;
        bool status;
    };
    for (const Case& c : { Case { "registerMiPush:", true }, Case { "setAlias:", true },
             Case { "unregisterMiPush", false }, Case { "subscribe:", false } }) {
        delegate->miPushRequestSuccWithSelector(c.selector, {});
        EXPECT_EQ(AppUtil::getPushStatus(), c.status) << c.selector;
    }
    delegate->miPushRequestErrWithSelector("registerMiPush:", 1, {});
    EXPECT_FALSE(AppUtil::getPushStatus());
}

TEST_F(AppDelegateTest, TheRegistrationGoesOutOncePerRunNotAgainAtALogin)
{
    auto delegate = launch();
    ASSERT_EQ(sent("util/addRegTarget").size(), 1u);

    UserInfo::userId("u1");
    UserInfo::userToken("t1");
    UserInfo::setUserLogined(true);
    UserInfo::sendUserStatusChangedNotify();

    EXPECT_EQ(sent("util/addRegTarget").size(), 1u);
}

TEST_F(AppDelegateTest, ResignActiveClearsTheBadgeOnlyWithNotificationsOn)
{
    auto delegate = launch();
    auto& app = ui::Application::shared();
    ApplePushManager::setRemoteNotificationEnabled(false);
    app.setApplicationIconBadgeNumber(5);
    delegate->applicationWillResignActive();
    EXPECT_EQ(app.applicationIconBadgeNumber(), 5);

    ApplePushManager::setRemoteNotificationEnabled(true);
    delegate->applicationWillResignActive();
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
}

TEST_F(AppDelegateTest, NotificationsReachThePushClientsAndThePayloadHandler)
{
    auto delegate = launch();
    int refreshes = 0;
    auto observer = env().notificationCenter().addObserver(
        SysUtil::kRefreshMessageNotify, nullptr, [&](const os::Notification&) { ++refreshes; });

    delegate->didReceiveRemoteNotification(DataItem::fromDictionary({ { "msg", R"({"msgHomePage":true})" } }));
    EXPECT_EQ(services::CloudPushClient::shared().notifications().size(), 1u);
    // The Xiaomi client hands the payload back as its received notification.
    advance(1);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(AppDelegateTest, ForegroundRunsTheAutomaticLoginCheck)
{
    UserInfo::userName("13800000001");
    UserInfo::userPass("qm123456");
    auto delegate = launch();
    ASSERT_EQ(sent("user/login").size(), 1u);
    // The root page made the session at launch, so the first return logs in again.
    delegate->applicationWillEnterForeground();
    EXPECT_EQ(sent("user/login").size(), 2u);
    delegate->applicationWillEnterForeground();
    EXPECT_EQ(sent("user/login").size(), 2u);
}

} // namespace

namespace {

// A start with the core store held by another program past the busy
// time-out: the stored session is waited for, never taken for "signed out".
class AppDelegateHeldStoreTest : public AppDelegateTest {
protected:
    std::string corePath() { return env().paths().documents() + "/quillmere_core_data/quillmere_core_data.db"; }

    // A previous run of the app left a signed-in session behind.
    void storeSessionOfAPreviousRun()
    {
        os::Environment previous(
            os::Environment::Options { os::Paths::underRoot(root(), env().paths().resources()), nullptr });
        AppConfig::setupEnv();
        UserInfo::userName("13800000001");
        UserInfo::userPass("qm123456");
        UserInfo::userId("7");
        UserInfo::userToken("tok-7");
        UserInfo::setUserLogined(true);
        UserInfo::setUserInfo(DataItem::fromDictionary({ { "userId", "7" }, { "schoolId", "S1" } }));
    }

    // Starts with the core store held by another connection that ran
    // `hold`, for longer than the busy time-out; then lets it go.
    void startWithTheCoreStoreHeld(const char* hold)
    {
        storeSessionOfAPreviousRun();
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(corePath().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, hold, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
        AppSettings::current().dbBusyTimeoutMs = 50;

        auto delegate = launch();
        ASSERT_NE(delegate->rootPage(), nullptr);
        for (int i = 0; i < 5; ++i) {
            advance(AppOpenViewController::kStoreRetrySeconds);
            EXPECT_EQ(delegate->rootPage()->presentedViewController(), nullptr) << "no login page over the session";
            EXPECT_TRUE(delegate->rootPage()->isWaitingForSessionStore());
        }
        EXPECT_FALSE(UserInfo::isSessionRead());
        EXPECT_TRUE(sent("user/login").empty()) << "the automatic login waits for the store too";

        sqlite3_close(other);
        advance(AppOpenViewController::kStoreRetrySeconds);
        EXPECT_FALSE(delegate->rootPage()->isWaitingForSessionStore());
        EXPECT_TRUE(UserInfo::isSessionRead());
        EXPECT_TRUE(UserInfo::hasLogined());
        EXPECT_EQ(UserInfo::userId(), "7");
        EXPECT_EQ(UserInfo::userToken(), "tok-7");
        auto shown = delegate->rootPage()->presentedViewController();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->className(), "AppUserHomeController") << "the school's tab bar";
        EXPECT_EQ(sent("user/login").size(), 1u) << "the start's automatic login";
        delegate->window()->setVisible(false);
    }
};

} // namespace

// An older file still in rollback mode, in the middle of another program's write.
TEST_F(AppDelegateHeldStoreTest, CoreStoreInAWriteAtStartIsWaitedForNotTakenAsSignedOut)
{
    startWithTheCoreStoreHeld("PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; "
                              "UPDATE DATA_STR_VALUE SET DATA_ADDTIME=DATA_ADDTIME;");
}

// A connection that keeps the file to itself.
TEST_F(AppDelegateHeldStoreTest, CoreStoreLockedExclusivelyAtStartIsWaitedForNotTakenAsSignedOut)
{
    startWithTheCoreStoreHeld("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                              "UPDATE DATA_STR_VALUE SET DATA_ADDTIME=DATA_ADDTIME; COMMIT;");
}

namespace {

// The core store's faults at a start, with the busy time-out as shipped: what
// the person sees first and what they are told. A damaged store (a folder or
// an empty file in its place included) was set aside (the session in it is
// gone): the login page, and the damage said once and logged at a level that
// is on by default. A store another program holds: the first page at once
// with the reading tip, and no statement of the start waits for the lock. A
// store another program is writing: the session is read, the first page
// paints, and the start's own writes wait in a queue until the lock is gone.
// A data folder that takes no file (read-only): said at once in Chinese, and
// the login page follows; nothing waits for the store.
// A read-only data folder whose store still reads: the user's pages come, and
// what does not work is said over them.
enum class Outcome { Damaged, Held, HeldForWrites, FolderReadOnly, FolderReadOnlyStoreReads };

// Makes every file and folder under `root` read-only, or writable again:
// for root, whom modes do not stop, by the immutable flag.
void setReadOnly(const std::string& root, bool on)
{
    std::error_code ignored;
    std::vector<std::string> paths { root };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored))
        paths.push_back(entry.path().string());
    for (const auto& path : paths) {
        if (::geteuid() != 0) {
            const bool folder = std::filesystem::is_directory(path, ignored);
            ::chmod(path.c_str(), on ? (folder ? 0555 : 0444) : (folder ? 0700 : 0600));
            continue;
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
}
struct CoreStoreFault {
    const char* name;
    // Damages the file, or holds it through `other` (left open).
    std::function<void(const std::string& corePath, sqlite3*& other)> fault;
    Outcome outcome;
};

// Takes the file and its log away; `make` puts something else in its place.
void replaceStore(const std::string& path, const std::function<void()>& make)
{
    for (const char* suffix : { "", "-wal", "-shm" })
        std::filesystem::remove(path + suffix);
    make();
}

void scribble(const std::string& path, std::size_t offset, std::size_t length)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file << std::string(length, '\x5a');
}

void hold(const std::string& path, sqlite3*& other, const char* sql)
{
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
}

const CoreStoreFault kCoreStoreFaults[] = {
    { "JunkHeader", [](const std::string& path, sqlite3*&) { scribble(path, 0, 100); }, Outcome::Damaged },
    { "BrokenTablePage",
        [](const std::string& path, sqlite3*&) {
            // Rows enough for several pages, then a page under them broken.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            sqlite3_exec(db, "CREATE TABLE FILLER(V TEXT)", nullptr, nullptr, nullptr);
            for (int i = 0; i < 200; ++i)
                sqlite3_exec(db, "INSERT INTO FILLER VALUES (hex(randomblob(200)))", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            scribble(path, 4096 * 4, 4096);
        },
        Outcome::Damaged },
    { "AFolderInItsPlace",
        [](const std::string& path, sqlite3*&) {
            replaceStore(path, [&] { std::filesystem::create_directory(path); });
        },
        Outcome::Damaged },
    { "AnEmptyFileInItsPlace",
        [](const std::string& path, sqlite3*&) { replaceStore(path, [&] { std::ofstream(path).flush(); }); },
        Outcome::Damaged },
    { "HeldInAWriteWithARollbackJournal",
        [](const std::string& path, sqlite3*& other) {
            hold(path, other,
                "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; UPDATE DATA_STR_VALUE SET DATA_ADDTIME=DATA_ADDTIME;");
        },
        Outcome::Held },
    { "HeldExclusively",
        [](const std::string& path, sqlite3*& other) {
            hold(path, other,
                "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                "UPDATE DATA_STR_VALUE SET DATA_ADDTIME=DATA_ADDTIME; COMMIT;");
        },
        Outcome::Held },
    { "AReadOnlyDataFolder",
        [](const std::string& path, sqlite3*&) {
            setReadOnly(std::filesystem::path(path).parent_path().parent_path().string(), true);
        },
        Outcome::FolderReadOnly },
    { "AReadOnlyDataFolderWhoseStoreReads",
        [](const std::string& path, sqlite3*&) {
            const auto folder = std::filesystem::path(path).parent_path().parent_path().string();
            // Only the folder itself: what is in it (the store's folder and
            // files) stays as it was.
            setReadOnly(folder, true);
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                setReadOnly(entry.path().string(), false);
        },
        Outcome::FolderReadOnlyStoreReads },
    { "InAWriteOfAnotherProgram",
        [](const std::string& path, sqlite3*& other) {
            hold(path, other, "BEGIN IMMEDIATE; UPDATE DATA_STR_VALUE SET DATA_ADDTIME=DATA_ADDTIME;");
        },
        Outcome::HeldForWrites },
};

// The stored text values equal to `value`, read by a connection of its own.
int storedTexts(const std::string& path, const std::string& value)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return -1;
    sqlite3_stmt* stmt = nullptr;
    int count = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM DATA_STR_VALUE WHERE DATA_VALUE=?", -1, &stmt, nullptr)
        == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, value.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

class CoreStoreFaultTest : public AppDelegateHeldStoreTest, public ::testing::WithParamInterface<CoreStoreFault> {
protected:
    CoreStoreFaultTest()
    {
        // The log as shipped: no level switched on.
        env().log().setSink([this](os::Log::Level level, const std::string&, const std::string& line) {
            if (level == os::Log::Level::Error)
                errors.push_back(line);
        });
    }
    ~CoreStoreFaultTest() override
    {
        if (other)
            sqlite3_close(other);
        setReadOnly(env().paths().documents(), false);
    }
    std::vector<std::string> errors;
    sqlite3* other = nullptr;
};

TEST_P(CoreStoreFaultTest, FirstPageAndWords)
{
    const auto& row = GetParam();
    storeSessionOfAPreviousRun();
    row.fault(corePath(), other);
    ASSERT_EQ(AppSettings::current().dbBusyTimeoutMs, 10000) << "the busy time-out as shipped";

    auto delegate = launch();
    ASSERT_NE(delegate->rootPage(), nullptr);
    auto core = AppCoreInfo::getCoreDB();
    EXPECT_EQ(core->lockWaitCount(), 0u) << "the start waited for a lock on the main thread";
    auto shown = delegate->rootPage()->presentedViewController();
    const std::string picture = std::string("core-store-") + row.name;
    if (row.outcome == Outcome::HeldForWrites) {
        // The session reads (readers never wait for a writer); the start's
        // writes (the push token among them) wait in the queue.
        ASSERT_NE(shown, nullptr) << "the first page over the session";
        EXPECT_EQ(shown->className(), "AppUserHomeController");
        EXPECT_EQ(UserInfo::userId(), "7");
        EXPECT_GT(core->pendingWriteCount(), 0u);
        EXPECT_EQ(AppUtil::getApplePushHexToken(), delegate->deviceToken()) << "read back from the queue";
        EXPECT_EQ(storedTexts(corePath(), delegate->deviceToken()), 0);
        ui::testing::renderPng(*delegate->window(), picture);
        advance(DataDBKvPair::kRetrySeconds * 3);
        EXPECT_EQ(core->lockWaitCount(), 0u) << "a retry waited for the lock";
        EXPECT_GT(core->pendingWriteCount(), 0u);
        sqlite3_close(other);
        other = nullptr;
        advance(DataDBKvPair::kRetrySeconds);
        EXPECT_EQ(core->pendingWriteCount(), 0u);
        EXPECT_EQ(storedTexts(corePath(), delegate->deviceToken()), 1) << "the push token was written after the lock";
        EXPECT_TRUE(errors.empty());
    } else if (row.outcome == Outcome::FolderReadOnly) {
        ASSERT_NE(shown, nullptr) << "the login page, never a wait for good";
        ASSERT_FALSE(shown->childViewControllers().empty());
        EXPECT_EQ(shown->childViewControllers().front()->className(), "HomeLoginViewController");
        EXPECT_FALSE(delegate->rootPage()->isWaitingForSessionStore());
        EXPECT_NE(testing_support::shownTip(), AppOpenViewController::kStoreWaitTip);
        auto alert = UIConfirmView::currentConfirm();
        ASSERT_NE(alert, nullptr) << "the read-only folder was not told";
        EXPECT_EQ(alert->message(), DataFolderCheck::kReadOnlyNotice);
        if (auto* over = alert->window())
            ui::testing::renderPng(*over, picture + "-told");
    } else if (row.outcome == Outcome::FolderReadOnlyStoreReads) {
        ASSERT_NE(shown, nullptr) << "the user's pages, never a wait for good";
        EXPECT_EQ(shown->className(), "AppUserHomeController");
        EXPECT_EQ(UserInfo::userId(), "7");
        advance(0.1);
        auto alert = UIConfirmView::currentConfirm();
        ASSERT_NE(alert, nullptr) << "the read-only folder was not told";
        EXPECT_EQ(alert->message(), DataFolderCheck::kReadOnlyNotice);
        if (auto* over = alert->window())
            ui::testing::renderPng(*over, picture + "-told");
    } else if (row.outcome == Outcome::Damaged) {
        ASSERT_NE(shown, nullptr);
        ASSERT_FALSE(shown->childViewControllers().empty());
        EXPECT_EQ(shown->childViewControllers().front()->className(), "HomeLoginViewController");
        auto alert = UIConfirmView::currentConfirm();
        ASSERT_NE(alert, nullptr) << "the damage was not told";
        EXPECT_EQ(alert->message(), "本机数据已损坏，已另存备份，请重新登录");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("is damaged"), std::string::npos) << errors[0];
        EXPECT_TRUE(std::filesystem::exists(core->damagedFilePath()));
        ui::testing::renderPng(*delegate->window(), picture);
        if (auto* over = alert->window())
            ui::testing::renderPng(*over, picture + "-told");
        // Told once: the next decision of the root page says nothing more.
        UIConfirmView::hideConfirm();
        delegate->rootPage()->dismissViewController(false);
        delegate->rootPage()->onInitLoginCheck();
        advance(1);
        EXPECT_EQ(UIConfirmView::currentConfirm(), nullptr);
    } else {
        EXPECT_EQ(shown, nullptr) << "no page over a session not read yet";
        EXPECT_TRUE(delegate->rootPage()->isWaitingForSessionStore());
        EXPECT_EQ(testing_support::shownTip(), AppOpenViewController::kStoreWaitTip);
        EXPECT_TRUE(delegate->window()->isKeyWindow());
        ui::testing::renderPng(*delegate->window(), picture);
        advance(AppOpenViewController::kStoreRetrySeconds * 3);
        EXPECT_EQ(core->lockWaitCount(), 0u) << "a retry waited for the lock";
        EXPECT_TRUE(errors.empty());
        sqlite3_close(other);
        other = nullptr;
        advance(AppOpenViewController::kStoreRetrySeconds);
        EXPECT_FALSE(delegate->rootPage()->isWaitingForSessionStore());
        ASSERT_NE(delegate->rootPage()->presentedViewController(), nullptr);
        EXPECT_EQ(delegate->rootPage()->presentedViewController()->className(), "AppUserHomeController");
        EXPECT_EQ(UserInfo::userId(), "7");
    }
    delegate->window()->setVisible(false);
}

INSTANTIATE_TEST_SUITE_P(Start, CoreStoreFaultTest, ::testing::ValuesIn(kCoreStoreFaults),
    [](const ::testing::TestParamInfo<CoreStoreFault>& info) { return std::string(info.param.name); });

} // namespace
