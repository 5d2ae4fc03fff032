#include "GroupManagerUserView.h"

#include "AddUserToGroupViewController.h"
#include "ChatGroupHomeViewController.h"
#include "GroupManagerUserCell.h"
#include "GroupManagerUserViewDelegate.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "shared/api/ApiGroup.h"
#include "shared/util/SharedPages.h"
#include "shared/util/UserInfo.h"

#include "platform/os/WeakSelf.h"

#include <algorithm>
#include <cmath>

namespace {

DataItemPtr tileOfKind(std::int32_t kind)
{
    auto tile = DataItem::create();
    tile->setInt(kind, "cellType");
    return tile;
}

} // namespace

std::shared_ptr<GroupManagerUserView> GroupManagerUserView::create(double width)
{
    auto grid = std::make_shared<GroupManagerUserView>(width);
    std::weak_ptr<GroupManagerUserView> self = grid;
    grid->setDataSource(self);
    grid->setCollectionDelegate(self);
    grid->registerCell(GroupManagerUserCell::kReuseIdentifier, [] { return std::make_shared<GroupManagerUserCell>(); });
    return grid;
}

GroupManagerUserView::GroupManagerUserView(double width)
    : ui::CollectionView({ 0, 0, width, 0 })
    , gridData_(DataResult::create())
    , userItems_(DataItemArray::create())
{
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = GroupManagerUserCell::sizeForCell();
    layout.minimumInteritemSpacing = kSpacing;
    layout.minimumLineSpacing = kSpacing;
    layout.sectionInset = { kSpacing, kSpacing, kSpacing, kSpacing };
    layout.scrollDirection = ui::ScrollDirection::Vertical;
    setFlowLayout(layout);
    setBounces(false);
    setScrollEnabled(false);
    setBackgroundColor(ui::Color::white());
}

double GroupManagerUserView::heightForGridData(const DataItemArrayPtr& members, bool isDeleteMode,
    const std::shared_ptr<ChatGroupHomeViewController>& parentCtrl, double maxWidth)
{
    std::size_t tiles = std::max<std::size_t>(members ? members->size() : 0, 1);
    if (!isDeleteMode && UserInfo::hasLogined() && parentCtrl) {
        tiles += parentCtrl->canAddUser() ? 1 : 0;
        tiles += parentCtrl->canRemoveUser() ? 1 : 0;
    }
    double w = GroupManagerUserCell::sizeForCell().width;
    std::size_t columns = std::max<std::size_t>(std::size_t(std::floor((maxWidth - 10) / w)), 1);
    std::size_t rows = (tiles + columns - 1) / columns;
    return double(rows) * (w + 24 + kSpacing) + 10;
}

void GroupManagerUserView::setupData(const DataItemArrayPtr& members, std::int32_t flag)
{
    // The page reloads its group into the same list object, so the list being
    // the one held says nothing: the set-up is skipped only while the list
    // still holds what it held then, under the same flag.
    if (members && members == lastGiven_ && flag == flag_ && lastGivenContent_ && members->equals(*lastGivenContent_))
        return;
    lastGiven_ = members;
    lastGivenContent_ = members ? members->copy() : nullptr;
    flag_ = flag;
    rebuildTiles(members);
}

void GroupManagerUserView::rebuildTiles(const DataItemArrayPtr& members)
{
    userItems_ = DataItemArray::create();
    gridData_->clearItems();
    if (members && members->size() > 0) {
        for (std::size_t i = 0; i < members->size(); ++i)
            if (auto member = members->getItem(i)) {
                userItems_->addObject(member);
                gridData_->addItem(member);
            }
    } else {
        gridData_->addItem(DataItem::create());
    }
    // The add tile is offered whenever the page allows adding (a "flag" of 1
    // or 2), so the tiles shown are the ones the height rule counts.
    auto page = viewController();
    if (!isDeleteMode_ && UserInfo::hasLogined() && page) {
        if (page->canAddUser())
            gridData_->addItem(tileOfKind(GroupManagerUserCell::kAddTile));
        if (page->canRemoveUser())
            gridData_->addItem(tileOfKind(GroupManagerUserCell::kRemoveTile));
    }
    applyHeight();
    reloadData();
}

void GroupManagerUserView::applyHeight()
{
    auto rect = frame();
    rect.size.height = heightForGridData(userItems_, isDeleteMode_, viewController(), rect.size.width);
    setFrame(rect);
}

void GroupManagerUserView::setIsDeleteMode(bool isDeleteMode)
{
    if (isDeleteMode == isDeleteMode_)
        return;
    isDeleteMode_ = isDeleteMode;
    rebuildTiles(userItems_->copy());
}

int GroupManagerUserView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(gridData_->getItemsCount());
}

std::shared_ptr<ui::CollectionViewCell> GroupManagerUserView::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell = std::static_pointer_cast<GroupManagerUserCell>(
        view.dequeueReusableCell(GroupManagerUserCell::kReuseIdentifier, indexPath));
    cell->bindTile(gridData_->getItem(std::size_t(indexPath.row)), isDeleteMode_);
    return cell;
}

std::optional<ui::Size> GroupManagerUserView::sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath)
{
    return GroupManagerUserCell::sizeForCell();
}

void GroupManagerUserView::changeDeleteMode(bool isDeleteMode)
{
    double before = frame().height();
    setIsDeleteMode(isDeleteMode);
    auto delegate = groupUserEventDelegate_.lock();
    if (!delegate)
        return;
    delegate->changedDeleteMode(*this, isDeleteMode);
    if (frame().height() != before)
        delegate->onGroupManagerUserViewHeightChanged(*this);
}

void GroupManagerUserView::didSelectItemAtIndexPath(ui::CollectionView& view, ui::IndexPath indexPath)
{
    view.deselectItemAtIndexPath(indexPath, false);
    auto tile = gridData_->getItem(std::size_t(indexPath.row));
    if (!tile)
        return;
    if (isDeleteMode_) {
        std::string userId = tile->getString("userId");
        if (userId.empty() || userId == UserInfo::userId())
            return;
        removeMember(std::size_t(indexPath.row), userId);
        return;
    }
    switch (tile->getInt("cellType")) {
    case GroupManagerUserCell::kRemoveTile:
        changeDeleteMode(true);
        break;
    case GroupManagerUserCell::kAddTile:
        if (auto page = viewController())
            AddUserToGroupViewController::createWithParent(ControllerPresenter::presenterFor(*this), page);
        break;
    default:
        if (!tile->getString("userId").empty())
            SharedPages::links().showUserProfile(ControllerPresenter::presenterFor(*this), tile->getString("userId"));
        break;
    }
}

void GroupManagerUserView::didTapEmptySpace(ui::CollectionView&, ui::Point)
{
    if (isDeleteMode_)
        changeDeleteMode(false);
}

void GroupManagerUserView::removeMember(std::size_t position, const std::string& userId)
{
    auto page = viewController();
    if (!page)
        return;
    Tips::showTips(kDeletingTip);
    ApiGroup::deleteUser(page->groupId(), userId,
        os::bindWeak(this, [position, userId](GroupManagerUserView& grid, const auto&, const DataResultPtr& reply) {
            if (!reply)
                return;
            Tips::showTipsAutoHidden(reply->message());
            if (reply->hasError())
                return;
            // The member is looked up again: the grid may have been set up
            // anew while the request ran.
            std::size_t at = position;
            auto members = grid.userItems_;
            auto still = members->getItem(at);
            if (!still || still->getString("userId") != userId) {
                at = members->size();
                for (std::size_t i = 0; i < members->size(); ++i)
                    if (auto m = members->getItem(i); m && m->getString("userId") == userId)
                        at = i;
            }
            if (at >= members->size())
                return;
            double before = grid.frame().height();
            auto remaining = DataItemArray::create();
            for (std::size_t i = 0; i < members->size(); ++i)
                if (i != at)
                    remaining->addObject(members->getItem(i));
            grid.rebuildTiles(remaining);
            grid.lastGiven_ = nullptr;
            auto delegate = grid.groupUserEventDelegate_.lock();
            if (!delegate)
                return;
            delegate->changedItems(grid, remaining->copy());
            if (grid.frame().height() != before)
                delegate->onGroupManagerUserViewHeightChanged(grid);
        }));
}
