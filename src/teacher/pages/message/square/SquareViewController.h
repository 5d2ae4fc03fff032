#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/UIPullDownListViewDelegate.h"
#include "platform/ui/Application.h"
#include "shared/view/BaseViewController.h"

#include <memory>

class ListView;

// The square: everybody's short posts near the user's last known place,
// ten a page, newest first. The add button opens the publishing form; a row
// opens the post. A new post refreshes the list at once; praise, comments, a
// changed profile or a trip to the background mark it stale, and it loads
// page 1 again the next time it shows.
class SquareViewController : public BaseViewController, public ListViewDelegate, public UIPullDownListViewDelegate {
public:
    static constexpr const char* kUserProfileViewControllerNotify = "UserProfileViewControllerNotify";
    static constexpr const char* kDidEnterBackgroundNotify = ui::Application::kDidEnterBackgroundNotification;

    ~SquareViewController() override;
    std::string className() const override { return "SquareViewController"; }

    void markListViewAsNeedRefreshData();
    void needRefreshData();
    void onAddSquareButtonClick();
    void headerRereshing();

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData&, const DataResultPtr&, bool) override { return false; }
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void finishPullDownList(UIPullDownListView& list) override;

    const std::shared_ptr<ListView>& squareListView() const { return squareListView_; }
    bool needRefreshListViewData() const { return needRefreshListViewData_; }

    void viewWillAppear(bool animated) override;

protected:
    void init() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<ListView> squareListView_;
    bool needRefreshListViewData_ = false;
};
