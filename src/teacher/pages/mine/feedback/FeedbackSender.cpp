#include "FeedbackSender.h"

#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"
#include "shared/api/ApiUser.h"
#include "shared/pages/media/AddMediaGridView.h"
#include "teacher/pages/classgroup/SendMessage/SendMessageViewController.h"

#include <string>

void FeedbackSender::onRightBar(SendMessageViewController& page, const char* successNotify,
    const std::function<void(bool)>& setSending, bool urlsMatchMedia)
{
    if (page.isSending() || !page.mediaView() || page.mediaView()->isUploading())
        return;
    if (!page.urls().empty() && !urlsMatchMedia)
        page.setUrls("");
    if (page.urls().empty()) {
        page.mediaView()->requestUrls();
        return;
    }
    Tips::showTips("发送中...");
    setSending(true);
    const std::string notify = successNotify;
    auto sending = setSending;
    ApiUser::addFeedback(page.textView()->text(), std::nullopt, page.type(), page.urls(),
        os::bindWeak(&page,
            [notify, sending](
                SendMessageViewController& self, const DataSilentLoaderPtr&, const DataResultPtr& result) {
                sending(false);
                if (!result)
                    return;
                Tips::showTipsAutoHidden(result->message());
                if (result->hasError())
                    return;
                os::Environment::current().notificationCenter().post(notify);
                self.closeViewController();
            }));
}
