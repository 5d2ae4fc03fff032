#include "MessageSender.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"
#include "shared/api/ApiSns.h"
#include "shared/view/BaseViewController.h"

#include <any>
#include <optional>

namespace MessageSender {

DataSilentLoaderPtr send(
    const Recipients& to, const std::string& content, const std::string& imgUrls, ApiCallback callback)
{
    if (!to.userIds.empty())
        return ApiSns::sendMsgToUser(to.userIds, content, imgUrls, std::move(callback));
    const ApiText pictures = imgUrls.empty() ? ApiText() : ApiText(imgUrls);
    return ApiSns::sendMsg(
        to.groupId, std::nullopt, false, std::nullopt, content, pictures, 1, std::nullopt, std::move(callback));
}

void sendFromPage(BaseViewController& page, const char* notify, const Recipients& to, const std::string& content,
    const std::string& imgUrls)
{
    Tips::showTips("发送中...");
    send(to, content, imgUrls,
        os::bindWeak(
            &page, [notify, groupId = to.groupId](BaseViewController& self, const auto&, const DataResultPtr& reply) {
                if (!reply) {
                    Tips::hiddenTips();
                    return;
                }
                Tips::showTipsAutoHidden(reply->message());
                if (reply->hasError())
                    return;
                auto info = DataItem::create();
                info->setString(groupId, "groupId");
                os::Environment::current().notificationCenter().post(notify, &self, std::any(), info);
                self.closeViewController();
            }));
}

} // namespace MessageSender
