#include "ClassGroupTeacherHomePage.h"

#include "shared/pages/vacatemanage/TeacherManageViewController.h"
#include "teacher/pages/classgroup/ActivityManage/ActivityManageListViewController.h"
#include "teacher/pages/classgroup/AuthorizationManage/AuthorizationManageViewController.h"
#include "teacher/pages/classgroup/ChatWithParents/ChatMessgeListViewController.h"
#include "teacher/pages/classgroup/NewManage/NewManageListViewController.h"
#include "teacher/pages/classgroup/NoticeManage/NoticeManageListViewController.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/HomeEducationViewController.h"

#include <string>

void ClassGroupTeacherHomePage::initItems()
{
    ClassGroupHomePage::initItems();
    addItem("对话家长", "ClassGroup/classring_home_contact_icon.png", 1, std::string("classMsgURCount"));
    addItem("请假处理", "ClassGroup/classring_home_leave_icon.png", 2, std::string("leaveURCount"));
    addItem("活动管理", "ClassGroup/classring_home_activity_icon.png", 3, std::string("activityURCount"));
    addItem("新闻管理", "ClassGroup/classring_home_news_icon.png", 4, std::string("newsURCount"));
    addItem("通知管理", "ClassGroup/classring_home_notice_icon.png", 5, std::string("noticeURCount"));
    addItem("家园共育", "ClassGroup/classring_home_combine_icon.png", 6, std::nullopt);
    addItem("授权管理", "ClassGroup/classring_home_authorize_icon.png", 7, std::nullopt);
}

void ClassGroupTeacherHomePage::onTouch(int tag)
{
    switch (tag) {
    case 1:
        ChatMessgeListViewController::openManageListViewController(sharedController());
        break;
    case 2:
        BaseViewController::showBaseViewControllerWithNavBar<TeacherManageViewController>(sharedController());
        break;
    case 3:
        ActivityManageListViewController::openManageListViewController(sharedController());
        break;
    case 4:
        NewManageListViewController::openManageListViewController(sharedController());
        break;
    case 5:
        NoticeManageListViewController::openManageListViewController(sharedController());
        break;
    case 6:
        BaseViewController::showBaseViewControllerWithNavBar<HomeEducationViewController>(sharedController());
        break;
    case 7:
        BaseViewController::showBaseViewControllerWithNavBar<AuthorizationManageViewController>(sharedController());
        break;
    default:
        break;
    }
}
