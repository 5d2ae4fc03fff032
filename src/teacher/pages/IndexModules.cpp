#include "IndexModules.h"

#include "shared/pages/courseware/CoursewareViewController.h"
#include "shared/pages/point/MinePointViewController.h"
#include "shared/pages/web/WebpageViewController.h"
#include "teacher/pages/classgroup/HomePage/ClassGroupTeacherHomePage.h"
#include "teacher/pages/classgroup/headmaster/HeadMasterCircleViewController.h"
#include "teacher/pages/index/ClassManagementViewController.h"
#include "teacher/pages/index/bill/EatBillViewController.h"
#include "teacher/pages/index/morningcheck/MorningCheckViewController.h"
#include "teacher/pages/index/morningcheck/classteacher/ClassTeacherCheckViewController.h"
#include "teacher/pages/index/morningcheck/healthCare/HeadmasterMorningCheck.h"
#include "teacher/pages/index/morningcheck/register/ChooseTypeViewController.h"
#include "teacher/pages/index/schoolrecipe/RecipePickerViewController.h"
#include "teacher/pages/leave/LeaveSchoolViewController.h"
#include "teacher/pages/log/GrowthRecordTabViewController.h"
#include "teacher/pages/video/VideoPlayViewController.h"
#include "teacher/pages/weekplan/WeekPlanViewController.h"

namespace {

template <class T> TeacherPages::ModulePage page()
{
    return { ui::Class<BaseViewController>::of<T>() };
}

} // namespace

TeacherPages::ModulePage IndexModules::modulePage(int moduleId, int roleId)
{
    switch (moduleId) {
    case 1:
        return page<RecipePickerViewController>();
    case 2:
        switch (roleId) {
        case 1:
        case 2:
        case 3:
            return page<ChooseTypeViewController>();
        case 5:
            return page<ClassTeacherCheckViewController>();
        case 7:
            return page<MorningCheckViewController>();
        default:
            return page<HeadmasterMorningCheck>();
        }
    case 3:
        return page<ClassGroupTeacherHomePage>();
    case 4:
        return page<VideoPlayViewController>();
    case 5:
        return page<CoursewareViewController>();
    case 6:
        return page<MinePointViewController>();
    case 7:
        return { ui::Class<BaseViewController>::of<WebpageViewController>(), true };
    case 8:
        return page<ClassManagementViewController>();
    case 10:
        return page<WeekPlanViewController>();
    case 13:
        return page<GrowthRecordTabViewController>();
    case 16:
        return page<EatBillViewController>();
    case 17:
        return page<LeaveSchoolViewController>();
    case 18:
        if (roleId == 4)
            return page<HeadMasterCircleViewController>();
        return page<ClassGroupTeacherHomePage>();
    default:
        return {};
    }
}
