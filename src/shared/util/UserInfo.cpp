#include "UserInfo.h"

#include "BDLocation.h"

#include "kit/app/AppUtil.h"
#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSDate+CustomInterval.h"
#include "kit/category/NSString+Conversion.h"
#include "kit/category/NSString+Misc.h"
#include "kit/constant/AppGlobals.h"
#include "kit/data/encrypt/CredentialCipher.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/db/DataDBKvPair.h"
#include "kit/db/DataDbType.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/ui/ViewController.h"
#include "shared/api/ApiSession.h"
#include "shared/api/ApiUser.h"
#include "shared/api/Apistudentinfo.h"

namespace {

constexpr const char* kHasLogined = "UserHasLogined";
constexpr const char* kUserInfo = "UserInfo";
constexpr const char* kAppendInfo = "AppendInfo";
constexpr const char* kUserId = "userId";
constexpr const char* kUserToken = "userToken";
constexpr const char* kLoginTime = "userLoginTime";
constexpr const char* kName = "NAME";
constexpr const char* kPass = "PASS";
constexpr const char* kClassTeacherRole = "5";

// The start-up login flag: set by `checkAutoLogin`, cleared when the session
// instance is made. One per process (per environment).
struct StartupLoginFlag {
    bool set = false;
};

bool& startupLoginFlag()
{
    return os::Environment::current().singleton<StartupLoginFlag>()->set;
}

std::shared_ptr<DataDbType> store()
{
    return DataDbType::coreType(UserInfo::kDataType);
}

// Keys of a login record that hold a session secret: they are kept only in
// memory and, enciphered, under their own keys, never in a stored record.
constexpr const char* kSecretKeys[] = { "userToken", "password" };

bool holdsSecret(const DataItem& record)
{
    for (const char* key : kSecretKeys)
        if (record.hasKey(key))
            return true;
    return false;
}

// Reads fail rather than answer "nothing stored" while the core database is
// held by another program; this tells the two apart. The session is read on
// the main thread at start-up (and again by the start-up page while it
// waits), so these reads never wait for another program's lock: the first
// page paints at once and says the store is being read.
class StoreReads {
public:
    StoreReads()
        : db_(store()->dbKvPair())
        , failures_(db_ ? db_->failureCount() : 0)
        , busyTimeoutMs_(db_ ? db_->busyTimeout() : 0)
    {
        if (db_)
            db_->setBusyTimeout(0);
    }
    ~StoreReads()
    {
        if (db_)
            db_->setBusyTimeout(busyTimeoutMs_);
    }
    StoreReads(const StoreReads&) = delete;
    StoreReads& operator=(const StoreReads&) = delete;
    // The store can be read: its file is set up (a lock held when it opened
    // is gone). A store that never opened reads as empty.
    bool ready() const { return !db_ || !db_->isOpen() || db_->finishOpening(); }
    // Every read since the start answered.
    bool answered() const { return !db_ || db_->failureCount() == failures_; }

private:
    std::shared_ptr<DataDBKvPair> db_;
    std::uint64_t failures_;
    int busyTimeoutMs_;
};

// Credentials are enciphered under the install's own key; without a key
// nothing is stored (never the value in the clear).
void storeEnciphered(const std::string& value, const char* key)
{
    auto sealed = CredentialCipher::encipher(value, key);
    if (!sealed) {
        store()->removeAllByKey(key);
        return;
    }
    store()->setString(*sealed, key);
}

// The credential under `key`; "" when none is stored or it does not read
// here (another install's, or its key was lost: signed out). A value an
// older install wrote under the built-in key is stored again under this
// install's key, so it is read with the old key once.
std::string storedDeciphered(const char* key, bool* migrated = nullptr)
{
    std::string stored = store()->getString(key);
    if (stored.empty())
        return {};
    CredentialCipher::Read read = CredentialCipher::decipher(stored, key);
    if (!read.plain)
        return {};
    if (read.legacy) {
        storeEnciphered(*read.plain, key);
        if (migrated)
            *migrated = true;
    }
    return *read.plain;
}

// The record stored as JSON text under the key; an empty record when none.
DataItemPtr storedRecord(const char* key)
{
    DataItemPtr record = DataItem::fromJSONString(store()->getString(key));
    return record ? record : DataItem::create();
}

// Stores the record as JSON text, without its secrets.
void storeRecord(const DataItemPtr& record, const char* key)
{
    if (!record || !holdsSecret(*record)) {
        store()->setString(record ? record->toJSONString() : std::string(), key);
        return;
    }
    DataItemPtr stored = record->copy();
    for (const char* secret : kSecretKeys)
        stored->remove(secret);
    store()->setString(stored->toJSONString(), key);
}

void writeLog(const std::string& message)
{
    os::Environment::current().log().info(message);
}

// The page over which the signed-in pages are presented: the root page when
// the presentation chain holds one, else the presenter of the chain's top.
ui::ViewController* reloginPresenter(ui::ViewController& page)
{
    ui::ViewController* nearest = page.rootParent()->presentingViewController();
    for (ui::ViewController* p = nearest; p;) {
        ui::ViewController* root = p->rootParent();
        if (root->className() == UserInfo::kRootPageClass)
            return root;
        p = root->presentingViewController();
    }
    return nearest;
}

// The session the API operations read: always the environment's UserInfo,
// so a replaced instance is read as well.
class UserInfoSession : public ApiSession {
public:
    bool hasLogined() const override { return UserInfo::hasLogined(); }
    std::string value(SessionKey key) const override
    {
        switch (key) {
        case SessionKey::userId:
            return UserInfo::userId();
        case SessionKey::userToken:
            return UserInfo::userToken();
        case SessionKey::schoolId:
            return UserInfo::schoolId();
        case SessionKey::classId:
            return UserInfo::classId();
        case SessionKey::studentId:
            return UserInfo::studentId();
        case SessionKey::relativeFlag:
            return UserInfo::relativeFlag();
        }
        return {};
    }
    ApiPlace lastPlace() const override
    {
        const BDLocation::Coordinate here = BDLocation::lastLocation();
        return { here.latitude, here.longitude };
    }
};

} // namespace

UserInfo::UserInfo()
    : userItem_(DataItem::create())
{
    startupLoginFlag() = false;
    readStore();
    ApiSession::install(std::make_shared<UserInfoSession>());
    reloginToken_ = os::Environment::current().notificationCenter().addObserver(
        kPleaseRelogin, nullptr, [this](const os::Notification&) { onPleaseRelogin(); });
}

bool UserInfo::readStore()
{
    StoreReads reads;
    if (!reads.ready())
        return false;
    auto typed = store();
    bool logined = typed->getBool(kHasLogined);
    DataItemPtr user = storedRecord(kUserInfo);
    DataItemPtr appended = storedRecord(kAppendInfo);
    bool migrated = false;
    std::string id = storedDeciphered(kUserId, &migrated);
    std::string token = storedDeciphered(kUserToken, &migrated);
    if (!reads.answered()) {
        writeLog("session: the core store cannot be read yet");
        return false;
    }
    // The sign-in name and password an older install wrote move to this
    // install's key too, and no copy under the built-in key stays in the file.
    storedDeciphered(kName, &migrated);
    storedDeciphered(kPass, &migrated);
    // A token that is stored but does not read (a data folder from another
    // install, a lost key) leaves the user signed out.
    const bool unreadable = token.empty() && !typed->getString(kUserToken).empty();
    if (unreadable)
        writeLog("session: the stored sign-in does not read with this install's key; signed out");
    if (migrated) {
        if (auto db = typed->dbKvPair()) {
            db->compressDB();
            db->checkpoint();
        }
    }

    // Records of older versions carry the token in the clear: it moves to
    // its enciphered place and the records are stored again without it; the
    // file is then rewritten so no old copy lingers in its free space.
    if (holdsSecret(*user) || holdsSecret(*appended)) {
        if (token.empty() && !user->getString("userToken").empty()) {
            token = user->getString("userToken");
            storeEnciphered(token, kUserToken);
        }
        if (holdsSecret(*user))
            storeRecord(user, kUserInfo);
        if (holdsSecret(*appended))
            storeRecord(appended, kAppendInfo);
        if (auto db = typed->dbKvPair()) {
            db->compressDB();
            db->checkpoint();
        }
    }

    hasLogined_ = logined && !unreadable;
    userItem_ = user;
    userItem_->append(appended);
    if (!token.empty())
        userItem_->setString(token, "userToken");
    setUserId(id);
    userToken_ = token;
    storeRead_ = true;
    return true;
}

bool UserInfo::isSessionRead()
{
    return sharedUserInfo()->storeRead_;
}

bool UserInfo::reloadSession()
{
    auto session = sharedUserInfo();
    return session->storeRead_ || session->readStore();
}

std::optional<std::string> UserInfo::takeStoreDamageNotice()
{
    auto db = store()->dbKvPair();
    std::string damaged = db ? db->damagedFilePath() : std::string();
    auto session = sharedUserInfo();
    if (damaged.empty() || damaged == session->damageTold_)
        return std::nullopt;
    session->damageTold_ = damaged;
    return std::string(kStoreDamagedNotice);
}

UserInfo::~UserInfo() = default;

std::shared_ptr<UserInfo> UserInfo::sharedUserInfo()
{
    return os::Environment::current().singleton<UserInfo>();
}

std::string UserInfo::text(const char* key) const
{
    return userItem_->getString(key);
}

bool UserInfo::hasLogined()
{
    return sharedUserInfo()->hasLogined_;
}

std::string UserInfo::userId()
{
    return sharedUserInfo()->userId_;
}

std::string UserInfo::userToken()
{
    return sharedUserInfo()->userToken_;
}

std::string UserInfo::nickName()
{
    return sharedUserInfo()->text("nickName");
}

std::string UserInfo::schoolId()
{
    return sharedUserInfo()->text("schoolId");
}

bool UserInfo::hasSchoolId()
{
    return !NSStringMisc::trim(schoolId()).empty();
}

std::string UserInfo::schoolName()
{
    return sharedUserInfo()->text("schoolName");
}

std::string UserInfo::studentId()
{
    return sharedUserInfo()->text("studentId");
}

std::string UserInfo::studentName()
{
    return sharedUserInfo()->text("studentName");
}

std::string UserInfo::phone()
{
    return sharedUserInfo()->text("phone");
}

std::string UserInfo::roleId()
{
    return sharedUserInfo()->text("roleId");
}

std::string UserInfo::headImgUrl()
{
    return sharedUserInfo()->text("headImgUrl");
}

std::string UserInfo::realName()
{
    return sharedUserInfo()->text("realName");
}

std::int32_t UserInfo::studentCount()
{
    return sharedUserInfo()->userItem_->getInt("studentCount");
}

std::string UserInfo::relativeFlag()
{
    return sharedUserInfo()->text("relativeFlag");
}

std::string UserInfo::classId()
{
    return sharedUserInfo()->text("classId");
}

void UserInfo::setHeadImgUrl(const std::string& value)
{
    sharedUserInfo()->userItem_->setString(value, "headImgUrl");
}

void UserInfo::setStudentId(const std::string& value)
{
    sharedUserInfo()->userItem_->setString(value, "studentId");
}

void UserInfo::setClassId(const std::string& value)
{
    sharedUserInfo()->userItem_->setString(value, "classId");
}

std::string UserInfo::userName()
{
    return storedDeciphered(kName);
}

std::string UserInfo::userPass()
{
    return storedDeciphered(kPass);
}

bool UserInfo::isProviderApp()
{
    return APP_PRODUCT_NAME() == "quillmere";
}

void UserInfo::userName(const std::string& value)
{
    storeEnciphered(value, kName);
}

void UserInfo::userPass(const std::string& value)
{
    storeEnciphered(value, kPass);
}

void UserInfo::userId(const std::string& value)
{
    if (value.empty())
        return;
    sharedUserInfo()->setUserId(value);
    storeEnciphered(value, kUserId);
}

void UserInfo::userToken(const std::string& value)
{
    if (value.empty())
        return;
    sharedUserInfo()->userToken_ = value;
    store()->setString(NSStringConversion::stringFromCurrentDate(), kLoginTime);
    storeEnciphered(value, kUserToken);
}

void UserInfo::setUserLogined(bool logined)
{
    auto session = sharedUserInfo();
    if (session->hasLogined_ == logined)
        return;
    session->hasLogined_ = logined;
    store()->setBool(logined, kHasLogined);
}

void UserInfo::setUserInfo(const DataItemPtr& record)
{
    storeRecord(record, kUserInfo);
    auto session = sharedUserInfo();
    session->userItem_->clear();
    if (record)
        session->userItem_->append(record);
    if (session->text("roleId") != kClassTeacherRole)
        return;
    std::weak_ptr<UserInfo> weak = session;
    Apistudentinfo::getClassList(session->text("schoolId"), [weak](const auto&, const DataResultPtr& result) {
        auto self = weak.lock();
        if (!self || !result || result->getItemsCount() == 0)
            return;
        if (DataItemPtr first = result->getItem(0))
            self->userItem_->setString(first->getString("id"), "classId");
    });
}

void UserInfo::appendUserInfo(const DataItemPtr& record)
{
    if (!record)
        return;
    storeRecord(record, kAppendInfo);
    sharedUserInfo()->userItem_->append(record);
}

void UserInfo::sendUserStatusChangedNotify()
{
    os::Environment::current().notificationCenter().post(kUserStatusChangedNotify);
}

void UserInfo::setUserLogout()
{
    sharedUserInfo()->logout();
    sendUserStatusChangedNotify();
}

void UserInfo::logout()
{
    // The server ends the session named by the live pair, so the request is
    // built before the pair is cleared.
    ApiUser::logout({});
    setUserId({});
    userToken_.clear();
    setUserLogined(false);
    userItem_->clear();
    auto typed = store();
    for (const char* key : { kUserToken, kUserId, kPass, kUserInfo, kAppendInfo })
        typed->removeAllByKey(key);
}

void UserInfo::checkAutoLogin()
{
    // A store held by another program has not answered: the first login of
    // the process waits until it does (the start-up page asks again).
    StoreReads reads;
    if (!reads.ready())
        return;
    auto typed = store();
    if (startupLoginFlag()) {
        std::string stored = typed->getString(kLoginTime);
        if (!reads.answered())
            return;
        if (stored.empty()) {
            typed->setString(NSStringConversion::stringFromCurrentDate(), kLoginTime);
            return;
        }
        // A time that cannot be read waits for the next login to store a new one.
        auto loginTime = NSStringConversion::toDate(stored);
        if (!loginTime)
            return;
        if (NSDateCustomInterval::absIntervalSinceNow(*loginTime) < kAutoLoginInterval)
            return;
    }
    std::string phone = userName();
    std::string password = userPass();
    if (!reads.answered())
        return;
    startupLoginFlag() = true;
    if (phone.empty() || password.empty())
        return;
    ApiUser::login(phone, password, [](const auto&, const DataResultPtr& result) { autoLoginFinished(result); });
}

void UserInfo::autoLoginFinished(const DataResultPtr& result)
{
    if (!result || result->hasError())
        return;
    DataItemPtr detail = result->detailinfo();
    // A reply without its record would empty the stored user record.
    if (!detail || detail->isEmpty()) {
        writeLog("automatic login: the reply holds no record");
        return;
    }
    userId(detail->getString("userId"));
    userToken(detail->getString("userToken"));
    setUserLogined(true);
    detail->append(storedRecord(kAppendInfo));
    setUserInfo(detail);
    sendUserStatusChangedNotify();
}

void UserInfo::onPleaseRelogin()
{
    // Signed out there is no session to end: whoever is registering keeps
    // the pages and what they typed.
    if (!hasLogined())
        return;
    auto page = ControllerPresenter::frontmostPage();
    if (page && page->className() == kStartupLoginPageClass)
        return;
    // No wait or dialog of the ended session stays over the login page: a
    // request that got the relogin reply never answers the page that waits.
    Tips::hiddenAllTips();
    ui::ViewController* presenter = page ? reloginPresenter(*page) : nullptr;
    // The pages the user stands on stay as they are, with what was typed in
    // them, under the login page the root page presents over them; signing in
    // again as the same user comes back to them, another user's sign-in
    // closes them. With nothing presented over the root page the root page
    // shows the login page by itself.
    if (presenter && presenter->presentedViewController()) {
        auto session = sharedUserInfo();
        session->pagesKeptFor_ = userId();
        session->keptStudentId_ = studentId();
        session->keptClassId_ = classId();
    }
    setUserLogout();
    // The login page says why it came.
    Tips::showAlert(kReloginNotice);
}

const std::string& UserInfo::pagesKeptFor()
{
    return sharedUserInfo()->pagesKeptFor_;
}

void UserInfo::returnToKeptPages()
{
    auto session = sharedUserInfo();
    if (!session->keptStudentId_.empty())
        setStudentId(session->keptStudentId_);
    if (!session->keptClassId_.empty())
        setClassId(session->keptClassId_);
    forgetKeptPages();
}

void UserInfo::forgetKeptPages()
{
    auto session = sharedUserInfo();
    session->pagesKeptFor_.clear();
    session->keptStudentId_.clear();
    session->keptClassId_.clear();
}

void UserInfo::setUserId(std::string value)
{
    userId_ = std::move(value);
    AppUtil::setUserId(userId_);
}

void UserInfo::setUserItem(DataItemPtr item)
{
    userItem_ = item ? std::move(item) : DataItem::create();
}
