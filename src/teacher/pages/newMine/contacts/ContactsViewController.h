#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ListView;

// "联系人": the menu of ways to find friends; its one row opens the friends
// found in the phone's address book.
class ContactsViewController : public BaseViewController, public ListViewDelegate {
public:
    // The row kind that opens the address-book friends.
    static constexpr std::int32_t kAddressBookRow = 1;

    std::string className() const override { return "ContactsViewController"; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }

    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<ListView> listView_;
};
