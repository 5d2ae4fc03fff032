#include "CoursewareListCell.h"

#include "CommonStarView.h"

#include "kit/data/model/DataItem.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kListCoverWidth = 133;
constexpr double kListCoverHeight = 100;
} // namespace

void CoursewareListCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    auto& content = contentView();

    pictureView_ = ui::ImageView::create({ 0, 10, kListCoverWidth, kListCoverHeight });
    pictureView_->layer().borderWidth = 2;
    pictureView_->layer().borderColor = CoursewareLook::colour("#cccccc");
    pictureView_->setClipsToBounds(true);
    content.addSubview(pictureView_);

    titleLabel_ = ViewUtil::labelBlack(16);
    content.addSubview(titleLabel_);
    starView_ = CommonStarView::init();
    starView_->setUserInteractionEnabled(false);
    content.addSubview(starView_);
    rangeLabel_ = ViewUtil::labelBlack(12);
    content.addSubview(rangeLabel_);
    schoolLabel_ = ViewUtil::labelBlack(12);
    content.addSubview(schoolLabel_);
    divider_ = CoursewareLook::strip("#cccccc", 0, 0, 1, 14);
    content.addSubview(divider_);
    authorLabel_ = ViewUtil::labelBlack(12);
    content.addSubview(authorLabel_);
    counts_.build(content);
}

void CoursewareListCell::bindCellData()
{
    FlatTableCell::bindCellData();
    const DataItemPtr& item = detail();
    if (!item)
        return;
    const double width = listWidth();
    pictureView_->setFrame({ width - 10 - kListCoverWidth, 10, kListCoverWidth, kListCoverHeight });
    CoursewareLook::loadCover(pictureView_, item->getString("imgUrl"));

    titleLabel_->setText(item->getString("title"));
    titleLabel_->setFrame({ 10, 15, width - 30 - kListCoverWidth, StringLinesUtil::heightForLineNum(1, 16) });

    starView_->setStarCount(int(item->getInt("star")));
    auto star = starView_->frame();
    star.origin.x = pictureView_->frame().minX() - 10 - star.size.width;
    star.origin.y = titleLabel_->frame().maxY() + 10;
    starView_->setFrame(star);

    rangeLabel_->setText(item->getString("rangeStr"));
    rangeLabel_->sizeToFit();
    auto range = rangeLabel_->frame();
    range.origin = { 10, star.center().y - range.size.height / 2 };
    rangeLabel_->setFrame(range);

    authorLabel_->setText(item->getString("userName"));
    authorLabel_->sizeToFit();
    schoolLabel_->setText(item->getString("schoolName"));
    schoolLabel_->sizeToFit();
    auto author = authorLabel_->frame();
    author.origin.y = range.maxY() + 10;
    auto school = schoolLabel_->frame();
    school.origin.x = 10;
    const double excess = author.size.width + school.maxX() + 9 + 8 - pictureView_->frame().minX();
    if (excess > 0)
        school.size.width = std::max(0.0, school.size.width - excess);
    author.origin.x = school.maxX() + 9;
    authorLabel_->setFrame(author);
    school.origin.y = author.center().y - school.size.height / 2;
    schoolLabel_->setFrame(school);
    divider_->setFrame({ school.maxX() + 4, author.center().y - 7, 1, 14 });

    counts_.fill(*item, 10, school.maxY() + 10);
}
