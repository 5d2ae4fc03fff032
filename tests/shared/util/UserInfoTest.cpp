// The login session: recording, restoring, logging out, the automatic login
// and its 900 s rule, and the server's relogin signal.

#include "support/EnvironmentTest.h"
#include "support/FileSearch.h"
#include "support/ScriptedService.h"

#include "kit/app/AppControllers.h"
#include "kit/app/AppUtil.h"
#include "kit/category/NSString+Conversion.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/encrypt/DesEncrypt.h"
#include "kit/data/encrypt/DesktopSecretStore.h"
#include "kit/data/encrypt/InstallKey.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/db/AppCoreInfo.h"
#include "kit/db/DataAppCoreDB.h"
#include "kit/db/DataDbType.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shared/util/UserInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using testing_support::ScriptedService;
using Fields = std::vector<ScriptedService::Field>;

class UserInfoTest : public testing_support::EnvironmentTest {
protected:
    UserInfoTest()
        : sender_(ScriptedService::install())
        , changed_(env().notificationCenter().addObserver(
              UserInfo::kUserStatusChangedNotify, nullptr, [this](const os::Notification&) { ++changes_; }))
    {
    }

    std::shared_ptr<DataDbType> store() { return DataDbType::coreType(UserInfo::kDataType); }

    // What a login page records after a successful reply.
    void recordLogin(const std::string& id = "u1", const std::string& token = "t1")
    {
        UserInfo::userName("13800000001");
        UserInfo::userPass("qm123456");
        UserInfo::userId(id);
        UserInfo::userToken(token);
        UserInfo::setUserLogined(true);
        UserInfo::setUserInfo(DataItem::fromDictionary(
            { { "nickName", "王园长" }, { "schoolId", "S1" }, { "roleId", "1" }, { "studentCount", 3 } }));
    }

    // A new process: a new session instance made from what is stored, and the
    // start-up login flag as a fresh process has it.
    void restart() { env().setSingleton<UserInfo>(std::make_shared<UserInfo>()); }

    void storeLoginTimeAt(double secondsFromNow)
    {
        auto at = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(clock().wallTime() + secondsFromNow)));
        store()->setString(NSStringConversion::stringFromDate(at), "userLoginTime");
    }

    std::vector<ApiRequest> sent(const std::string& path) const { return sender_->sent(path); }

    void replyLogin(const std::string& json)
    {
        auto logins = sent("user/login");
        ASSERT_FALSE(logins.empty());
        ScriptedService::answer(logins.back(), DataResult::fromJSONString(json));
    }

    std::shared_ptr<ScriptedService> sender_;
    int changes_ = 0;
    os::NotificationCenter::Token changed_;
};

TEST_F(UserInfoTest, LoginIsStoredEncipheredAndRestored)
{
    // Ids long enough that a cipher text never holds one by chance (a
    // two-letter id turns up in about one random cipher text in a hundred).
    recordLogin("user-10001", "token-5f2c9a");
    UserInfo::appendUserInfo(DataItem::fromDictionary({ { "headImgUrl", "http://h/1.png" } }));

    // Secrets never lie in the store as plain text.
    const std::pair<const char*, const char*> secrets[] = { { "NAME", "13800000001" }, { "PASS", "qm123456" },
        { "userId", "user-10001" }, { "userToken", "token-5f2c9a" } };
    for (const auto& [key, plain] : secrets) {
        EXPECT_FALSE(store()->getString(key).empty()) << key;
        EXPECT_EQ(store()->getString(key).find(plain), std::string::npos) << key;
    }
    EXPECT_FALSE(store()->getString("userLoginTime").empty());

    restart();
    EXPECT_TRUE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::userId(), "user-10001");
    EXPECT_EQ(UserInfo::userToken(), "token-5f2c9a");
    EXPECT_EQ(AppUtil::getUserId(), "user-10001");
    EXPECT_EQ(UserInfo::nickName(), "王园长");
    EXPECT_EQ(UserInfo::headImgUrl(), "http://h/1.png");
    EXPECT_EQ(UserInfo::studentCount(), 3);
    EXPECT_TRUE(UserInfo::hasSchoolId());
    EXPECT_EQ(UserInfo::userName(), "13800000001");
    EXPECT_EQ(UserInfo::userPass(), "qm123456");
}

// The stored user records hold no session secret; what is stored does not
// hold the token or the password in the clear anywhere under the data folder.
TEST_F(UserInfoTest, StoredRecordsHoldNoTokenOrPassword)
{
    const std::string token = "tok-9f8e7d6c5b4a";
    const std::string password = "pw-5b4a3c2d1e";
    UserInfo::userName("13800000001");
    UserInfo::userPass(password);
    UserInfo::userId("u1");
    UserInfo::userToken(token);
    UserInfo::setUserLogined(true);
    UserInfo::setUserInfo(DataItem::fromDictionary(
        { { "userId", "u1" }, { "userToken", token }, { "password", password }, { "nickName", "王园长" } }));
    UserInfo::appendUserInfo(DataItem::fromDictionary({ { "userToken", token }, { "headImgUrl", "http://h/1.png" } }));
    EXPECT_EQ(UserInfo::sharedUserInfo()->userItem()->getString("userToken"), token) << "kept in memory";

    for (const char* key : { "UserInfo", "AppendInfo" }) {
        auto stored = DataItem::fromJSONString(store()->getString(key));
        ASSERT_NE(stored, nullptr) << key;
        EXPECT_FALSE(stored->hasKey("userToken")) << key;
        EXPECT_FALSE(stored->hasKey("password")) << key;
    }
    AppCoreInfo::getCoreDB()->checkpoint();
    for (const auto& secret : { token, password })
        EXPECT_EQ(testing_support::filesHolding(root(), secret), std::vector<std::string> {})
            << secret << "\n"
            << testing_support::listFiles(root());

    restart();
    EXPECT_EQ(UserInfo::userToken(), token);
    EXPECT_EQ(UserInfo::sharedUserInfo()->userItem()->getString("userToken"), token);
    EXPECT_EQ(UserInfo::nickName(), "王园长");
    EXPECT_EQ(UserInfo::headImgUrl(), "http://h/1.png");
    EXPECT_EQ(UserInfo::userPass(), password);
}

// Records an older version stored with the token in the clear are read once
// and stored again without it; the session carries on.
TEST_F(UserInfoTest, OldRecordWithAClearTokenIsReadOnceAndRewritten)
{
    struct Case {
        const char* name;
        bool encipheredTokenStored;
    };
    for (const Case c : { Case { "token also stored enciphered", true }, Case { "token only in the record", false } }) {
        SCOPED_TRACE(c.name);
        const std::string token = std::string("old-clear-") + (c.encipheredTokenStored ? "a1b2c3" : "d4e5f6");
        store()->setBool(true, "UserHasLogined");
        UserInfo::userId("u9");
        if (c.encipheredTokenStored)
            UserInfo::userToken(token);
        else
            store()->removeAllByKey("userToken");
        // As the older version left it: the whole login record, token included,
        // written more than once.
        for (const char* nick : { "旧名字", "林校长" })
            store()->setString(std::string(R"({"userId":"u9","userToken":")") + token + R"(","nickName":")" + nick
                    + R"(","schoolId":"S1"})",
                "UserInfo");
        ASSERT_FALSE(testing_support::filesHolding(root(), token).empty()) << "the test starts from a clear token";

        restart();
        EXPECT_TRUE(UserInfo::hasLogined());
        EXPECT_EQ(UserInfo::userId(), "u9");
        EXPECT_EQ(UserInfo::userToken(), token);
        EXPECT_EQ(UserInfo::nickName(), "林校长");
        auto stored = DataItem::fromJSONString(store()->getString("UserInfo"));
        ASSERT_NE(stored, nullptr);
        EXPECT_FALSE(stored->hasKey("userToken"));
        EXPECT_EQ(stored->getString("nickName"), "林校长");
        EXPECT_EQ(testing_support::filesHolding(root(), token), std::vector<std::string> {})
            << testing_support::listFiles(root());

        restart();
        EXPECT_EQ(UserInfo::userToken(), token) << "the enciphered copy carries the session on";
        UserInfo::setUserLogout();
    }
}

// The credentials are enciphered under a key of this install, kept in its
// config folder (0600), not in the data folder: the data folder copied into
// another install (its own config folder) gives none of them back there,
// while this install still reads them.
TEST_F(UserInfoTest, ADataFolderCopiedToAnotherInstallGivesNoSecretBack)
{
    recordLogin("u7", "tok-copied-5e6f");
    AppCoreInfo::getCoreDB()->checkpoint();
    const std::string keyFile = InstallKey::filePath();
    EXPECT_EQ(keyFile, root() + "/Config/install-key");
    EXPECT_EQ(testing_support::fileMode(keyFile), 0600u);
    EXPECT_EQ(InstallKey::place(), InstallKey::Place::File);
    for (const char* secret : { "13800000001", "qm123456", "tok-copied-5e6f" })
        EXPECT_EQ(testing_support::filesHolding(root(), secret), std::vector<std::string> {}) << secret;

    // The other install: its own root (config folder included), the data
    // folder copied in before it starts.
    testing_support::TempDir otherRoot;
    std::filesystem::copy(root() + "/Documents", otherRoot.path() + "/Documents",
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    os::Environment& first = env();
    {
        os::Environment other(os::Environment::Options {
            os::Paths::underRoot(otherRoot.path(), first.paths().resources()), std::make_shared<os::VirtualClock>() });
        other.makeCurrent();
        EXPECT_EQ(UserInfo::nickName(), "王园长") << "the copied store is read";
        EXPECT_FALSE(UserInfo::hasLogined());
        EXPECT_EQ(UserInfo::userId(), "");
        EXPECT_EQ(UserInfo::userToken(), "");
        EXPECT_EQ(UserInfo::userName(), "");
        EXPECT_EQ(UserInfo::userPass(), "");
        EXPECT_NE(InstallKey::filePath(), keyFile);
    }
    first.makeCurrent();

    restart();
    EXPECT_TRUE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::userToken(), "tok-copied-5e6f");
    EXPECT_EQ(UserInfo::userPass(), "qm123456");
}

// Values an older install wrote under the built-in key are read once with
// it and stored again under this install's key; no copy under the built-in
// key is left in the files.
TEST_F(UserInfoTest, CredentialsOfAnOlderInstallMoveToThisInstallsKeyOnce)
{
    const std::pair<const char*, const char*> old[]
        = { { "NAME", "13800000002" }, { "PASS", "old-pass-77" }, { "userId", "u5" }, { "userToken", "old-tok-88" } };
    std::vector<std::string> legacy;
    for (const auto& [key, plain] : old) {
        legacy.push_back(*SimpleDesEncryptString(std::string(plain)));
        store()->setString(legacy.back(), key);
    }
    store()->setBool(true, "UserHasLogined");

    restart();
    EXPECT_TRUE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::userId(), "u5");
    EXPECT_EQ(UserInfo::userToken(), "old-tok-88");
    EXPECT_EQ(UserInfo::userName(), "13800000002");
    EXPECT_EQ(UserInfo::userPass(), "old-pass-77");
    for (std::size_t i = 0; i < std::size(old); ++i) {
        EXPECT_TRUE(store()->getString(old[i].first).starts_with("qk1:")) << old[i].first;
        EXPECT_EQ(testing_support::filesHolding(root(), legacy[i]), std::vector<std::string> {}) << old[i].first;
    }

    restart();
    EXPECT_EQ(UserInfo::userToken(), "old-tok-88");
    EXPECT_EQ(UserInfo::userPass(), "old-pass-77");
}

// A lost key leaves the user signed out, and the next sign-in is kept.
TEST_F(UserInfoTest, ALostKeyFileMeansSignedOut)
{
    recordLogin();
    ASSERT_EQ(std::remove(InstallKey::filePath().c_str()), 0);
    InstallKey::reloadForTesting();

    restart();
    EXPECT_FALSE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::userToken(), "");
    EXPECT_EQ(UserInfo::userPass(), "");

    recordLogin("u2", "t2");
    restart();
    EXPECT_TRUE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::userToken(), "t2");
}

// Without a session bus the secret store is not asked at all, and a bus
// that does not answer fails at once: the key goes to the file and start-up
// does not wait.
TEST_F(UserInfoTest, WithoutASecretStoreTheKeyIsKeptInTheConfigFolder)
{
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = { { "DBUS_SESSION_BUS_ADDRESS", {} }, { "XDG_RUNTIME_DIR", {} } };
    for (auto& s : saved)
        if (const char* v = std::getenv(s.name))
            s.value = v;
    const std::string runtime = root() + "/tmp";
    const std::pair<const char*, const char*> buses[] = {
        { nullptr, "no bus" },
        { "unix:path=/nonexistent/quillmere-bus", "a bus address nothing listens on" },
    };
    AppSettings::current().useSecretService = true;
    for (const auto& [address, name] : buses) {
        SCOPED_TRACE(name);
        if (address)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        EXPECT_EQ(DesktopSecretStore::sessionBusAvailable(), address != nullptr);
        std::string secret;
        EXPECT_EQ(DesktopSecretStore::lookup(root(), secret, InstallKey::kSecretServiceTimeoutMs),
            DesktopSecretStore::Answer::Unavailable);
        EXPECT_EQ(secret, "");

        InstallKey::reloadForTesting();
        recordLogin();
        EXPECT_EQ(InstallKey::place(), InstallKey::Place::File);
        restart();
        EXPECT_EQ(UserInfo::userToken(), "t1");
    }
    for (const auto& s : saved) {
        if (s.value)
            ::setenv(s.name, s.value->c_str(), 1);
        else
            ::unsetenv(s.name);
    }
}

TEST_F(UserInfoTest, EmptyIdOrTokenKeepsThePreviousOnes)
{
    recordLogin();
    UserInfo::userId("");
    UserInfo::userToken("");
    EXPECT_EQ(UserInfo::userId(), "u1");
    EXPECT_EQ(UserInfo::userToken(), "t1");
}

TEST_F(UserInfoTest, InMemorySettersAreNotStored)
{
    recordLogin();
    UserInfo::setClassId("C9");
    UserInfo::setHeadImgUrl("x");
    EXPECT_EQ(UserInfo::classId(), "C9");
    restart();
    EXPECT_EQ(UserInfo::classId(), "");
    EXPECT_EQ(UserInfo::headImgUrl(), "");
}

TEST_F(UserInfoTest, ClassTeacherGetsTheFirstClassOfTheSchool)
{
    UserInfo::setUserInfo(DataItem::fromDictionary({ { "roleId", "5" }, { "schoolId", "S1" } }));
    auto asked = sent("studentinfo/getClassList");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].form->getString("schoolId"), "S1");

    // An empty list leaves the record alone; a list sets the first class.
    ScriptedService::answer(asked[0], DataResult::fromJSONString(R"({"result":true,"items":[]})"));
    EXPECT_EQ(UserInfo::classId(), "");
    ScriptedService::answer(
        asked[0], DataResult::fromJSONString(R"({"result":true,"items":[{"id":"C7"},{"id":"C8"}]})"));
    EXPECT_EQ(UserInfo::classId(), "C7");

    // Other roles keep what the record holds and ask nothing.
    sender_->clear();
    UserInfo::setUserInfo(DataItem::fromDictionary({ { "roleId", "1" }, { "classId", "C1" } }));
    EXPECT_TRUE(sent("studentinfo/getClassList").empty());
    EXPECT_EQ(UserInfo::classId(), "C1");
}

TEST_F(UserInfoTest, LogoutEndsTheLiveSessionAndKeepsThePhone)
{
    recordLogin();
    std::string loginTime = store()->getString("userLoginTime");
    changes_ = 0;

    UserInfo::setUserLogout();

    auto logout = sent("user/logout");
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(ScriptedService::fields(logout[0]), (Fields { { "userId", "u1" }, { "userToken", "t1" } }));
    EXPECT_EQ(changes_, 1);
    EXPECT_FALSE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::userId(), "");
    EXPECT_EQ(UserInfo::userToken(), "");
    EXPECT_EQ(AppUtil::getUserId(), "");
    EXPECT_EQ(UserInfo::nickName(), "");
    EXPECT_EQ(UserInfo::userName(), "13800000001");
    EXPECT_EQ(UserInfo::userPass(), "");
    EXPECT_EQ(store()->getString("userLoginTime"), loginTime);

    restart();
    EXPECT_FALSE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::userToken(), "");
    EXPECT_EQ(UserInfo::schoolId(), "");

    // A second logout still tells the server, with the emptied pair.
    sender_->clear();
    UserInfo::setUserLogout();
    ASSERT_EQ(sent("user/logout").size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent("user/logout")[0], "userToken"), "");
}

TEST_F(UserInfoTest, IsProviderAppInThisEdition)
{
    AppSettings::current().APP_PRODUCT_NAME = "quillmere";
    EXPECT_TRUE(UserInfo::isProviderApp());
}

// --- Automatic login ------------------------------------------------------

TEST_F(UserInfoTest, AutoLoginNeedsPhoneAndPassword)
{
    UserInfo::userName("13800000001");
    UserInfo::checkAutoLogin();
    advance(UserInfo::kAutoLoginInterval);
    UserInfo::checkAutoLogin();
    EXPECT_TRUE(sent("user/login").empty());
}

TEST_F(UserInfoTest, FirstCallLogsInAtOnceThenTheNineHundredSecondRule)
{
    recordLogin();
    restart();
    sender_->clear();

    // The launch's own call sends at once. The session instance already
    // exists here, so nothing clears the start-up flag afterwards.
    UserInfo::checkAutoLogin();
    ASSERT_EQ(sent("user/login").size(), 1u);
    EXPECT_EQ(ScriptedService::fields(sent("user/login")[0]),
        (Fields { { "phone", "13800000001" }, { "password", "qm123456" } }));

    struct Case {
        double after;
        size_t logins;
    };
    // Seconds since the stored login (none of the logins above got a reply,
    // so the stored time stays that of recordLogin()).
    for (const Case& c : { Case { 899, 1 }, Case { 1, 2 } }) {
        advance(c.after);
        UserInfo::checkAutoLogin();
        EXPECT_EQ(sent("user/login").size(), c.logins) << c.after;
    }
}

TEST_F(UserInfoTest, LoginTimeCountsByItsDistanceEitherWay)
{
    recordLogin();
    UserInfo::checkAutoLogin(); // the start-up call
    for (double offset : { 899.0, -899.0, 900.0, -900.0 }) {
        SCOPED_TRACE(offset);
        sender_->clear();
        storeLoginTimeAt(offset);
        UserInfo::checkAutoLogin();
        EXPECT_EQ(sent("user/login").size(), std::abs(offset) >= UserInfo::kAutoLoginInterval ? 1u : 0u);
    }
}

TEST_F(UserInfoTest, FirstForegroundAfterLaunchLogsInAgain)
{
    recordLogin();
    env().setSingleton<UserInfo>(nullptr);
    sender_->clear();

    // Launch: the flag is set and the login sent before the session exists.
    UserInfo::checkAutoLogin();
    EXPECT_EQ(sent("user/login").size(), 1u);
    // The root page then reads the session, which makes it and clears the flag.
    UserInfo::hasLogined();
    advance(60);
    UserInfo::checkAutoLogin();
    EXPECT_EQ(sent("user/login").size(), 2u);
    advance(60);
    UserInfo::checkAutoLogin();
    EXPECT_EQ(sent("user/login").size(), 2u);
}

TEST_F(UserInfoTest, MissingLoginTimeStartsTheWaitAnUnreadableOneWaitsForALogin)
{
    for (const char* stored : { "", "not a date" }) {
        SCOPED_TRACE(stored);
        const bool missing = std::string(stored).empty();
        recordLogin();
        UserInfo::checkAutoLogin(); // the start-up call
        sender_->clear();
        store()->setString(std::string(stored), "userLoginTime");
        if (missing)
            store()->removeAllByKey("userLoginTime");

        UserInfo::checkAutoLogin();
        EXPECT_TRUE(sent("user/login").empty());
        if (missing)
            EXPECT_TRUE(store()->getString("userLoginTime").find("-") != std::string::npos);
        else
            EXPECT_EQ(store()->getString("userLoginTime"), stored);

        advance(UserInfo::kAutoLoginInterval);
        UserInfo::checkAutoLogin();
        EXPECT_EQ(sent("user/login").size(), missing ? 1u : 0u);
    }
}

TEST_F(UserInfoTest, AutoLoginReplyRefreshesTheSession)
{
    recordLogin();
    UserInfo::appendUserInfo(DataItem::fromDictionary({ { "headImgUrl", "h.png" } }));
    UserInfo::checkAutoLogin();
    changes_ = 0;

    replyLogin(R"({"result":true,"detailinfo":{"userId":"u1","userToken":"t9","nickName":"新名字"}})");

    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(UserInfo::userToken(), "t9");
    EXPECT_EQ(UserInfo::nickName(), "新名字");
    EXPECT_EQ(UserInfo::headImgUrl(), "h.png");
    restart();
    EXPECT_EQ(UserInfo::userToken(), "t9");
    EXPECT_EQ(UserInfo::nickName(), "新名字");
}

TEST_F(UserInfoTest, FailedOrEmptyAutoLoginReplyChangesNothing)
{
    const char* replies[] = {
        R"({"result":false,"hasError":true,"message":"密码错误"})",
        R"({"result":true})",
    };
    recordLogin();
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        sender_->clear();
        changes_ = 0;
        UserInfo::checkAutoLogin();
        advance(UserInfo::kAutoLoginInterval);
        UserInfo::checkAutoLogin();
        replyLogin(reply);
        EXPECT_EQ(changes_, 0);
        EXPECT_EQ(UserInfo::userId(), "u1");
        EXPECT_EQ(UserInfo::userToken(), "t1");
        EXPECT_EQ(UserInfo::nickName(), "王园长");
        EXPECT_TRUE(UserInfo::hasLogined());
    }
}

// A reply without an id or token keeps the held pair but takes the record it brings.
TEST_F(UserInfoTest, AutoLoginReplyWithoutThePairKeepsTheOldPair)
{
    recordLogin();
    UserInfo::checkAutoLogin();
    changes_ = 0;
    replyLogin(R"({"result":true,"detailinfo":{"nickName":"新名字"}})");
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(UserInfo::userId(), "u1");
    EXPECT_EQ(UserInfo::userToken(), "t1");
    EXPECT_EQ(UserInfo::nickName(), "新名字");
    EXPECT_TRUE(UserInfo::hasLogined());
}

// --- Relogin signal -----------------------------------------------------------

class NamedPage : public ui::ViewController {
public:
    explicit NamedPage(std::string name)
        : name_(std::move(name))
    {
    }
    std::string className() const override { return name_; }

private:
    std::string name_;
};

class ReloginTest : public UserInfoTest {
protected:
    ReloginTest()
    {
        recordLogin();
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        AppControllers::addController(root_);
    }

    std::shared_ptr<ui::ViewController> show(const std::string& name, ui::ViewController& over)
    {
        auto page = std::make_shared<NamedPage>(name);
        over.presentViewController(page, false);
        advance(1);
        AppControllers::addController(page);
        return page;
    }

    void relogin()
    {
        changes_ = 0;
        env().notificationCenter().post(UserInfo::kPleaseRelogin);
        advance(1);
    }

    std::shared_ptr<ui::Window> window_ = ui::Window::create();
    std::shared_ptr<ui::ViewController> root_ = std::make_shared<NamedPage>(UserInfo::kRootPageClass);
};

// The user's pages stay as they are, with what was typed in them, for the
// login page to come over them; the student chosen there is kept for the
// same user's return.
TEST_F(ReloginTest, KeepsThePagesOverTheRootPageThenLogsOut)
{
    auto tabs = show("BCTabBarController", *root_);
    auto modal = show("PersonalDataViewController", *tabs);
    UserInfo::setStudentId("5001");

    relogin();

    EXPECT_EQ(root_->presentedViewController(), tabs);
    EXPECT_EQ(tabs->presentedViewController(), modal);
    EXPECT_EQ(UserInfo::pagesKeptFor(), "u1");
    EXPECT_FALSE(UserInfo::hasLogined());
    EXPECT_EQ(sent("user/logout").size(), 1u);
    EXPECT_EQ(changes_, 1);

    recordLogin();
    UserInfo::returnToKeptPages();
    EXPECT_EQ(UserInfo::studentId(), "5001");
    EXPECT_EQ(UserInfo::pagesKeptFor(), "");
}

TEST_F(ReloginTest, AfterTheGuideTheRootPageOverItStays)
{
    // A first start: the guide is the window's root and the root page is presented over it.
    auto guide = std::make_shared<NamedPage>("GuideViewController");
    window_->setRootViewController(guide);
    auto root = show(UserInfo::kRootPageClass, *guide);
    auto tabs = show("AppUserHomeController", *root);

    relogin();

    EXPECT_EQ(guide->presentedViewController(), root);
    EXPECT_EQ(root->presentedViewController(), tabs);
    EXPECT_EQ(UserInfo::pagesKeptFor(), "u1");
    EXPECT_FALSE(UserInfo::hasLogined());
}

TEST_F(ReloginTest, OnTheStartupLoginPageNothingChanges)
{
    show(UserInfo::kStartupLoginPageClass, *root_);
    relogin();
    EXPECT_NE(root_->presentedViewController(), nullptr);
    EXPECT_TRUE(UserInfo::hasLogined());
    EXPECT_EQ(changes_, 0);
}

TEST_F(ReloginTest, WithNothingPresentedTheSessionStillEnds)
{
    relogin();
    EXPECT_EQ(UserInfo::pagesKeptFor(), "") << "no pages to come back to";
    EXPECT_FALSE(UserInfo::hasLogined());
    EXPECT_EQ(changes_, 1);
}

} // namespace
