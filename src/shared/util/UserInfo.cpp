#include "UserInfo.h"

#include "kit/app/AppUtil.h"
#include "kit/constant/AppGlobals.h"
#include "kit/data/model/DataItem.h"
#include "platform/os/Environment.h"

UserInfo::UserInfo()
    : userItem_(DataItem::create())
{
}

std::shared_ptr<UserInfo> UserInfo::sharedUserInfo()
{
    return os::Environment::current().singleton<UserInfo>();
}

std::string UserInfo::userId()
{
    return sharedUserInfo()->userId_;
}

std::string UserInfo::userToken()
{
    return sharedUserInfo()->userToken_;
}

std::string UserInfo::schoolId()
{
    return sharedUserInfo()->userItem_->getString("schoolId");
}

std::string UserInfo::classId()
{
    return sharedUserInfo()->userItem_->getString("classId");
}

std::string UserInfo::studentId()
{
    return sharedUserInfo()->userItem_->getString("studentId");
}

std::string UserInfo::relativeFlag()
{
    return sharedUserInfo()->userItem_->getString("relativeFlag");
}

bool UserInfo::hasLogined()
{
    return sharedUserInfo()->logined_;
}

bool UserInfo::isProviderApp()
{
    return APP_PRODUCT_NAME() == "quillmere";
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
