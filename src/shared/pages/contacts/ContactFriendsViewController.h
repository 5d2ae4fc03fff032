#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class DataSilentLoader;
class ListView;

namespace services {
class AddressBook;
}

// "通讯录朋友": every person of the phone's address book who has a number,
// grouped by letter, marked when the number is already a friend's, with an
// add button for the others.
class ContactFriendsViewController : public BaseViewController, public ListViewDelegate {
public:
    std::string className() const override { return "ContactFriendsViewController"; }

    // Asks for the address book; on access reads it and loads the friends.
    void getPhoneContacts();
    // The friends' numbers from the service, then the matching.
    void loadFriendListData();
    void compare();
    void setupSectionData();

    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const DataItemArrayPtr& itemArray() const { return itemArray_; }
    const std::vector<std::string>& mAry() const { return mAry_; }
    const std::set<std::string>& marray() const { return marray_; }

protected:
    void viewDidLoad() override;

private:
    void onAccess(int access);
    // Reads and groups the book on the work queue, the list loading meanwhile.
    void readPhoneContacts();
    void showLoading();

    std::shared_ptr<ListView> listView_;
    std::shared_ptr<services::AddressBook> addressBook_;
    DataItemArrayPtr itemArray_;
    std::vector<std::string> mAry_;
    std::set<std::string> marray_;
    std::shared_ptr<DataSilentLoader> friendsRequest_;
};
