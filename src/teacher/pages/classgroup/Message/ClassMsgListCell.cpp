#include "ClassMsgListCell.h"

#include "ClassMsgListView.h"

#include "kit/category/NSDate+CustomInterval.h"
#include "kit/category/NSString+Conversion.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/category/UILabel+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "shared/util/ViewUtil.h"

#include "platform/os/Text.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kDayDateWidth = 70;

// The day as the timeline writes it: "5" large and "三月" small for a date;
// a word of at most two characters (or a text no date format reads) as it is.
ui::AttributedText timelineDayText(const std::string& text)
{
    const auto colour = *UIColorORV::fromString("#333333");
    ui::AttributedText shown;
    if (os::utf16Length(text) > 2) {
        if (auto date = NSStringConversion::toDate(text)) {
            shown.append(NSDateCustomInterval::getDate(*date), colour, ui::Font::systemFont(27));
            shown.append(NSDateCustomInterval::getCNYue(*date), colour, ui::Font::systemFont(14));
            return shown;
        }
    }
    shown.append(text, colour, ui::Font::systemFont(30));
    return shown;
}

} // namespace

double ClassMsgListCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto day = listView.dataOfIndexPath(indexPath);
    return ClassMsgListView::heightForClassMsg(day ? day->getDataItemArray("clist") : nullptr) + 50;
}

void ClassMsgListCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::white());
    setBgColor(ui::Color::white());

    dateLabel_ = ViewUtil::labelBlack(30);
    dateLabel_->setFrame({ 20, 25, kDayDateWidth, 0 });
    contentView().addSubview(dateLabel_);

    msgList_ = ListView::create<ClassMsgListView>({ dateLabel_->frame().maxX() + 10, 25, 0, 0 });
    msgList_->setBackgroundColor(ui::Color::white());
    contentView().addSubview(msgList_);
}

void ClassMsgListCell::bindCellData()
{
    DataTableCell::bindCellData();
    const DataItemPtr& day = detail();
    if (!day)
        return;
    dateLabel_->setAttributedText(timelineDayText(day->getString("createDateStr")));
    dateLabel_->setFrame({ 20, 25, 0, 0 });
    dateLabel_->sizeToFit();
    dateLabel_->setFrame({ 20, 25, kDayDateWidth, dateLabel_->frame().height() });
    UILabelORV::autoFitHeight(*dateLabel_);

    auto posts = day->getDataItemArray("clist");
    const double left = dateLabel_->frame().maxX() + 10;
    msgList_->setFrame({ left, dateLabel_->frame().y(), listWidth() - kDayDateWidth - 20,
        ClassMsgListView::heightForClassMsg(posts) });
    msgList_->setClassMsg(posts);
}
