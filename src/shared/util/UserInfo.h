#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/os/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The login session: whether a user is signed in, the user id and token every
// request carries, the user record the server returned at sign-in and the
// stored phone and password with which the app signs in again by itself.
// Everything it keeps lives in the core database under "CORE_USER_INFO"; the
// id, token, phone and password are stored enciphered with the kit's string
// cipher, and the stored user records never hold the token or a password.
//
// A core database held by another program past its busy time-out cannot be
// read: the session is then "not read yet" rather than "signed out", and
// `reloadSession` tries again.
//
// The class operations work on the one instance of the environment, made on
// first use from what is stored. `checkAutoLogin`, `userName`, `userPass`,
// their setters, `sendUserStatusChangedNotify` and `isProviderApp` work on
// the store and the notification centre directly and do not make it. A value
// that is not there reads as "" or 0.
class UserInfo {
public:
    static constexpr const char* kDataType = "CORE_USER_INFO";
    static constexpr const char* kUserStatusChangedNotify = "UserStatusChangedNotify";
    static constexpr const char* kPleaseRelogin = "PleaseRelogin";
    // Shown over the login page that a relogin signal brings.
    static constexpr const char* kReloginNotice = "登录已失效，请重新登录";
    // The page on which a relogin signal changes nothing, and the page whose
    // presentations a relogin signal closes.
    static constexpr const char* kStartupLoginPageClass = "HomeLoginViewController";
    static constexpr const char* kRootPageClass = "AppOpenViewController";
    // Seconds after the last login before a return to the foreground logs in again.
    static constexpr double kAutoLoginInterval = 900.0;
    // Told once after the core store was found damaged and set aside: the
    // session it held is gone.
    static constexpr const char* kStoreDamagedNotice = "本机数据已损坏，已另存备份，请重新登录";

    // Restores the session from the core store and starts listening for the
    // server's relogin signal.
    UserInfo();
    ~UserInfo();
    UserInfo(const UserInfo&) = delete;
    UserInfo& operator=(const UserInfo&) = delete;

    static std::shared_ptr<UserInfo> sharedUserInfo();

    // The session was read from the core store (which may hold none). NO
    // while the store could not be read.
    static bool isSessionRead();
    // Reads the session again when it could not be read before; YES once it
    // has been read.
    static bool reloadSession();
    // `kStoreDamagedNotice` the first time it is asked for after the core
    // store was set aside as damaged (in this run); nullopt otherwise.
    static std::optional<std::string> takeStoreDamageNotice();

    // --- Reading
    static bool hasLogined();
    static std::string userId();
    static std::string userToken();
    static std::string nickName();
    static std::string schoolId();
    // The trimmed "schoolId" is not empty.
    static bool hasSchoolId();
    static std::string schoolName();
    static std::string studentId();
    static std::string studentName();
    static std::string phone();
    static std::string roleId();
    static std::string headImgUrl();
    static std::string realName();
    static std::int32_t studentCount();
    static std::string relativeFlag();
    static std::string classId();
    // Change the in-memory record only; the next login or start brings the
    // stored value back.
    static void setHeadImgUrl(const std::string& value);
    static void setStudentId(const std::string& value);
    static void setClassId(const std::string& value);
    // The stored phone and password, deciphered; "" when none is stored.
    static std::string userName();
    static std::string userPass();
    // True in the teacher and institution edition ("quillmere").
    static bool isProviderApp();

    // --- Recording a login
    static void userName(const std::string& value);
    static void userPass(const std::string& value);
    // A non-empty id is kept, stored and handed to the address builder.
    static void userId(const std::string& value);
    // A non-empty token is kept and stored with the current time as the login time.
    static void userToken(const std::string& value);
    // Stored only when the flag changes.
    static void setUserLogined(bool logined);
    // Stores the record and makes it the session's record. A class teacher
    // (role 5) then gets "classId" from the first class of the school.
    static void setUserInfo(const DataItemPtr& record);
    // Stores the record beside the user record and merges it in.
    static void appendUserInfo(const DataItemPtr& record);
    static void sendUserStatusChangedNotify();

    // --- Ending a session
    // Tells the server, clears the session (the phone and the login time stay)
    // and posts "UserStatusChangedNotify".
    static void setUserLogout();
    // After the service's relogin reply the pages the user stood on stay
    // under the login page: the id of the user they belong to ("" when none
    // stay). Signing in again as that user comes back to them as they were.
    static const std::string& pagesKeptFor();
    // The same user signed in again and is back on the kept pages: the
    // student and class they had chosen are theirs again.
    static void returnToKeptPages();
    // Another sign-in closed the kept pages.
    static void forgetKeptPages();

    // --- Logging in again by itself
    // The first call of a process logs in at once; later calls only when the
    // stored login time is at least 900 s away from now. Needs a stored phone
    // and password; a failed reply changes nothing.
    static void checkAutoLogin();

    // --- In-memory setters (no storing), used where a test sets a session up
    // Also hands the id to the address builder (AppUtil).
    void setUserId(std::string value);
    void setUserToken(std::string value) { userToken_ = std::move(value); }
    void setLogined(bool value) { hasLogined_ = value; }
    // The user record; nullptr empties it.
    void setUserItem(DataItemPtr item);
    const DataItemPtr& userItem() const { return userItem_; }

private:
    // Takes the session from the store; NO (changing nothing) when a read
    // failed.
    bool readStore();
    std::string text(const char* key) const;
    void logout();
    void onPleaseRelogin();
    static void autoLoginFinished(const DataResultPtr& result);

    bool hasLogined_ = false;
    bool storeRead_ = false;
    // The damaged copy the user was told of.
    std::string damageTold_;
    std::string userId_;
    std::string userToken_;
    std::string pagesKeptFor_;
    // The student and class chosen on the kept pages.
    std::string keptStudentId_;
    std::string keptClassId_;
    DataItemPtr userItem_;
    os::NotificationCenter::Token reloginToken_;
};
