#include "ChatDetailSystemCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/category/UILabel+ORV.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <vector>

namespace {

constexpr double kSystemLineHeight = 20;

} // namespace

double ChatDetailSystemCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto item = listView.dataOfIndexPath(indexPath);
    return item && !item->getString("createDateStr").empty() ? 50 : 30;
}

void ChatDetailSystemCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    double width = listWidth();
    timeLabel_ = ui::Label::create({ 10, 0, width - 20, kSystemLineHeight });
    timeLabel_->setFont(ui::Font::systemFont(10));
    timeLabel_->setTextAlignment(ui::TextAlignment::Center);
    timeLabel_->setTextColor(*UIColorORV::fromString("#999999"));
    contentView().addSubview(timeLabel_);

    contentLabel_ = ui::Label::create({ 10, 0, width - 20, kSystemLineHeight });
    contentLabel_->setFont(ui::Font::systemFont(11));
    contentLabel_->setTextColor(ui::Color::white());
    contentLabel_->setBackgroundColor(*UIColorORV::fromString("#A0A0A0"));
    contentLabel_->setTextAlignment(ui::TextAlignment::Center);
    contentLabel_->layer().cornerRadius = 3;
    contentLabel_->setClipsToBounds(true);
    contentView().addSubview(contentLabel_);
}

void ChatDetailSystemCell::bindCellData()
{
    auto item = detail();
    if (!item)
        return;
    std::string time = item->getString("createDateStr");
    timeLabel_->setText(time);
    timeLabel_->setHidden(time.empty());
    contentLabel_->setText(item->getString("content"));
    UILabelORV::autoFitSizeWithMaxWidth(*contentLabel_, listWidth() - 20, 5);
    setNeedsLayout();
}

void ChatDetailSystemCell::layoutSubviews()
{
    DataTableCell::layoutSubviews();
    double total = contentLabel_->frame().size.height;
    if (!timeLabel_->isHidden())
        total += timeLabel_->frame().size.height;
    double y = (contentView().bounds().size.height - total) / 2;
    if (!timeLabel_->isHidden()) {
        UIViewMisc::setTop(*timeLabel_, y);
        y += timeLabel_->frame().size.height;
    }
    UIViewMisc::setTop(*contentLabel_, y);
    UIViewMisc::setCenterX(*contentLabel_, contentView().bounds().size.width / 2);
}
