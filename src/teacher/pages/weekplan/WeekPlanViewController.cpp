#include "WeekPlanViewController.h"

#include "kit/app/AppUtil.h"
#include "kit/category/NSString+Misc.h"
#include "kit/category/UIDevice+UUID.h"
#include "kit/constant/AppGlobals.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "shared/pages/web/WebpageViewController.h"
#include "shared/util/UserInfo.h"

std::string WeekPlanViewController::weeklyPlanUrl(const std::string& classId)
{
    using NSStringMisc::urlEncoding;
    // The values come from the session, the server and the device: each is
    // encoded so that none can add or change a key of the query.
    return AppSettings::current().weeklyPlanHost
        + "/1/plan/getWeeklyPlanFtl.do?SchoolId=" + urlEncoding(UserInfo::schoolId())
        + "&studentId=" + urlEncoding(UserInfo::studentId()) + "&classId=" + urlEncoding(classId)
        + "&productname=" + urlEncoding(APP_PRODUCT_NAME()) + "&partner=" + urlEncoding(AppUtil::getPartnerInfo())
        + "&uuid=" + urlEncoding(UUID::getUUID()) + "&version=" + std::to_string(AppUtil::getVersionCode());
}

void WeekPlanViewController::viewDidLoad()
{
    MultiLayerSelector::viewDidLoad();
    setTitle("周计划");
    setMaxLevel(2);
}

void WeekPlanViewController::selectItem(const DataItemPtr& item)
{
    if (!item)
        return;
    WebpageViewController::openUrl(sharedController(), weeklyPlanUrl(item->getString("id")), "学生课表");
}
