// Sign-in and sign-out and the user's profile.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "SessionStore.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "platform/services/PhoneNumber.h"
#include "shared/api/ApiPaths.h"

namespace {

using Access = OperationTable::Access;

DataResultPtr login(ApiCall& call)
{
    // The account is found by its number's one form, whichever way it was typed.
    const std::string phone = services::PhoneNumber::normalized(call.param("phone"));
    std::string password = call.param("password");
    if (NSStringMisc::trim(call.param("phone")).empty())
        return ApiReply::failure("手机号不能为空");
    if (password.empty())
        return ApiReply::failure("密码不能为空");
    auto user = call.school.userByPhone(phone);
    if (!user || user->getString("password") != password)
        return ApiReply::failure("手机号或密码错误");
    auto record = call.school.publicRecord(*user);
    record->setString(call.sessions.open(user->getString("userId")), "userToken");
    return ApiReply::detail(record, "登录成功");
}

// Always succeeds: a client that signs out with a stale pair must not be sent
// back into the relogin road.
DataResultPtr logout(ApiCall& call)
{
    if (call.user)
        call.sessions.close(call.param("userToken"));
    return ApiReply::success("已退出登录");
}

DataResultPtr getUserInfo(ApiCall& call)
{
    return ApiReply::detail(call.school.publicRecord(*call.user));
}

} // namespace

void addUserOperations(OperationTable& table)
{
    table.add(ApiPath::user::login, Access::Open, login);
    table.add(ApiPath::user::logout, Access::Open, logout);
    table.add(ApiPath::user::getUserInfo, Access::Session, getUserInfo);
}
