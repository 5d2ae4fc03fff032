#include "MineViewController.h"

#include "platform/os/WeakSelf.h"
#include "teacher/pages/mine/feedback/FeedbackViewController.h"

#include "teacher/pages/minecommon/MineTopUserInfoView.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/pages/share/AppShareViewController.h"
#include "shared/util/SysUtil.h"
#include "teacher/pages/mine/settings/SettingsViewController.h"

void MineViewController::init()
{
    MinePageBase::init();
    auto weak = std::weak_ptr<MineViewController>(os::sharedSelf(this));
    responseNotify({ "UserProfileViewControllerNotify" }, [weak](const os::Notification&) {
        if (auto self = weak.lock())
            self->markDataAsNeedRefresh();
    });
}

std::shared_ptr<MineTopUserInfoView> MineViewController::makeTopView()
{
    return MineTopUserInfoView::create();
}

void MineViewController::setupListViewData()
{
    setRows({
        menuItem(0, "mine/mine_retroaction_icon", "意见反馈"),
        menuItem(1, "mine/mine_share_icon", "给好友分享Orvalis"),
        menuItem(2, "mine/mine_like_icon", "喜欢我们？打分鼓励下吧"),
        gapItem(),
        menuItem(3, "mine/mine_option_icon", "设置"),
        gapItem(),
    });
}

void MineViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (!row || DataItemFormData::isSection(*row))
        return;
    switch (row->getInt("cellType")) {
    case 0:
        BaseViewController::showBaseViewController<FeedbackViewController>(sharedController());
        break;
    case 1:
        BaseViewController::showBaseViewController<AppShareViewController>(sharedController());
        break;
    case 2:
        SysUtil::giveMark();
        break;
    default:
        BaseViewController::showBaseViewController<SettingsViewController>(sharedController());
        break;
    }
}
