#include "UserTypePickListCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "shared/image/ImageBtn.h"
#include "shared/util/ViewUtil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBoxSide = 16;

double textWidth(double listWidth)
{
    return listWidth - (10 + kBoxSide) - 20;
}

} // namespace

double UserTypePickListCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    const double nameHeight = ui::TextMetrics::lineHeight(ui::Font::systemFont(14));
    const std::string desc = row ? row->getString("desc") : std::string();
    const double descHeight = desc.empty()
        ? 0
        : ui::TextMetrics::boundingSize(desc, ui::Font::systemFont(12), listView.frame().width() - 46).height;
    const float sum = static_cast<float>(nameHeight + 10 + 10 + descHeight + 10);
    return std::max(44.0, static_cast<double>(std::ceil(sum)));
}

void UserTypePickListCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::white());
    checkBox_ = ui::ImageView::create({ 10, 0, kBoxSide, kBoxSide });
    contentView().addSubview(checkBox_);
    nameLabel_ = ViewUtil::labelBlack(14);
    nameLabel_->setNumberOfLines(0);
    contentView().addSubview(nameLabel_);
    descLabel_ = ViewUtil::labelBlack(12);
    descLabel_->setTextColor(ui::Color::hex(0x797979));
    descLabel_->setNumberOfLines(0);
    contentView().addSubview(descLabel_);
}

void UserTypePickListCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    nameLabel_->setText(row->getString("value"));
    descLabel_->setText(row->getString("desc"));
    checkBox_->setImage(row->getBool("checked") ? ImageBtn::checkbox_checked() : ImageBtn::checkbox_unchecked());
    setNeedsLayout();
}

void UserTypePickListCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    const double height = contentView().frame().height();
    const double listWidth = listView() ? listView()->frame().width() : frame().width();
    const double width = textWidth(listWidth);
    const double left = 10 + kBoxSide + 10;
    const double nameHeight = nameLabel_->sizeThatFits({ width, 0 }).height;
    const double descHeight = descLabel_->text().empty() ? 0 : descLabel_->sizeThatFits({ width, 0 }).height;
    const double span = nameHeight + (descHeight > 0 ? 10 + descHeight : 0);
    const double top = (height - span) / 2;
    checkBox_->setFrame({ 10, (height - kBoxSide) / 2, kBoxSide, kBoxSide });
    nameLabel_->setFrame({ left, top, width, nameHeight });
    descLabel_->setFrame({ left, nameLabel_->frame().maxY() + 10, width, descHeight });
}
