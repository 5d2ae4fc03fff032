// The application's share record.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "InsuranceRecords.h"

#include "kit/data/model/DataItem.h"
#include "platform/services/PhoneNumber.h"

#include "shared/api/ApiPaths.h"
#include <string>

namespace {

using Access = OperationTable::Access;

constexpr const char* kDownloadUrl = "https://www.quillmere.example/download";

DataResultPtr sendAppToFriend(ApiCall& call)
{
    return ApiReply::detail(DataItem::fromDictionary({
        { "shareSubject", "推荐你使用Orvalis" },
        { "shareContent", "晨检、班级群、家校沟通，一个应用全搞定。" },
        { "shareUrl", kDownloadUrl },
        { "shareIconUrl", call.school.schoolLogoUrl() },
    }));
}

// An invitation: who is invited ("type" 1 parent, 2 teacher, 3 insurance
// gift, 4 friend), their phone and name, and the object invited to; the reply
// is the share record the client sends by WeChat or SMS.
DataResultPtr inviteUser(ApiCall& call)
{
    for (const char* key : { "type", "phone" })
        if (call.param(key).empty())
            return ApiReply::failure(std::string("缺少参数：") + key);
    const int type = call.intParam("type", 0);
    if (type < 1 || type > 4)
        return ApiReply::failure("参数格式错误：type");
    // The invited number in its one form, as it is kept and sent to.
    const std::string phone = services::PhoneNumber::normalized(call.param("phone"));
    if (phone.size() != 11 || phone.find_first_not_of("0123456789") != std::string::npos)
        return ApiReply::failure("参数格式错误：phone");
    static const char* const kWhat[] = { "", "家长", "老师", "保险礼包", "好友" };
    const std::string name = call.param("nickName").empty() ? phone : call.param("nickName");
    const std::string inviter = call.user ? call.user->getString("nickName") : std::string();
    if (type == 3)
        InsuranceRecords::recordGift(call, phone, call.param("nickName"));
    const std::string url = std::string("https://www.quillmere.example/invite?type=") + std::to_string(type)
        + "&phone=" + phone + (call.param("id").empty() ? "" : "&id=" + call.param("id"));
    return ApiReply::detail(DataItem::fromDictionary({
        { "shareSubject", std::string("邀请你加入Orvalis") },
        { "shareContent",
            name + "您好，" + (inviter.empty() ? std::string("我") : inviter) + "邀请您作为" + kWhat[type] + "加入"
                + call.school.schoolName() + "，点击下载Orvalis：" + url },
        { "shareUrl", url },
        { "shareIconUrl", call.school.schoolLogoUrl() },
    }));
}

} // namespace

void addShareOperations(OperationTable& table)
{
    table.add(ApiPath::share::sendAppToFriend, Access::Open, sendAppToFriend);
    table.add(ApiPath::share::inviteUser, Access::Session, inviteUser);
}
