#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BCTabSubViewController.h"

#include <memory>
#include <string>

class ListView;

// The course provider's own courses, the "课程" tab of the provider's tab
// bar. A row opens the course's control panel; the add button opens the
// course wizard. The pages that change a course only mark the list stale: it
// is fetched again the next time it is shown.
class CourseListViewController : public BCTabSubViewController, public ListViewDelegate {
public:
    std::string className() const override { return "CourseListViewController"; }

    void markListViewAsNeedRefresh();
    void onCreateCourse();

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    bool needRefreshListViewData() const { return needRefreshListViewData_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }

protected:
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<ListView> listView_;
    bool needRefreshListViewData_ = false;
};
