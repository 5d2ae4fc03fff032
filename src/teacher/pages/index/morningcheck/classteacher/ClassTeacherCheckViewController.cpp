#include "ClassTeacherCheckViewController.h"

#include "TeacherCheckDetailViewController.h"

#include "teacher/pages/index/morningcheck/MorningCheckStatus.h"

#include "kit/data/model/DataItem.h"
#include "platform/ui/NavigationItem.h"
#include "shared/view/TwoTitleView.h"

std::string ClassTeacherCheckViewController::createTime()
{
    return MorningCheckStatus::today() + " " + MorningCheckStatus::weekDay();
}

void ClassTeacherCheckViewController::viewDidLoad()
{
    MultiLayerSelector::viewDidLoad();
    twoTitle_ = TwoTitleView::createTwoTitle("晨检概况", nullptr);
    twoTitle_->setSubTitle(createTime());
    navigationItem().setTitleView(twoTitle_);
    setMaxLevel(kLevelClass);
}

void ClassTeacherCheckViewController::selectItem(const DataItemPtr& item)
{
    if (!item)
        return;
    TeacherCheckDetailViewController::openTeacherCheckDetailViewController(
        sharedController(), item->getString("id"), item->getString("name"), item->getString("schoolId"));
}
