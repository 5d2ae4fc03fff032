#include "MineFeedbackViewController.h"

#include "FeedbackListCell.h"

#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "shared/api/ApiUser.h"
#include "teacher/pages/classgroup/CircleMessageCell.h"

void MineFeedbackViewController::init()
{
    FeedbackViewController::init();
    responseNotify({ CircleMessageCell::kDeleteNotify },
        os::bindWeak(this, [](MineFeedbackViewController& self, const os::Notification&) { self.onRefreshView(); }));
}

void MineFeedbackViewController::viewDidLoad()
{
    FeedbackViewController::viewDidLoad();
    setTitle("我的反馈");
    hoverBtn()->setHidden(true);
    listView()->setTableHeaderView(nullptr);
    navigationItem().setRightBarButtonItem(nullptr);
    if (auto section = listView()->dataOfSection(0)) {
        section->listData()->items()->clear();
        section->setDataCellClass(DataTableCell::cls<FeedbackListCell>());
    }
}

void MineFeedbackViewController::viewWillAppear(bool animated)
{
    FeedbackViewController::viewWillAppear(animated);
    onRefreshView();
}

void MineFeedbackViewController::onRefreshView()
{
    if (!listView())
        return;
    // A load on its way is not started again.
    if (auto section = listView()->dataOfSection(0))
        section->refreshData();
}

std::shared_ptr<DataCenter> MineFeedbackViewController::dataCenterForSection(SectionData& section)
{
    return ApiUser::getMyFeedbackList(
        std::int32_t(section.pageAt()), std::int32_t(section.pageSize()), section.dataCenterDelegate());
}

bool MineFeedbackViewController::dataLoadedForSection(SectionData&, const DataResultPtr&, bool)
{
    return false;
}

void MineFeedbackViewController::selectedIndexPath(ListView&, ui::IndexPath)
{
}
