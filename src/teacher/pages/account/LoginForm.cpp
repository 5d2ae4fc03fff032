#include "LoginForm.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "shared/util/UserInfo.h"

namespace LoginForm {

std::optional<std::string> inputError(const std::string& phone, const std::string& password)
{
    if (phone.empty())
        return kEmptyPhoneTip;
    if (password.empty())
        return kEmptyPasswordTip;
    return std::nullopt;
}

std::optional<std::string> replyError(const DataResult& reply)
{
    if (reply.hasError())
        return reply.message();
    const auto& user = reply.detailinfo();
    if (!user || user->getString("userId").empty() || user->getString("userToken").empty())
        return std::string(kMalformedReplyTip);
    return std::nullopt;
}

void recordLogin(const std::string& phone, const std::string& password, const DataItemPtr& user)
{
    UserInfo::userName(phone);
    UserInfo::userPass(password);
    UserInfo::userId(user->getString("userId"));
    UserInfo::userToken(user->getString("userToken"));
    UserInfo::setUserLogined(true);
    UserInfo::setUserInfo(user);
}

} // namespace LoginForm
