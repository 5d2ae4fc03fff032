#include "UserIdentityHomeListCell.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr double kIdentityRowInset = 10;
constexpr double kIdentityRowMarkGap = 5;
constexpr double kIdentityRowStatusToArrow = 6;

void identityRowCentreVertically(ui::View& view, double height)
{
    auto frame = view.frame();
    frame.origin.y = (height - frame.size.height) / 2;
    view.setFrame(frame);
}

} // namespace

UserIdentityHomeListCell::ReviewState UserIdentityHomeListCell::reviewState(std::int64_t status)
{
    switch (status) {
    case 3:
        return { "已认证", "#006600" };
    case 2:
        return { "认证中", "#FF9933" };
    default:
        return { "未认证", "#797979" };
    }
}

void UserIdentityHomeListCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    title_ = ViewUtil::labelBlack(14);
    contentView().addSubview(title_);
    mark_ = ui::Label::create();
    mark_->setFont(ui::Font::systemFont(12));
    mark_->setTextColor(ui::Color::red());
    mark_->setText("(必填项)");
    mark_->sizeToFit();
    contentView().addSubview(mark_);
    status_ = ViewUtil::labelBlack(14);
    contentView().addSubview(status_);
    arrow_ = ViewUtil::arrowGray();
    contentView().addSubview(arrow_);
}

void UserIdentityHomeListCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    title_->setText(DataItemFormData::cellTitle(*row));
    title_->sizeToFit();
    mark_->setHidden(!DataItemFormData::isRequired(*row));
    const ReviewState state = reviewState(row->getInt("cellStatus"));
    status_->setText(state.text);
    status_->setTextColor(NSStringConversion::toColor(state.colour));
    status_->sizeToFit();
    setNeedsLayout();
}

void UserIdentityHomeListCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    const double height = bounds().size.height;
    const double width = listWidth();
    auto arrow = arrow_->frame();
    arrow.origin.x = width - kIdentityRowInset - arrow.size.width;
    arrow_->setFrame(arrow);
    auto title = title_->frame();
    title.origin.x = kIdentityRowInset;
    title_->setFrame(title);
    auto mark = mark_->frame();
    mark.origin.x = title.maxX() + kIdentityRowMarkGap;
    mark_->setFrame(mark);
    auto status = status_->frame();
    status.origin.x = arrow.x() - kIdentityRowStatusToArrow - status.size.width;
    status_->setFrame(status);
    for (auto* view : { static_cast<ui::View*>(title_.get()), static_cast<ui::View*>(mark_.get()),
             static_cast<ui::View*>(status_.get()), static_cast<ui::View*>(arrow_.get()) })
        identityRowCentreVertically(*view, height);
}
