#include "MinePostsDetailViewController.h"

#include "FeedbackListCell.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"
#include "shared/api/ApiUser.h"

std::shared_ptr<MinePostsDetailViewController> MinePostsDetailViewController::openMinePostsDetailView(
    const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& record)
{
    auto page = create<MinePostsDetailViewController>();
    page->setDetail(record);
    if (record) {
        page->feedbackId_ = record->getString("feedBackId");
        if (page->feedbackId_.empty())
            page->feedbackId_ = record->getString("id");
    }
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

void MinePostsDetailViewController::viewDidLoad()
{
    CircleMessageDetailViewController::viewDidLoad();
    setTitle("帖子详情");
    if (auto section = listView()->dataOfSection(0))
        section->setDataCellClass(DataTableCell::cls<FeedbackListCell>());
    // A reply record names its post by "feedBackId": the deletion of that post closes the page.
    auto weak = os::weakSelf(this);
    observe(CircleMessageCell::kDeleteNotify, [weak](const os::Notification& note) {
        auto self = weak.lock();
        const auto* deleted = std::any_cast<DataItemPtr>(&note.object);
        if (!self || !deleted || !*deleted)
            return;
        const std::string id = (*deleted)->getString("id");
        if (!id.empty() && id == self->feedbackId_ && id != self->msgId())
            self->closeViewController(true);
    });
}

void MinePostsDetailViewController::loadData()
{
    ApiUser::getFeedbackInfo(feedbackId_,
        os::bindWeak(
            this, [](MinePostsDetailViewController& self, const DataSilentLoaderPtr&, const DataResultPtr& result) {
                if (!result || result->hasError()) {
                    Tips::showTipsAutoHidden(result ? result->message() : std::string());
                    return;
                }
                if (result->detailinfo())
                    self.show(result->detailinfo());
            }));
}
