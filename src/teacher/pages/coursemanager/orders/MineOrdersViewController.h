#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ListView;

// The orders of one course; a row opens the order's detail. A settled order
// marks the list stale: it is fetched again when the page is next shown.
class MineOrdersViewController : public BaseViewController, public ListViewDelegate {
public:
    static std::shared_ptr<MineOrdersViewController> showCourseOrder(
        const std::shared_ptr<ui::ViewController>& from, const std::string& courseId);
    std::string className() const override { return "MineOrdersViewController"; }

    void markListViewAsNeedRefresh();
    void initListViewData();

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::string& courseId() const { return courseId_; }
    void setCourseId(std::string courseId) { courseId_ = std::move(courseId); }
    bool needRefreshListView() const { return needRefreshListView_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }

protected:
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::string courseId_;
    std::shared_ptr<ListView> listView_;
    bool needRefreshListView_ = false;
};
