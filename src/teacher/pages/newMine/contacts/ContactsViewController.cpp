#include "ContactsViewController.h"

#include "platform/os/WeakSelf.h"
#include "platform/os/WorkQueue.h"
#include "teacher/pages/minecommon/MineListCell.h"

#include "kit/category/NSString+PinYinSort.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/pages/contacts/ContactFriendsViewController.h"
#include "shared/view/ListPage.h"

void ContactsViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("联系人");
    auto self = os::sharedSelf(this);
    listView_ = ListPage::fill(self, *view());
    auto section = listView_->addSectionWithDataCellClass(DataTableCell::cls<MineListCell>());
    auto row = DataItem::create();
    row->setString("mine/mine_icon_addressbook", "icon");
    row->setString("添加手机联系人", "title");
    row->setInt(kAddressBookRow, "cellType");
    section->listData()->addItem(row);
    listView_->reloadData();
}

void ContactsViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // The address book's names are indexed by their reading: its transform
    // is built once the page is in place, off the main thread, rather than
    // after the tap on its row.
    os::WorkQueue::global()->async([] { NSStringPinYinSort::prepare(); });
}

void ContactsViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (row && row->getInt("cellType") == kAddressBookRow)
        showBaseViewControllerWithNavBar<ContactFriendsViewController>(sharedController());
}
