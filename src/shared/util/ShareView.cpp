#include "ShareView.h"

#include "ShareGridCell.h"
#include "ShareViewDelegate.h"

#include "kit/category/NSObject+ORV.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "shared/image/ImageShare.h"
#include "shared/util/ContentShareUtil.h"
#include "shared/util/UserInfo.h"
#include "shared/util/ViewUtil.h"
#include "shared/util/WindowCover.h"

#include <any>
#include <cmath>

namespace {

constexpr double kSheetShowSeconds = 0.3;
constexpr double kSheetKeyboardSeconds = 0.2;
constexpr double kSheetButtonHeight = 40;

DataItemPtr shareEntry(const char* title, std::int32_t type, const char* picture, bool disabled)
{
    return DataItem::fromDictionary({ { "cellTitle", title }, { "cellType", type },
        { "cellImage", std::string("share/") + picture }, { "disabled", disabled } });
}

double sheetKeyboardHeight(const os::Notification& notification)
{
    if (const auto* info = std::any_cast<ui::KeyboardInfo>(&notification.userInfo))
        return info->frameEnd.size.height;
    return 0;
}

} // namespace

double ShareView::iconMargin()
{
    return (ui::Screen::kWidth - 240) / 5;
}

double ShareView::cellSize()
{
    return iconMargin() / 2 + 60;
}

double ShareView::cellPadding()
{
    return (ui::Screen::kWidth - 4 * cellSize()) / 5;
}

double ShareView::viewHeight()
{
    return 2 * iconMargin() + 60 + kSheetButtonHeight + 10;
}

ShareView::ShareView()
    : ui::View(ui::Screen::bounds())
    , entries_(DataResult::create())
{
}

ShareView::~ShareView() = default;

std::shared_ptr<ShareView> ShareView::create()
{
    auto view = std::make_shared<ShareView>();
    view->build();
    return view;
}

void ShareView::build()
{
    const auto size = bounds().size;
    mask_ = ui::View::create(bounds());
    mask_->setBackgroundColor(ui::Color::black());
    mask_->setAlpha(0);
    UIViewMisc::setTapGesture(
        *mask_, {}, os::bindWeak(this, [](ShareView& self, ui::GestureRecognizer&) { self.close(); }));
    addSubview(mask_);

    const double gridHeight = 2 * iconMargin() + 60;
    panel_ = ui::View::create({ 0, size.height, size.width, viewHeight() });
    panel_->setBackgroundColor(ui::Color::white());
    addSubview(panel_);

    ui::CollectionViewFlowLayout layout;
    const double padding = cellPadding();
    layout.itemSize = { cellSize(), cellSize() };
    layout.minimumInteritemSpacing = std::floor(padding);
    layout.minimumLineSpacing = std::floor(padding);
    layout.sectionInset = { padding, padding, padding, padding };
    grid_ = ui::CollectionView::create({ 0, 0, size.width, gridHeight }, layout);
    grid_->setBackgroundColor(ui::Color::clear());
    grid_->setScrollEnabled(false);
    grid_->registerCell(ShareGridCell::kReuseIdentifier, [] { return std::make_shared<ShareGridCell>(); });
    grid_->setDataSource(os::sharedSelf(this));
    grid_->setCollectionDelegate(os::sharedSelf(this));
    panel_->addSubview(grid_);

    cancel_ = ViewUtil::buttonDarkGrey(
        "取消分享", { size.width - 20, kSheetButtonHeight }, os::bindWeak(this, [](ShareView& self) { self.close(); }));
    cancel_->setFrame({ 10, grid_->frame().maxY(), size.width - 20, kSheetButtonHeight });
    panel_->addSubview(cancel_);
    auto frame = panel_->frame();
    frame.size.height = cancel_->frame().maxY() + 10;
    panel_->setFrame(frame);

    fillEntries();
}

void ShareView::fillEntries()
{
    // Both WeChat channels go grey when the installed WeChat cannot take shared content.
    const bool weChat = ContentShareUtil::isWeChatSupportingShare();
    const bool zone = ContentShareUtil::checkShareType(4);
    entries_->clearItems();
    entries_->addItem(shareEntry("微信", 1, weChat ? "share_icon_weixin" : "share_icon_weixin_disabled", !weChat));
    entries_->addItem(shareEntry("微信朋友圈", 5, weChat ? "share_icon_group" : "share_icon_group_disabled", !weChat));
    entries_->addItem(shareEntry("QQ空间", 4, zone ? "share_icon_zone" : "share_icon_zone_disabled", !zone));
    grid_->reloadData();
}

void ShareView::setShowShareORV(bool show)
{
    showShareORV_ = show;
    if (show && UserInfo::isProviderApp())
        entries_->addItemFront(shareEntry("家园共育", 3, "share_icon_orvalis", false));
    grid_->reloadData();
}

void ShareView::show()
{
    if (!WindowCover::cover(*this, shown_))
        return;
    onShow_ = true;
    NSObjectORV::objRetain(os::sharedSelf(this));
    held_ = true;
    registerForKeyboardNotifications();
    const double keyboard = ContentShareUtil::sharedContentShareUtil()->keyboardRect().size.height;
    ui::View::animate(kSheetShowSeconds, [&] {
        mask_->setAlpha(0.3);
        placePanelBottom(bounds().size.height - keyboard);
    });
}

void ShareView::close(std::int32_t shareType)
{
    if (!onShow_)
        return;
    onShow_ = false;
    removeKeyboardNotifications();
    if (auto delegate = delegate_.lock())
        delegate->shareView(*this, shareType);
    ui::View::animate(
        kSheetShowSeconds,
        [&] {
            mask_->setAlpha(0);
            auto frame = panel_->frame();
            frame.origin.y = bounds().size.height;
            panel_->setFrame(frame);
        },
        os::bindWeak(this, [](ShareView& self, bool) {
            self.removeFromSuperview();
            self.held_ = false;
            NSObjectORV::objAutoRelease(&self);
        }));
}

void ShareView::placePanelBottom(double bottom)
{
    auto frame = panel_->frame();
    frame.origin.y = bottom - frame.size.height;
    panel_->setFrame(frame);
}

void ShareView::keyboardWillShow(const os::Notification& notification)
{
    const double keyboard = sheetKeyboardHeight(notification);
    ui::View::animate(kSheetKeyboardSeconds, [&] { placePanelBottom(bounds().size.height - keyboard); });
}

void ShareView::keyboardWillHidden(const os::Notification&)
{
    ui::View::animate(kSheetKeyboardSeconds, [&] { placePanelBottom(bounds().size.height); });
}

int ShareView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(entries_->getItemsCount());
}

std::shared_ptr<ui::CollectionViewCell> ShareView::cellForItemAtIndexPath(
    ui::CollectionView& grid, ui::IndexPath indexPath)
{
    auto cell
        = std::static_pointer_cast<ShareGridCell>(grid.dequeueReusableCell(ShareGridCell::kReuseIdentifier, indexPath));
    cell->gridView(grid, entries_->getItem(std::size_t(indexPath.row)), indexPath.row);
    return cell;
}

bool ShareView::shouldSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath indexPath)
{
    auto item = entries_->getItem(std::size_t(indexPath.row));
    return item && !item->getBool("disabled");
}

void ShareView::didSelectItemAtIndexPath(ui::CollectionView& grid, ui::IndexPath indexPath)
{
    grid.deselectItemAtIndexPath(indexPath, false);
    auto item = entries_->getItem(std::size_t(indexPath.row));
    if (!item || item->getBool("disabled"))
        return;
    close(item->getInt("cellType"));
}
