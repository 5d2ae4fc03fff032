#include "FeedbackListCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"
#include "shared/api/ApiUser.h"

void FeedbackListCell::bindCellData()
{
    CircleMessageCell::bindCellData();
    praiseType_ = kFeedbackRelatedType;
    commentType_ = kFeedbackRelatedType;
}

void FeedbackListCell::onClickFaceIconTap()
{
}

void FeedbackListCell::deleteMessage(ui::Control&)
{
    DataItemPtr post = detail();
    if (!post)
        return;
    auto weak = os::weakSelf(this);
    std::weak_ptr<ListView> list = listView();
    Tips::showConfirm("确认删除吗？", [weak, list, post] {
        Tips::showTips("处理中...");
        ApiUser::deleteFeedback(
            post->getString("id"), [weak, list, post](const DataSilentLoaderPtr&, const DataResultPtr& result) {
                if (!result || result->hasError()) {
                    Tips::showTipsAutoHidden(result ? result->message() : std::string());
                    return;
                }
                Tips::hiddenAllTips();
                auto self = weak.lock();
                if (self && self->detail() == post) {
                    self->CircleMessageCell::deleteMessage();
                    return;
                }
                // The row was reused meanwhile: the deleted post still leaves its list.
                if (auto shown = list.lock()) {
                    if (auto section = shown->dataOfSection(0))
                        section->listData()->items()->removeObject(post);
                    shown->reloadData();
                }
                os::Environment::current().notificationCenter().post(CircleMessageCell::kDeleteNotify, nullptr, post);
            });
    });
}
