#include "DisDealLeaveCell.h"

#include "LeaveViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "platform/os/WeakSelf.h"
#include "shared/image/ImageBtn.h"
#include "shared/image/ImageToolbar.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kPendingFont = 12;
constexpr double kPendingIconSide = 16;
} // namespace

void DisDealLeaveCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    auto toggle = os::bindWeak(this, [](DisDealLeaveCell& self, ui::GestureRecognizer&) { self.onToggle(); });

    checkIcon_ = ui::ImageView::create({ 10, 14, kPendingIconSide, kPendingIconSide });
    checkIcon_->setUserInteractionEnabled(true);
    checkIcon_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(toggle));
    contentView().addSubview(checkIcon_);

    nameLabel_ = ViewUtil::labelBlack(kPendingFont);
    nameLabel_->setUserInteractionEnabled(true);
    nameLabel_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(toggle));
    contentView().addSubview(nameLabel_);

    typeLabel_ = ViewUtil::labelBlack(kPendingFont);
    typeLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView().addSubview(typeLabel_);

    arrow_ = ui::ImageView::create({ 0, 7, 10, 16 });
    arrow_->setImage(ImageToolbar::bar_icon_next_disabled());
    contentView().addSubview(arrow_);
}

void DisDealLeaveCell::bindCellData()
{
    FlatTableCell::bindCellData();
    const DataItemPtr& item = detail();
    if (!item)
        return;
    checkIcon_->setImage(item->getBool("checked") ? ImageBtn::checkbox_checked() : ImageBtn::checkbox_unchecked());
    nameLabel_->setText(item->getString("childName"));
    typeLabel_->setText(item->getString("typeStr"));
    setNeedsLayout();
}

void DisDealLeaveCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    if (!nameLabel_)
        return;
    const double width = listWidth();
    const double height = kHeight;
    checkIcon_->setFrame({ 10, (height - kPendingIconSide) / 2, kPendingIconSide, kPendingIconSide });
    double nameWidth = std::max(nameLabel_->sizeThatFits({ width, height }).width, width / 4);
    nameLabel_->setFrame({ 10 + kPendingIconSide + 10, 0, nameWidth, height });
    typeLabel_->setFrame({ width - 130, 0, 100, height });
    arrow_->setFrame({ width - 20, kArrowTop, 10, 16 });
}

void DisDealLeaveCell::onToggle()
{
    const DataItemPtr& item = detail();
    auto list = listView();
    if (!item || !list)
        return;
    item->setBool(!item->getBool("checked"), "checked");
    list->reloadData();
    if (auto page = std::dynamic_pointer_cast<LeaveViewController>(list->ctrl()))
        page->onCellSelect();
}
