#pragma once

#include "UserTypePickViewControllerDelegate.h"

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ListView;

// A single choice of the user types the service offers; "完成" hands the
// ticked one to the delegate and closes.
class UserTypePickViewController : public BaseViewController, public ListViewDelegate {
public:
    static std::shared_ptr<UserTypePickViewController> openWidthDelegate(
        const std::shared_ptr<ui::ViewController>& from, std::weak_ptr<UserTypePickViewControllerDelegate> delegate,
        const std::string& pickedId);
    std::string className() const override { return "UserTypePickViewController"; }

    void submitData();
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::string& pickedId() const { return pickedId_; }
    bool isDoneEnabled() const;

protected:
    void viewDidLoad() override;

private:
    void updateDoneButton();
    DataItemPtr tickedRow() const;

    std::shared_ptr<ListView> listView_;
    std::weak_ptr<UserTypePickViewControllerDelegate> delegate_;
    std::string pickedId_;
};
