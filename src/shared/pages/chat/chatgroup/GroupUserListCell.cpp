#include "GroupUserListCell.h"

#include "ChatGroupHomeViewController.h"
#include "GroupManagerUserView.h"

#include "kit/listview/ListView.h"
#include "platform/os/WeakSelf.h"

namespace {

std::shared_ptr<ChatGroupHomeViewController> pageOf(ListView& listView)
{
    return std::dynamic_pointer_cast<ChatGroupHomeViewController>(listView.ctrl());
}

} // namespace

double GroupUserListCell::heightForCell(ListView& listView, ui::IndexPath)
{
    auto page = pageOf(listView);
    if (!page)
        return 0;
    return GroupManagerUserView::heightForGridData(
        page->groupUsers(), page->isDeleteMode(), page, listView.frame().width());
}

std::shared_ptr<ChatGroupHomeViewController> GroupUserListCell::page() const
{
    auto list = listView();
    return list ? pageOf(*list) : nullptr;
}

void GroupUserListCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    gridView_ = GroupManagerUserView::create(listWidth());
    gridView_->setGroupUserEventDelegate(os::sharedSelf(this));
    contentView().addSubview(gridView_);
}

void GroupUserListCell::bindCellData()
{
    auto owner = page();
    if (!owner)
        return;
    auto rect = gridView_->frame();
    rect.size.width = listWidth();
    gridView_->setFrame(rect);
    gridView_->setViewController(owner);
    gridView_->setIsDeleteMode(owner->isDeleteMode());
    gridView_->setupData(owner->groupUsers(), owner->flag());
    // A member's record may have changed in place (a new nickname).
    gridView_->reloadData();
}

void GroupUserListCell::changedDeleteMode(GroupManagerUserView&, bool isDeleteMode)
{
    if (auto owner = page())
        owner->setIsDeleteMode(isDeleteMode);
}

void GroupUserListCell::changedItems(GroupManagerUserView&, const DataItemArrayPtr& items)
{
    if (auto owner = page())
        owner->setGroupUsers(items);
}

void GroupUserListCell::onGroupManagerUserViewHeightChanged(GroupManagerUserView&)
{
    if (auto list = listView())
        list->reloadData();
}
