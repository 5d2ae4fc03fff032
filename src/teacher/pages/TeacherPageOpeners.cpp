#include "TeacherPageOpeners.h"

#include "kit/data/model/DataItem.h"
#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/pages/courseware/CoursewareViewController.h"
#include "shared/pages/feeds/DynamicDetailViewController.h"
#include "shared/pages/point/MinePointViewController.h"
#include "shared/pages/square/PersonalHomeViewController.h"
#include "shared/pages/square/SquareDetailViewController.h"
#include "shared/util/Navigator.h"
#include "teacher/pages/classgroup/ActivityManage/studentActivity/StudentActivityDetailViewController.h"
#include "teacher/pages/classgroup/HomePage/ClassGroupTeacherHomePage.h"
#include "teacher/pages/classgroup/Message/ClassMsgViewController.h"
#include "teacher/pages/classgroup/NewManage/studentNews/StudentNewsDetailViewController.h"
#include "teacher/pages/classgroup/NewMessage/CircleMessageDetailViewController.h"
#include "teacher/pages/classgroup/headmaster/HeadMasterCircleViewController.h"
#include "teacher/pages/coursemanager/coursemembers/parents/ParentAddViewController.h"
#include "teacher/pages/coursemanager/coursemembers/students/StudentFormViewController.h"
#include "teacher/pages/index/ClassManagementViewController.h"
#include "teacher/pages/index/bill/EatBillViewController.h"
#include "teacher/pages/index/morningcheck/MorningCheckViewController.h"
#include "teacher/pages/index/morningcheck/classteacher/ClassTeacherCheckViewController.h"
#include "teacher/pages/index/morningcheck/detail/medicine/MedicineListViewController.h"
#include "teacher/pages/index/morningcheck/healthCare/HeadmasterMorningCheck.h"
#include "teacher/pages/index/morningcheck/register/ChooseTypeViewController.h"
#include "teacher/pages/index/schoolrecipe/RecipePickerViewController.h"
#include "teacher/pages/leave/LeaveSchoolViewController.h"
#include "teacher/pages/leave/LeaveViewController.h"
#include "teacher/pages/log/GrowthRecordTabViewController.h"
#include "teacher/pages/login/UserLoginViewController.h"
#include "teacher/pages/mine/aboutus/AboutUsViewController.h"
#include "teacher/pages/mine/userprofile/UserProfileViewController.h"
#include "teacher/pages/password/UserMyPassordViewController.h"
#include "teacher/pages/register/UserMyRegisterViewController.h"
#include "teacher/pages/register/UserRegisterViewController.h"
#include "teacher/pages/retrievepassword/RetrievePasswordViewController.h"
#include "teacher/pages/video/VideoPlayViewController.h"
#include "teacher/pages/weekplan/WeekPlanViewController.h"
#include "teacher/util/TeacherPages.h"

namespace {

// A page pushed with its navigation bar by its base opener.
template <class T> Navigator::Opener withNavBar()
{
    return [](const DataItemPtr&) { BaseViewController::showBaseViewControllerWithNavBar<T>(); };
}

// A scanner page, opened once the camera permission is checked.
template <class T> Navigator::Opener scanner()
{
    return [](const DataItemPtr&) { CheckViewController::showCheckViewControllerWithNavBar<T>(); };
}

void installAccountPages(Navigator& navigator)
{
    navigator.registerOpener(TeacherPages::kOpenMyRegister, withNavBar<UserMyRegisterViewController>());
    navigator.registerOpener(TeacherPages::kOpenMyPassword,
        [](const DataItemPtr& request) { UserMyPassordViewController::openWithPhone(request->getString("phone")); });
    navigator.registerOpener(TeacherPages::kOpenRegister,
        [](const DataItemPtr&) { BaseViewController::showBaseViewController<UserRegisterViewController>(); });
    navigator.registerOpener(TeacherPages::kOpenRetrievePassword,
        [](const DataItemPtr& request) { RetrievePasswordViewController::openWithPhone(request->getString("phone")); });
    navigator.registerOpener(TeacherPages::kOpenAboutUs,
        [](const DataItemPtr&) { BaseViewController::showBaseViewController<AboutUsViewController>(); });
    navigator.registerOpener(TeacherPages::kOpenUserProfile, [](const DataItemPtr&) {
        if (!UserLoginViewController::checkLogin())
            return;
        BaseViewController::showBaseViewController<UserProfileViewController>();
    });
}

void installSchoolPages(Navigator& navigator)
{
    navigator.registerOpener(TeacherPages::kOpenLeave, withNavBar<LeaveViewController>());
    navigator.registerOpener(TeacherPages::kOpenMedicineList, [](const DataItemPtr& request) {
        MedicineListViewController::showDMedicineListViewController(
            request->getDataItem("record"), request->getBool("readonly"));
    });
    navigator.registerOpener(TeacherPages::kOpenStudentActivityDetail, [](const DataItemPtr& request) {
        StudentActivityDetailViewController::openStudentActivityDetailViewControllerWithId(request->getString("id"));
    });
    navigator.registerOpener(TeacherPages::kOpenStudentNewsDetail, [](const DataItemPtr& request) {
        StudentNewsDetailViewController::openStudentNewsDetailViewControllerWithId(request->getString("id"));
    });
    navigator.registerOpener(TeacherPages::kOpenClassMsg, [](const DataItemPtr& request) {
        ClassMsgViewController::openClassMsgViewController(request->getDataItem("record"));
    });
    navigator.registerOpener(TeacherPages::kOpenCircleMessageDetail, [](const DataItemPtr& request) {
        CircleMessageDetailViewController::openCircleMessageDetailView(request->getDataItem("record"));
    });
    navigator.registerOpener(TeacherPages::kModifyStudent, [](const DataItemPtr& request) {
        StudentFormViewController::modifyWidthCourseId(request->getString("courseId"),
            request->getString("courseTitle"), request->getString("childId"), request->getString("childName"));
    });
    navigator.registerOpener(TeacherPages::kAddParent, [](const DataItemPtr& request) {
        ParentAddViewController::openWidthCourseId(request->getString("courseId"), request->getString("courseTitle"),
            request->getString("childId"), request->getString("childName"));
    });
}

void installSharedPages(Navigator& navigator)
{
    navigator.registerOpener(TeacherPages::kOpenClassGroupChat, [](const DataItemPtr& request) {
        MessageChatViewController::openClassGroupChat(request->getString("groupId"), request->getString("title"));
    });
    navigator.registerOpener(TeacherPages::kCommentOnDynamic, [](const DataItemPtr& request) {
        if (auto page = DynamicDetailViewController::openDynamicDetailViewControllerWithType(
                request->getInt("type"), request->getDataItem("record")))
            page->setOpenCommentInputBox(true);
    });
    navigator.registerOpener(TeacherPages::kOpenPersonalHome,
        [](const DataItemPtr& request) { PersonalHomeViewController::openPersonalHome(request->getString("userId")); });
    navigator.registerOpener(TeacherPages::kCommentOnSquarePost, [](const DataItemPtr& request) {
        if (auto page = SquareDetailViewController::openSquareDetail(request->getDataItem("record")))
            page->setOpenCommentInputBox(true);
    });
}

// The home grid's modules, each under the class name its table gives.
void installModulePages(Navigator& navigator)
{
    navigator.registerOpener("RecipePickerViewController", withNavBar<RecipePickerViewController>());
    navigator.registerOpener("ChooseTypeViewController", withNavBar<ChooseTypeViewController>());
    navigator.registerOpener("ClassTeacherCheckViewController", withNavBar<ClassTeacherCheckViewController>());
    navigator.registerOpener("MorningCheckViewController", scanner<MorningCheckViewController>());
    navigator.registerOpener("HeadmasterMorningCheck", withNavBar<HeadmasterMorningCheck>());
    navigator.registerOpener("ClassGroupTeacherHomePage", withNavBar<ClassGroupTeacherHomePage>());
    navigator.registerOpener("VideoPlayViewController", withNavBar<VideoPlayViewController>());
    navigator.registerOpener("CoursewareViewController", withNavBar<CoursewareViewController>());
    navigator.registerOpener(
        "MinePointViewController", [](const DataItemPtr&) { MinePointViewController::openMinePointViewController(); });
    navigator.registerOpener("ClassManagementViewController", withNavBar<ClassManagementViewController>());
    navigator.registerOpener("WeekPlanViewController", withNavBar<WeekPlanViewController>());
    navigator.registerOpener("GrowthRecordTabViewController", withNavBar<GrowthRecordTabViewController>());
    navigator.registerOpener("EatBillViewController", withNavBar<EatBillViewController>());
    navigator.registerOpener("LeaveSchoolViewController", scanner<LeaveSchoolViewController>());
    navigator.registerOpener("HeadMasterCircleViewController", withNavBar<HeadMasterCircleViewController>());
}

} // namespace

void TeacherPageOpeners::install()
{
    auto navigator = Navigator::sharedNavigator();
    installAccountPages(*navigator);
    installSchoolPages(*navigator);
    installSharedPages(*navigator);
    installModulePages(*navigator);
}
