#pragma once

#include "shared/view/BaseViewController.h"

// The window's first page. It shows nothing itself: it presents over itself
// either the start-up login page or the tab bar that fits the user, and
// decides again on every login change while nothing is presented over it.
class AppOpenViewController : public BaseViewController {
public:
    // Presents the school-mode tab bar, the course-provider tab bar or the
    // start-up login page, by the stored login state.
    void onInitLoginCheck();
    void onUserStatusChanged() override;

    void startHomeViewControllerWithSchool();
    void startHomeViewControllerWithoutSchool();
    void startUserLoginViewController();

protected:
    void init() override;
};
