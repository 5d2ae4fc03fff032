#include "DynamicListViewCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "shared/util/Setting.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Label.h"

double DynamicListViewCell::heightForCell(ListView&, ui::IndexPath)
{
    return kHeight;
}

void DynamicListViewCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    double left = Setting::commonLeftMargin();
    double width = listWidth() - 2 * left;

    titleLabel_ = ViewUtil::labelBlack(15);
    titleLabel_->setFont(ui::Font::boldSystemFont(15));
    titleLabel_->setFrame({ left, 10, width, 20 });
    contentView().addSubview(titleLabel_);

    contentLabel_ = ViewUtil::labelBlack(13);
    contentLabel_->setTextColor(*UIColorORV::fromString("#5e5e5e"));
    contentLabel_->setNumberOfLines(2);
    contentLabel_->setFrame({ left, 34, width, 34 });
    contentView().addSubview(contentLabel_);

    infoLabel_ = ViewUtil::labelBlack(12);
    infoLabel_->setTextColor(*UIColorORV::fromString("#999999"));
    infoLabel_->setFrame({ left, 72, width, 16 });
    contentView().addSubview(infoLabel_);
}

void DynamicListViewCell::bindCellData()
{
    FlatTableCell::bindCellData();
    const DataItemPtr& item = detail();
    if (!item)
        return;
    titleLabel_->setText(item->getString("title"));
    contentLabel_->setText(item->getString("messageContent"));
    infoLabel_->setText(item->getString("postTime") + "    赞 " + item->getString("praiseCount") + "    评论 "
        + item->getString("commentCount"));
}
