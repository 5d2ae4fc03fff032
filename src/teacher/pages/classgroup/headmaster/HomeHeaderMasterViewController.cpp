#include "HomeHeaderMasterViewController.h"

#include "platform/os/WeakSelf.h"
#include "teacher/pages/classgroup/NewManage/studentNews/StudentNewsListHeadView.h"

#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/tips/Tips.h"
#include "shared/api/ApiClassGroup.h"

void HomeHeaderMasterViewController::viewDidLoad()
{
    ClassGroupHomePage::viewDidLoad();
    setMasterEnter(true);
    setupListView();
    loadLeaderTurnsData();
}

void HomeHeaderMasterViewController::setupListView()
{
    const double width = listView()->frame().size.width;
    carousel_ = StudentNewsListHeadView::initWithFrame({ 0, 0, width, kCarouselHeight });
    setTableHeader(carousel_);
    listView()->setTableHeaderView(carousel_);
}

void HomeHeaderMasterViewController::loadLeaderTurnsData()
{
    ApiClassGroup::getActivityListForLeader(os::bindWeak(
        this, [](HomeHeaderMasterViewController& self, const DataSilentLoaderPtr&, const DataResultPtr& result) {
            if (!result)
                return;
            if (result->hasError())
                Tips::showTipsAutoHidden(result->message());
            if (self.carousel_)
                self.carousel_->setDataItemArr(result->items());
        }));
}
