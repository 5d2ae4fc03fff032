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

    links.openHomeLogin.fill([] { BaseViewController::showBaseViewController<HomeLoginViewController>(); });
    links.openAboutUs.fill([] { BaseViewController::showBaseViewController<AboutUsViewController>(); });
    links.openUserProfile.fill([] {
        if (!UserLoginViewController::checkLogin())
            return;
        BaseViewController::showBaseViewController<UserProfileViewController>();
    });

    links.openLeave.fill([] { BaseViewController::showBaseViewControllerWithNavBar<LeaveViewController>(); });
    links.openMedicineList.fill([](const DataItemPtr& record, bool readonly) {
        MedicineListViewController::showDMedicineListViewController(record, readonly);
    });
    links.openStudentActivityDetail.fill([](const std::string& id) {
        StudentActivityDetailViewController::openStudentActivityDetailViewControllerWithId(id);
    });
    links.openStudentNewsDetail.fill(
        [](const std::string& id) { StudentNewsDetailViewController::openStudentNewsDetailViewControllerWithId(id); });
    links.openClassMsg.fill(
        [](const DataItemPtr& record) { ClassMsgViewController::openClassMsgViewController(record); });
    links.openCircleMessageDetail.fill(
        [](const DataItemPtr& record) { CircleMessageDetailViewController::openCircleMessageDetailView(record); });
    links.modifyStudent.fill([](const std::string& courseId, const std::string& courseTitle, const std::string& childId,
                                 const std::string& childName) {
        StudentFormViewController::modifyWidthCourseId(courseId, courseTitle, childId, childName);
    });
    links.addParent.fill([](const std::string& courseId, const std::string& courseTitle, const std::string& childId,
                             const std::string& childName) {
        ParentAddViewController::openWidthCourseId(courseId, courseTitle, childId, childName);
    });

    // The edition's pages that shared pages open.
    FeedbackViewController::installOpener();
    EducationNewTaskViewController::installAsShareTarget();
}
