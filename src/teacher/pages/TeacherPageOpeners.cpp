#include "TeacherPageOpeners.h"

#include "IndexModules.h"

#include "kit/data/model/DataItem.h"
#include "teacher/pages/classgroup/ActivityManage/studentActivity/StudentActivityDetailViewController.h"
#include "teacher/pages/classgroup/Message/ClassMsgViewController.h"
#include "teacher/pages/classgroup/NewManage/studentNews/StudentNewsDetailViewController.h"
#include "teacher/pages/classgroup/NewMessage/CircleMessageDetailViewController.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/EducationNewTaskViewController.h"
#include "teacher/pages/coursemanager/coursemembers/parents/ParentAddViewController.h"
#include "teacher/pages/coursemanager/coursemembers/students/StudentFormViewController.h"
#include "teacher/pages/index/morningcheck/detail/medicine/MedicineListViewController.h"
#include "teacher/pages/leave/LeaveViewController.h"
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/login/UserLoginViewController.h"
#include "teacher/pages/mine/aboutus/AboutUsViewController.h"
#include "teacher/pages/mine/feedback/FeedbackViewController.h"
#include "teacher/pages/mine/userprofile/UserProfileViewController.h"
#include "teacher/util/TeacherPages.h"

void TeacherPageOpeners::install()
{
    auto& links = TeacherPages::links();
    links.modulePage.fill(&IndexModules::modulePage);

    links.openHomeLogin.fill(
        [](const FromPage& from) { BaseViewController::showBaseViewController<HomeLoginViewController>(from); });
    links.openAboutUs.fill(
        [](const FromPage& from) { BaseViewController::showBaseViewController<AboutUsViewController>(from); });
    links.openUserProfile.fill([](const FromPage& from) {
        if (!UserLoginViewController::checkLogin(from))
            return;
        BaseViewController::showBaseViewController<UserProfileViewController>(from);
    });

    links.openLeave.fill(
        [](const FromPage& from) { BaseViewController::showBaseViewControllerWithNavBar<LeaveViewController>(from); });
    links.openMedicineList.fill([](const FromPage& from, const DataItemPtr& record, bool readonly) {
        MedicineListViewController::showDMedicineListViewController(from, record, readonly);
    });
    links.openStudentActivityDetail.fill([](const FromPage& from, const std::string& id) {
        StudentActivityDetailViewController::openStudentActivityDetailViewControllerWithId(from, id);
    });
    links.openStudentNewsDetail.fill([](const FromPage& from, const std::string& id) {
        StudentNewsDetailViewController::openStudentNewsDetailViewControllerWithId(from, id);
    });
    links.openClassMsg.fill([](const FromPage& from, const DataItemPtr& record) {
        ClassMsgViewController::openClassMsgViewController(from, record);
    });
    links.openCircleMessageDetail.fill([](const FromPage& from, const DataItemPtr& record) {
        CircleMessageDetailViewController::openCircleMessageDetailView(from, record);
    });
    links.modifyStudent.fill([](const FromPage& from, const std::string& courseId, const std::string& courseTitle,
                                 const std::string& childId, const std::string& childName) {
        StudentFormViewController::modifyWidthCourseId(from, courseId, courseTitle, childId, childName);
    });
    links.addParent.fill([](const FromPage& from, const std::string& courseId, const std::string& courseTitle,
                             const std::string& childId, const std::string& childName) {
        ParentAddViewController::openWidthCourseId(from, courseId, courseTitle, childId, childName);
    });

    // The edition's pages that shared pages open.
    FeedbackViewController::installOpener();
    EducationNewTaskViewController::installAsShareTarget();
}
