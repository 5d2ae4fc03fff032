#include "ContactFriendsViewController.h"

#include "AddressBookListCell.h"
#include "Contact.h"
#include "ContactManager.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/tips/Tips.h"
#include "shared/api/ApiGroup.h"
#include "shared/view/AlertView.h"

#include "platform/os/WeakSelf.h"
#include "platform/services/AddressBook.h"

void ContactFriendsViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("通讯录朋友");
    itemArray_ = DataItemArray::create();
    auto self = os::sharedSelf(this);
    listView_ = ListView::listViewForDelegate(std::static_pointer_cast<ListViewDelegate>(self));
    listView_->setFrame(view()->bounds());
    listView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view()->addSubview(listView_);
    getPhoneContacts();
}

void ContactFriendsViewController::getPhoneContacts()
{
    addressBook_ = services::AddressBook::create();
    addressBook_->requestAccess(os::bindWeak(
        this, [](ContactFriendsViewController& self, services::AddressBook::Access access, const std::string&) {
            self.onAccess(int(access));
        }));
}

void ContactFriendsViewController::onAccess(int access)
{
    switch (services::AddressBook::Access(access)) {
    case services::AddressBook::Access::Failed:
        return;
    case services::AddressBook::Access::Denied:
        AlertView::create("Authorization Denied", "Set permissions in Setting>Genearl>Privacy.", {}, "OK")->show();
        return;
    case services::AddressBook::Access::Granted:
        readPhoneContacts();
        return;
    }
}

void ContactFriendsViewController::readPhoneContacts()
{
    addressBook_->revert();
    ContactManager manager(addressBook_->allPeople());
    itemArray_->clear();
    mAry_.clear();
    for (const auto& [letter, contacts] : manager.contactsWithGroup()) {
        for (const auto& contact : contacts) {
            contact->setPhone(Contact::normalizedPhone(contact->phone()));
            auto record = DataItem::create();
            record->setString(contact->name(), "name");
            record->setString(contact->phone(), "phone");
            itemArray_->addObject(record);
            mAry_.push_back(contact->phone());
        }
    }
    loadFriendListData();
}

void ContactFriendsViewController::loadFriendListData()
{
    friendsRequest_ = ApiGroup::getFriendListOther(os::bindWeak(
        this, [](ContactFriendsViewController& self, const DataSilentLoaderPtr&, const DataResultPtr& result) {
            self.friendsRequest_.reset();
            if (!result)
                return;
            if (result->hasError()) {
                // Without the friends' numbers no row can say who may be
                // added; the message says why the page stays empty, which
                // would otherwise pass for a book without contacts.
                Tips::showTipsAutoHidden(result->message());
                return;
            }
            self.marray_.clear();
            for (std::size_t i = 0; i < result->getItemsCount(); ++i) {
                // The service may keep a number written as people type them:
                // compare both sides in one form.
                const std::string phone = Contact::normalizedPhone(result->getItem(i)->getString("phone"));
                if (!phone.empty())
                    self.marray_.insert(phone);
            }
            self.compare();
        }));
}

void ContactFriendsViewController::compare()
{
    // A user without friends yet may still add every contact.
    if (mAry_.empty())
        return;
    for (std::size_t i = 0; i < itemArray_->size(); ++i) {
        auto record = itemArray_->getItem(i);
        const bool isFriend = marray_.count(record->getString("phone")) > 0;
        record->setInt(isFriend ? AddressBookListCell::kStatusFriend : AddressBookListCell::kStatusCanAdd, "status");
    }
    setupSectionData();
}

void ContactFriendsViewController::setupSectionData()
{
    listView_->clear();
    auto section = SectionData::create();
    section->setDataCellClass(DataTableCell::cls<AddressBookListCell>());
    section->listData()->appendDataItemArray(itemArray_);
    listView_->addSectionData(section);
    listView_->reloadData();
}
