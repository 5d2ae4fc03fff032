#include "CourseDetailCommentCell.h"

#include "kit/category/NSString+Misc.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "kit/util/StringLinesUtil.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "shared/image/ImageMine.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {

std::string orDash(const std::string& text)
{
    return text.empty() ? "-" : text;
}

} // namespace

double CourseDetailCommentCell::heightForContent(const std::string& content, double listWidth)
{
    const double height = StringLinesUtil::heightForLineNum(1, 14) + StringLinesUtil::heightForLineNum(1, 11)
        + NSStringMisc::sizeWithFontSize(content, 12, listWidth - 66).height + 30;
    return std::max(kMinimumHeight, height);
}

double CourseDetailCommentCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto item = listView.dataOfIndexPath(indexPath);
    return heightForContent(item ? item->getString("content") : std::string(), listView.frame().size.width);
}

void CourseDetailCommentCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    line_ = ViewUtil::lineGrayHorizontal(0);
    contentView().addSubview(line_);
    avatar_ = ui::ImageView::create({ 10, 0, 36, 36 });
    avatar_->layer().cornerRadius = 18;
    avatar_->setClipsToBounds(true);
    contentView().addSubview(avatar_);
    nameLabel_ = ui::Label::create();
    nameLabel_->setFont(ui::Font::systemFont(14));
    nameLabel_->setTextColor(ui::Color::black());
    nameLabel_->setNumberOfLines(0);
    contentView().addSubview(nameLabel_);
    dateLabel_ = ui::Label::create();
    dateLabel_->setFont(ui::Font::systemFont(11));
    dateLabel_->setTextColor(UIColorORV::fromString(std::string("#797979")).value_or(ui::Color::gray()));
    contentView().addSubview(dateLabel_);
    contentLabel_ = ui::Label::create();
    contentLabel_->setFont(ui::Font::systemFont(12));
    contentLabel_->setTextColor(UIColorORV::fromString(std::string("#5E5E5E")).value_or(ui::Color::gray()));
    contentLabel_->setNumberOfLines(0);
    contentView().addSubview(contentLabel_);
}

void CourseDetailCommentCell::bindCellData()
{
    DataTableCell::bindCellData();
    const DataItemPtr& item = detail();
    auto placeholder = ImageMine::mine_mom_circle_headpic();
    const std::string url = item ? item->getString("headImgUrl") : std::string();
    if (url.empty())
        avatar_->setImage(placeholder);
    else
        ImageMaxInnerSquareLoader::loader()->load(url).placeholder(placeholder).error(placeholder).into(avatar_);
    nameLabel_->setText(orDash(item ? item->getString("nickName") : std::string()));
    dateLabel_->setText(orDash(item ? item->getString("createDate") : std::string()));
    contentLabel_->setText(orDash(item ? item->getString("content") : std::string()));
    setNeedsLayout();
}

void CourseDetailCommentCell::layoutSubviews()
{
    DataTableCell::layoutSubviews();
    if (!nameLabel_)
        return;
    const double width = listWidth();
    const double height = heightForContent(detail() ? detail()->getString("content") : std::string(), width);
    line_->setFrame({ 10, 0, width - 10, line_->frame().size.height });
    avatar_->setFrame({ 10, (height - 36) / 2, 36, 36 });
    const double left = avatar_->frame().maxX() + 10;
    const double nameHeight = NSStringMisc::sizeWithFontSize(nameLabel_->text(), 14, width - 76).height;
    nameLabel_->setFrame({ left, 10, width - 76, nameHeight });
    dateLabel_->sizeToFit();
    auto date = dateLabel_->frame();
    date.origin = { left, nameLabel_->frame().maxY() + 5 };
    dateLabel_->setFrame(date);
    const double contentHeight = NSStringMisc::sizeWithFontSize(contentLabel_->text(), 12, width - 66).height;
    contentLabel_->setFrame({ left, date.maxY() + 5, width - 66, contentHeight });
}
