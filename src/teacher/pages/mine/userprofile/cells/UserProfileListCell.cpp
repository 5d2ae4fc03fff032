#include "UserProfileListCell.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/util/ViewUtil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kProfileRowInset = 10;
constexpr double kProfileRowStatusGap = 5;
constexpr double kProfileRowHintGap = 10;
constexpr double kProfileRowExtraHeight = 30;

} // namespace

double UserProfileListCell::heightForCell(ListView&, ui::IndexPath)
{
    return std::ceil(
        ui::Font::systemFont(14).lineHeight() + ui::Font::systemFont(10).lineHeight() + kProfileRowExtraHeight);
}

void UserProfileListCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    titleLabel_ = ViewUtil::labelBlack(14);
    contentView().addSubview(titleLabel_);
    statusLabel_ = ViewUtil::labelBlack(14);
    contentView().addSubview(statusLabel_);
    valueLabel_ = ViewUtil::labelBlack(10);
    contentView().addSubview(valueLabel_);
    arrow_ = ViewUtil::arrowGray();
    contentView().addSubview(arrow_);
}

void UserProfileListCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    titleLabel_->setText(DataItemFormData::cellTitle(*row));
    valueLabel_->setText(DataItemFormData::cellValue(*row));
    const std::string status = DataItemFormData::cellValueDesc(*row);
    statusLabel_->setText(status.empty() ? std::string() : "(" + status + ")");
    statusLabel_->setTextColor(NSStringConversion::toColor(row->getInt("cellStatus") >= 1 ? kDoneColour : kOpenColour));
    for (auto* label : { titleLabel_.get(), statusLabel_.get(), valueLabel_.get() })
        label->sizeToFit();
    setNeedsLayout();
}

void UserProfileListCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    const double height = bounds().size.height;
    const double width = listWidth();
    auto arrow = arrow_->frame();
    arrow.origin = { width - kProfileRowInset - arrow.size.width, (height - arrow.size.height) / 2 };
    arrow_->setFrame(arrow);

    // Title (with its status beside it) and hint form one block, centred;
    // an empty label takes no room.
    const bool hasTitle = !titleLabel_->text().empty();
    const bool hasHint = !valueLabel_->text().empty();
    const double titleHeight = hasTitle ? titleLabel_->frame().size.height : 0;
    const double hintHeight = hasHint ? valueLabel_->frame().size.height : 0;
    const double block = titleHeight + (hasTitle && hasHint ? kProfileRowHintGap : 0) + hintHeight;
    const double top = (height - block) / 2;
    auto title = titleLabel_->frame();
    title.origin = { kProfileRowInset, top };
    titleLabel_->setFrame(title);
    auto status = statusLabel_->frame();
    status.origin = { title.maxX() + kProfileRowStatusGap, top };
    statusLabel_->setFrame(status);
    auto hint = valueLabel_->frame();
    hint.origin = { kProfileRowInset, hasTitle ? top + titleHeight + kProfileRowHintGap : top };
    valueLabel_->setFrame(hint);
}
