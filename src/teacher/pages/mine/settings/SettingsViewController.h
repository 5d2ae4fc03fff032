#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"
#include "teacher/util/AppCaches.h"

#include <cstdint>
#include <memory>
#include <string>

class ListView;

// "设置" of the course-provider mode: the password change when logged in, the
// size of the caches and their clearing, the service telephone, "关于我们",
// the version and, when logged in, the logout button.
class SettingsViewController : public BaseViewController, public ListViewDelegate {
public:
    static constexpr const char* kClearedTip = AppCaches::kClearedTip;
    static constexpr const char* kClearFailedTip = AppCaches::kClearFailedTip;

    std::string className() const override { return "SettingsViewController"; }

    // Bytes of the caches this page clears (AppCaches).
    static std::int64_t cacheSize();

    void setupListViewData();
    void logout();
    void cleanDbCache();
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::View> bottomView_;
};
