#include "NewMineViewController.h"

#include "platform/os/WeakSelf.h"
#include "shared/pages/point/MinePointViewController.h"
#include "teacher/pages/mine/feedback/FeedbackViewController.h"

#include "teacher/pages/index/persondata/PersonalDataViewController.h"
#include "teacher/pages/newMine/contacts/AddressBookViewController.h"
#include "teacher/pages/newMine/courseware/CoursewareDownorUploadViewController.h"

#include "teacher/pages/minecommon/MineTopUserInfoView.h"

#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/pages/share/AppShareViewController.h"
#include "shared/pages/web/WebpageViewController.h"
#include "shared/util/SysUtil.h"
#include "teacher/pages/home/IndexGridView.h"
#include "teacher/pages/setting/SettingViewController.h"

void NewMineViewController::init()
{
    MinePageBase::init();
    auto weak = std::weak_ptr<NewMineViewController>(os::sharedSelf(this));
    responseNotify({ "ReFreshPersonalDataView", "UserProfileViewControllerNotify" }, [weak](const os::Notification&) {
        if (auto self = weak.lock())
            self->markDataAsNeedRefresh();
    });
}

std::shared_ptr<MineTopUserInfoView> NewMineViewController::makeTopView()
{
    auto header = NewMineTopUserInfoView::create();
    auto weak = std::weak_ptr<NewMineViewController>(os::sharedSelf(this));
    UIViewMisc::setTapGesture(*header, {}, [weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock())
            self->openUserInfo();
    });
    return header;
}

void NewMineViewController::openUserInfo()
{
    BaseViewController::showBaseViewControllerWithNavBar<PersonalDataViewController>(sharedController());
}

void NewMineViewController::setupListViewData()
{
    setRows({
        menuItem(0, "mine/mine_icon_addressbook", "通讯录"),
        menuItem(1, "mine/mine_icon_collection", "收藏"),
        menuItem(2, "mine/mine_courseware_icon", "我的课件"),
        menuItem(3, "mine/mine_icon_notes", "意见反馈"),
        menuItem(4, "mine/mine_icon_informattion", "给好友分享Orvalis"),
        gapItem(),
        menuItem(5, "mine/mine_icon_expression", "喜欢我们？打分鼓励下吧"),
        menuItem(6, "mine/mine_icon_integral", "我的积分"),
        gapItem(),
        menuItem(7, "mine/mine_icon_setting", "设置"),
        gapItem(),
    });
}

void NewMineViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (!row || DataItemFormData::isSection(*row))
        return;
    switch (row->getInt("cellType")) {
    case 0:
        AddressBookViewController::openAddressBookViewController(sharedController());
        break;
    case 1:
        WebpageViewController::openUrl(sharedController(), IndexGridView::constructingUrl(), "收藏");
        break;
    case 2:
        showBaseViewControllerWithNavBar<CoursewareDownorUploadViewController>(sharedController());
        break;
    case 3:
        BaseViewController::showBaseViewController<FeedbackViewController>(sharedController());
        break;
    case 4:
        BaseViewController::showBaseViewController<AppShareViewController>(sharedController());
        break;
    case 5:
        SysUtil::giveMark();
        break;
    case 6:
        MinePointViewController::openMinePointViewController(sharedController());
        break;
    case 7:
        BaseViewController::showBaseViewControllerWithNavBar<SettingViewController>(sharedController());
        break;
    default:
        break;
    }
}
