#pragma once

#include "kit/data/model/DataValue.h"

#include <memory>
#include <string>

// The signed-in user's session: user id, token, login state and the user
// record the server returned at sign-in. One per environment. The class
// operations read the shared session at the moment they are called and never
// give nil: a value that is not there reads as "".
class UserInfo {
public:
    UserInfo();

    static std::shared_ptr<UserInfo> sharedUserInfo();

    static std::string userId();
    static std::string userToken();
    // The texts under these keys of the user record.
    static std::string schoolId();
    static std::string classId();
    static std::string studentId();
    static std::string relativeFlag();
    static bool hasLogined();
    // YES in the teacher and institution edition ("quillmere").
    static bool isProviderApp();

    // Also hands the id to the address builder (AppUtil).
    void setUserId(std::string value);
    void setUserToken(std::string value) { userToken_ = std::move(value); }
    void setLogined(bool value) { logined_ = value; }
    // The user record; nullptr empties it.
    void setUserItem(DataItemPtr item);
    const DataItemPtr& userItem() const { return userItem_; }

private:
    std::string userId_;
    std::string userToken_;
    bool logined_ = false;
    DataItemPtr userItem_;
};
