#include "EatBillViewController.h"

#include "BillViewController.h"

#include "teacher/pages/index/morningcheck/MorningCheckStatus.h"

#include "kit/data/model/DataItem.h"
#include "platform/ui/NavigationItem.h"
#include "shared/view/TwoTitleView.h"

std::string EatBillViewController::createTime()
{
    return MorningCheckStatus::today() + " " + MorningCheckStatus::weekDay();
}

void EatBillViewController::viewDidLoad()
{
    MultiLayerSelector::viewDidLoad();
    twoTitle_ = TwoTitleView::createTwoTitle("餐检", nullptr);
    twoTitle_->setSubTitle(createTime());
    navigationItem().setTitleView(twoTitle_);
    setMaxLevel(kLevelClass);
}

void EatBillViewController::selectItem(const DataItemPtr& item)
{
    if (item)
        BillViewController::openBillViewController(sharedController(), item->getString("id"));
}
