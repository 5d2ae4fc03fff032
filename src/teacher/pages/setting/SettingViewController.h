#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class ListView;

// "设置" of the school mode: do-not-disturb, password change, the cache with
// its size and its clearing, the version, "关于我们" and, when logged in,
// the logout button.
class SettingViewController : public BaseViewController, public ListViewDelegate {
public:
    std::string className() const override { return "SettingViewController"; }

    // Bytes of the caches this page clears (AppCaches).
    static std::int64_t cacheSize();

    void setupListViewData();
    void setupBottomView();
    void logout();
    // Dismisses the presentation holding `page` without animation, then ends
    // the session (at once when nothing presents it).
    static void dismissThenLogout(const std::shared_ptr<ui::ViewController>& page);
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
