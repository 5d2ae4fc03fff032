/*
 * Lays out a message row with a picture, a coloured name, up to two lines of content and a time at
 * the right. heightForCell computes the row height from the data alone, before any cell is needed.
 * bindCellView creates the views with provisional frames, bindCellData fills and resizes them for
 * the current item, and layoutSubviews then centres the texts in the final height.
 */
#include "MessageListCell.h"

#include "kit/category/NSString+Misc.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/category/UIView+AdjustPosition.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "kit/util/StringLinesUtil.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "shared/image/ImageMine.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNameFont = 14;
constexpr double kTextFont = 12;
constexpr double kTextGap = 5;

// Room for the time at the right: ten wide characters.
double timeWidth()
{
    return StringLinesUtil::widthForWordsNum(10, kTextFont);
}

// Any group type without its own case, 0 included, gets black.
ui::Color nameColour(int groupType)
{
    switch (groupType) {
    case -200:
        return *UIColorORV::fromString("#008409");
    case -100:
        return ui::Color::blue();
    case -300:
        return ui::Color::red();
    default:
        return ui::Color::black();
    }
}

} // namespace

double MessageListCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto item = listView.dataOfIndexPath(indexPath);
    std::string content = item ? item->getString("content") : std::string();
    double nameLine = StringLinesUtil::heightForLineNum(1, kNameFont);
    double contentHeight = NSStringMisc::sizeWithFontSize(content, kTextFont, listView.bounds().size.width - 80).height;
    double twoLines = StringLinesUtil::heightForLineNum(2, kTextFont);
    // Content counts for at most two lines, matching the label's limit. With a name line of 17,
    // content 43 high and two lines measuring 29, the sum is 17 + 25 + 29 = 71, and kMinHeight
    // wins if it is larger. Rounding up avoids cutting off a fraction of a point.
    return std::ceil(std::max(nameLine + 25 + std::min(contentHeight, twoLines), kMinHeight));
}

void MessageListCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());

    double width = listWidth();
    double time = timeWidth();
    headImageView_ = ui::ImageView::create({ kMargin, kMargin, kPictureSize, kPictureSize });
    headImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    headImageView_->setClipsToBounds(true);
    contentView().addSubview(headImageView_);
    double textLeft = kMargin + kPictureSize + kMargin;

    nameLabel_ = ViewUtil::labelBlack(kNameFont);
    nameLabel_->setFrame({ textLeft, kMargin, width - (kMargin + kPictureSize) - 20 - time,
        StringLinesUtil::heightForLineNum(1, kNameFont) });
    contentView().addSubview(nameLabel_);

    contentLabel_ = ViewUtil::labelBlack(kTextFont);
    contentLabel_->setTextColor(*UIColorORV::fromString("#5e5e5e"));
    contentLabel_->setNumberOfLines(2);
    // The top depends on the name label's frame, so that label must be placed first. The one-line
    // height is provisional until bindCellData measures the text.
    contentLabel_->setFrame({ textLeft, kMargin + nameLabel_->frame().size.height + kTextGap,
        width - 20 - (kMargin + kPictureSize), StringLinesUtil::heightForLineNum(1, kTextFont) });
    contentView().addSubview(contentLabel_);

    timeLabel_ = ViewUtil::labelBlack(kTextFont);
    timeLabel_->setFrame({ width - kMargin - time, kMargin, time, StringLinesUtil::heightForLineNum(1, kTextFont) });
    contentView().addSubview(timeLabel_);
}

void MessageListCell::bindCellData()
{
    FlatTableCell::bindCellData();
    const DataItemPtr& item = detail();
    if (!item)
        return;
    double width = listWidth();

    nameLabel_->setTextColor(nameColour(item->getInt("groupType")));
    std::string headImgUrl = item->getString("headImgUrl");
    auto placeholder = ImageMine::mine_baby_square_headpic_default();
    // The placeholder is set even without an address, so a reused cell does not keep the previous
    // item's picture.
    if (headImgUrl.empty()) {
        headImageView_->setImage(placeholder);
    } else {
        ImageMaxInnerSquareLoader::loader()
            ->load(headImgUrl)
            .placeholder(placeholder)
            .error(placeholder)
            .into(headImageView_);
    }

    nameLabel_->setText(item->getString("name"));

    double contentWidth = width - 20 - (kMargin + kPictureSize);
    contentLabel_->setText(item->getString("content"));
    ui::Rect content = contentLabel_->frame();
    // The height of 1e6 is in effect unlimited, leaving the label's two-line limit to bound the
    // result. The width is then put back to the full column, as fitting may narrow it.
    content.size = contentLabel_->sizeThatFits({ contentWidth, 1e6 });
    content.size.width = contentWidth;
    contentLabel_->setFrame(content);

    timeLabel_->setText(item->getString("createDateStr"));
    timeLabel_->sizeToFit();
    // Fitting changes the width, so the right edge is set again afterwards.
    UIViewMisc::setRight(*timeLabel_, width - kMargin);
    setNeedsLayout();
}

void MessageListCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    // Layout can run before bindCellView has made the labels. Testing one is enough, because both
    // are created in that same method.
    if (nameLabel_)
        UIViewAdjustPosition::makeSubviewsVerticalCenter(contentView(), { nameLabel_, contentLabel_ });
}
