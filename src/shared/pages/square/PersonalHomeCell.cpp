#include "PersonalHomeCell.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "kit/util/StringLinesUtil.h"
#include "platform/ui/Label.h"
#include "shared/util/ViewUtil.h"

namespace {

// The time label is 10 points but stands in a line of 9, in the row's height
// and its layout alike.
double homeRowTimeLine()
{
    return StringLinesUtil::heightForLineNum(1, 9);
}

} // namespace

double PersonalHomeCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto post = listView.dataOfIndexPath(indexPath);
    return post ? heightForPost(*post, listView.frame().width()) : 0;
}

double PersonalHomeCell::heightForPost(const DataItem& post, double width)
{
    return homeRowTimeLine() + 20 + 10 + bodyHeight(post, width);
}

void PersonalHomeCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    const double width = rowWidth();
    auto& content = contentView();

    band_ = ui::View::create({ 0, 0, width, kBandHeight });
    band_->setBackgroundColor(NSStringConversion::toColor("ececec"));
    content.addSubview(band_);
    timeLabel_ = ViewUtil::labelBlack(10);
    timeLabel_->setTextColor(NSStringConversion::toColor("#bbbbbb"));
    timeLabel_->setFrame({ 10, band_->frame().maxY() + 10, 0, homeRowTimeLine() });
    content.addSubview(timeLabel_);

    buildPostBody(content, width, timeLabel_->frame().minY(), timeLabel_->frame().maxY() + 10);
}

void PersonalHomeCell::bindCellData()
{
    DataTableCell::bindCellData();
    if (!detail() || !band_)
        return;
    const DataItem& post = *detail();
    const double width = rowWidth();

    timeLabel_->setText(post.getString("postTime"));
    timeLabel_->sizeToFit();
    timeLabel_->setFrame({ 10, kBandHeight + 10, timeLabel_->frame().width(), homeRowTimeLine() });
    fillPostBody(post, width, timeLabel_->frame().maxY() + 10);
}
