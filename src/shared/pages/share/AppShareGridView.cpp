#include "AppShareGridView.h"

#include "AppShareGridCell.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Screen.h"
#include "shared/api/ApiShare.h"
#include "shared/util/ContentShareUtil.h"

#include <cmath>

namespace {

DataItemPtr appShareEntry(const char* title, std::int32_t type, const char* picture)
{
    return DataItem::fromDictionary(
        { { "cellTitle", title }, { "cellType", type }, { "cellImage", std::string("share/") + picture } });
}

} // namespace

double AppShareGridView::iconMargin()
{
    return (ui::Screen::kWidth - 240) / 4;
}

double AppShareGridView::cellSize()
{
    return iconMargin() / 2 + 60;
}

double AppShareGridView::cellPadding()
{
    return (ui::Screen::kWidth - 4 * cellSize()) / 4;
}

double AppShareGridView::viewHeight()
{
    return 2 * iconMargin() + 60;
}

AppShareGridView::AppShareGridView(const ui::Rect& frame)
    : ui::CollectionView({ frame.x(), frame.y(), frame.size.width, viewHeight() })
    , entries_(DataResult::create())
{
}

std::shared_ptr<AppShareGridView> AppShareGridView::initWithFrame(const ui::Rect& frame)
{
    auto grid = std::make_shared<AppShareGridView>(frame);
    grid->setUp();
    return grid;
}

void AppShareGridView::setUp()
{
    auto layout = flowLayout();
    const double padding = cellPadding();
    layout.itemSize = { cellSize(), cellSize() };
    layout.minimumInteritemSpacing = std::floor(padding);
    layout.minimumLineSpacing = std::floor(padding);
    // The three channels sit centred in the row.
    const double side = (frame().size.width - 3 * cellSize() - 2 * std::floor(padding)) / 2;
    layout.sectionInset = { padding, side, padding, side };
    setFlowLayout(layout);
    setBackgroundColor(ui::Color::clear());
    setScrollEnabled(false);
    auto self = os::sharedSelf(this);
    setDataSource(self);
    setCollectionDelegate(self);
    registerCell(AppShareGridCell::kReuseIdentifier, [] { return std::make_shared<AppShareGridCell>(); });
    bindData();
}

void AppShareGridView::bindData()
{
    entries_->clearItems();
    entries_->addItem(appShareEntry("微信", 1, "share_icon_weixin"));
    entries_->addItem(appShareEntry("微信朋友圈", 5, "share_icon_group"));
    entries_->addItem(appShareEntry("QQ空间", 4, "share_icon_zone"));
    auto frame = this->frame();
    frame.size.height = viewHeight();
    setFrame(frame);
    reloadData();
}

int AppShareGridView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(entries_->getItemsCount());
}

std::shared_ptr<ui::CollectionViewCell> AppShareGridView::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell = std::static_pointer_cast<AppShareGridCell>(
        view.dequeueReusableCell(AppShareGridCell::kReuseIdentifier, indexPath));
    cell->gridView(*this, entries_->getItem(std::size_t(indexPath.row)), indexPath.row);
    return cell;
}

void AppShareGridView::didSelectItemAtIndexPath(ui::CollectionView& view, ui::IndexPath indexPath)
{
    view.deselectItemAtIndexPath(indexPath, false);
    auto entry = entries_->getItem(std::size_t(indexPath.row));
    if (entry)
        shareToType(entry->getInt("cellType"));
}

void AppShareGridView::shareToType(std::int32_t shareType)
{
    if (!ContentShareUtil::checkShareType(shareType))
        return;
    std::weak_ptr<ui::ViewController> page = ControllerPresenter::presenterFor(*this);
    ApiShare::sendAppToFriend([shareType, page](const auto&, const DataResultPtr& result) {
        if (!result || result->hasError()) {
            Tips::showTipsAutoHidden(result ? result->message() : std::string());
            return;
        }
        Tips::hiddenTips();
        ContentShareUtil::shareDataWithShareType(page.lock(), result->detailinfo(), shareType);
    });
}
