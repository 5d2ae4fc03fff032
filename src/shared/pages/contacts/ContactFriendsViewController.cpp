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

#include <utility>

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/os/WorkQueue.h"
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
    // Reading a large book and reading every name as pinyin takes long
    // enough to be seen: it runs on the work queue while the list shows its
    // loading row, and only the finished rows come back to the page.
    showLoading();
    struct Read {
        bool empty = true;
        std::vector<std::pair<std::string, std::string>> rows;
    };
    auto& loop = os::Environment::current().runLoop();
    os::WorkQueue::global()->async([book = addressBook_, weak = os::weakSelf(this), &loop] {
        book->revert();
        auto people = book->allPeople();
        auto read = std::make_shared<Read>();
        read->empty = people.empty();
        for (const auto& [letter, contacts] : ContactManager::groupsOf(people))
            for (const auto& contact : contacts)
                read->rows.emplace_back(contact->name(), Contact::normalizedPhone(contact->phone()));
        loop.post([weak, read] {
            auto self = weak.lock();
            if (!self)
                return;
            if (read->empty)
                ContactManager::showEmptyBookTip();
            self->itemArray_->clear();
            self->mAry_.clear();
            for (const auto& [name, phone] : read->rows) {
                auto record = DataItem::create();
                record->setString(name, "name");
                record->setString(phone, "phone");
                self->itemArray_->addObject(record);
                self->mAry_.push_back(phone);
            }
            self->listView_->clear();
            self->listView_->reloadData();
            self->loadFriendListData();
        });
    });
}

void ContactFriendsViewController::showLoading()
{
    listView_->clear();
    auto section = SectionData::create();
    section->setDataCellClass(DataTableCell::cls<AddressBookListCell>());
    section->setSectionStatus(SectionDataStatusLoading);
    listView_->addSectionData(section);
    listView_->reloadData();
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
