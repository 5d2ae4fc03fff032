#include "AuthorizationManageGridView.h"

#include "AuthorizationManageGridCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"

const AuthorizationManageGridView::Right AuthorizationManageGridView::kRights[4] = {
    { "newsFlag", "新闻", "classring_news_empowermanage_icon_normal", "classring_news_empowermanage_icon_selected" },
    { "activityFlag", "活动", "classring_activity_empowermanage_icon_normal",
        "classring_activity_empowermanage_icon_selected" },
    { "noticeFlag", "通知", "classring_notice_empowermanage_icon_normal",
        "classring_notice_empowermanage_icon_selected" },
    { "taskFlag", "任务", "classring_assignmnet_empowermanage_icon_normal",
        "classring_assignment_empowermanage_icon_selected" },
};

std::shared_ptr<AuthorizationManageGridView> AuthorizationManageGridView::create(const ui::Rect& frame)
{
    auto grid = std::make_shared<AuthorizationManageGridView>(frame);
    grid->setUp();
    return grid;
}

AuthorizationManageGridView::AuthorizationManageGridView(const ui::Rect& frame)
    : ui::CollectionView(frame)
    , tiles_(DataItemArray::create())
{
}

void AuthorizationManageGridView::setUp()
{
    auto layout = flowLayout();
    layout.itemSize = AuthorizationManageGridCell::sizeForCell();
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 10;
    layout.sectionInset = { 5, 5, 5, 5 };
    setFlowLayout(layout);
    setClipsToBounds(true);
    setScrollEnabled(false);
    setBackgroundColor(ui::Color::clear());
    auto self = os::sharedSelf(this);
    setDataSource(self);
    setCollectionDelegate(self);
    registerCell(
        AuthorizationManageGridCell::kReuseIdentifier, [] { return std::make_shared<AuthorizationManageGridCell>(); });
}

void AuthorizationManageGridView::setupData(const DataItemPtr& record)
{
    record_ = record;
    tiles_ = DataItemArray::create();
    for (const auto& right : kRights) {
        tiles_->addObject(
            DataItem::fromDictionary({ { "checked", record && record->getBool(right.flag) }, { "title", right.title },
                { "flag", right.flag }, { "icon", right.icon }, { "iconLight", right.iconLight } }));
    }
    reloadData();
    auto f = frame();
    f.size.height = AuthorizationManageGridCell::sizeForCell().height;
    setFrame(f);
}

void AuthorizationManageGridView::toggle(int index)
{
    auto tile = index >= 0 ? tiles_->getItem(std::size_t(index)) : nullptr;
    if (!tile || !record_)
        return;
    const bool checked = !tile->getBool("checked");
    tile->setBool(checked, "checked");
    record_->setInt(checked ? 1 : 0, tile->getString("flag"));
    record_->setInt(index, "position");
    os::Environment::current().notificationCenter().post(kPositionChange, nullptr, record_);
    reloadData();
}

int AuthorizationManageGridView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(tiles_->size());
}

std::shared_ptr<ui::CollectionViewCell> AuthorizationManageGridView::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell = std::static_pointer_cast<AuthorizationManageGridCell>(
        view.dequeueReusableCell(AuthorizationManageGridCell::kReuseIdentifier, indexPath));
    cell->bindCellData(tiles_->getItem(std::size_t(indexPath.row)));
    return cell;
}

std::optional<ui::Size> AuthorizationManageGridView::sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath)
{
    return AuthorizationManageGridCell::sizeForCell();
}

void AuthorizationManageGridView::didSelectItemAtIndexPath(ui::CollectionView& view, ui::IndexPath indexPath)
{
    view.deselectItemAtIndexPath(indexPath, false);
    toggle(indexPath.row);
}
