#pragma once

#include "shared/view/BaseViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace os {
class Timer;
}

// The window's first page. It shows nothing itself: it presents over itself
// either the start-up login page or the tab bar that fits the user, and
// decides again on every login change while nothing is presented over it.
class AppOpenViewController : public BaseViewController {
public:
    // Seconds between tries to read a session store another program holds.
    static constexpr double kStoreRetrySeconds = 2.0;
    // Shown while the session store cannot be read.
    static constexpr const char* kStoreWaitTip = "正在读取本机数据，请稍候…";
    // A full disk is said again after this long at the soonest.
    static constexpr double kFullNoticeSeconds = 300.0;

    // Presents the school-mode tab bar, the course-provider tab bar or the
    // start-up login page, by the stored login state. While the session
    // store cannot be read (another program holds it) it presents nothing,
    // says so, and tries again until it can: a session that is stored but
    // not yet read is not a signed-out one. A data folder that takes no file
    // (read-only, missing, full) is said at once, and the login page follows.
    void onInitLoginCheck();
    void onUserStatusChanged() override;

    void startHomeViewControllerWithSchool();
    void startHomeViewControllerWithoutSchool();
    void startUserLoginViewController();

    // The page waits for the session store.
    bool isWaitingForSessionStore() const { return storeRetry_ != nullptr; }
    // What was said about a data folder that takes nothing ("" when it is sound).
    const std::string& dataFolderProblem() const { return dataFolderProblem_; }

protected:
    void init() override;

private:
    void waitForSessionStore();
    void presentLoginOverKeptPages();
    void checkDataFolderLater();
    void onStoreFull();

    std::shared_ptr<os::Timer> storeRetry_;
    std::string dataFolderProblem_;
    bool folderChecked_ = false;
    std::optional<double> fullToldAt_;
};
