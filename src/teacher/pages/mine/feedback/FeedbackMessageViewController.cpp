#include "FeedbackMessageViewController.h"

#include "MinePostsDetailViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "platform/os/NotificationCenter.h"
#include "shared/api/ApiUser.h"

std::shared_ptr<DataCenter> FeedbackMessageViewController::dataCenterForSection(SectionData& section)
{
    return ApiUser::getNewFeedbackPushList(section.dataCenterDelegate());
}

bool FeedbackMessageViewController::dataLoadedForSection(SectionData&, const DataResultPtr& result, bool)
{
    // Every new reply comes at once and the operation takes no page number:
    // a reply never promises a next page, which would list the same rows twice.
    if (result)
        result->setTotalCount(result->getItemsCount());
    return false;
}

void FeedbackMessageViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    if (auto record = listView.dataOfIndexPath(indexPath))
        MinePostsDetailViewController::openMinePostsDetailView(sharedController(), record);
}

void FeedbackMessageViewController::onDelete(const os::Notification& notification)
{
    const auto* deleted = std::any_cast<DataItemPtr>(&notification.object);
    if (!deleted || !*deleted || !listView())
        return;
    const std::string id = (*deleted)->getString("id");
    if (id.empty())
        return;
    auto section = listView()->dataOfSection(0);
    if (!section)
        return;
    section->listData()->items()->removeIf([&](const DataValue& value) {
        const auto* row = std::get_if<DataItemPtr>(&value.variant());
        return row && *row && (*row)->getString("feedBackId") == id;
    });
    listView()->reloadData();
}
