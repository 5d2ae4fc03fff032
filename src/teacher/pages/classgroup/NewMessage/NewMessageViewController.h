#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>

class ListView;

// The new praise and comments on the user's class circle posts ("消息"); a
// row opens its post. Rows of a post deleted elsewhere leave at once.
class NewMessageViewController : public BaseViewController, public ListViewDelegate {
public:
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    virtual void onDelete(const os::Notification& notification);

    const std::shared_ptr<ListView>& listView() const { return listView_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ListView> listView_;
};
