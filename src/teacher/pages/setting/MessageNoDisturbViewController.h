#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ListView;

// "消息免打扰": the user's do-not-disturb periods, each switched on or off in
// its row, swiped away to delete, tapped to edit; the add icon adds one.
// Every list that arrives becomes the free-time windows of `Setting`.
class MessageNoDisturbViewController : public BaseViewController, public ListViewDelegate {
public:
    std::string className() const override { return "MessageNoDisturbViewController"; }

    void addNoDisturbTime();
    // Deletes the period of the swiped row from the server.
    void delNoDisturbTime();

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    std::optional<bool> removeCell(ListView& listView, DataTableCell& cell) override;

    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::string& relateId() const { return relateId_; }
    bool needRefreshListViewData() const { return needRefreshListViewData_; }

protected:
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<ListView> listView_;
    std::string relateId_;
    bool needRefreshListViewData_ = false;
};
