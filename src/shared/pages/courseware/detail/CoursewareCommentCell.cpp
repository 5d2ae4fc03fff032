#include "CoursewareCommentCell.h"

#include "shared/pages/courseware/view/CommonStarView.h"
#include "shared/pages/courseware/view/CoursewareLook.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "shared/image/ImageMine.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

double CoursewareCommentCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto item = listView.dataOfIndexPath(indexPath);
    const std::string content = item ? item->getString("content") : std::string();
    return NSStringMisc::sizeWithFontSize(content, 15, listView.frame().size.width - 22).height + 57;
}

void CoursewareCommentCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    auto& content = contentView();
    avatar_ = ui::ImageView::create({ 10, 10, 32, 32 });
    avatar_->layer().cornerRadius = 16;
    avatar_->setClipsToBounds(true);
    content.addSubview(avatar_);
    nameLabel_ = ui::Label::create();
    nameLabel_->setFont(ui::Font::systemFont(13));
    nameLabel_->setTextColor(CoursewareLook::colour("#666666"));
    content.addSubview(nameLabel_);
    timeLabel_ = ui::Label::create();
    timeLabel_->setFont(ui::Font::systemFont(11));
    timeLabel_->setTextColor(CoursewareLook::colour("#999999"));
    content.addSubview(timeLabel_);
    starView_ = CommonStarView::initWithFrame({ 0, 12, 80, 28 });
    starView_->setUserInteractionEnabled(false);
    content.addSubview(starView_);
    contentLabel_ = ui::Label::create();
    contentLabel_->setFont(ui::Font::systemFont(15));
    contentLabel_->setTextColor(CoursewareLook::colour("#333333"));
    contentLabel_->setNumberOfLines(0);
    content.addSubview(contentLabel_);
}

void CoursewareCommentCell::bindCellData()
{
    FlatTableCell::bindCellData();
    const DataItemPtr& item = detail();
    if (!item)
        return;
    const double width = listWidth();
    auto placeholder = ImageMine::mine_mom_circle_headpic();
    const std::string url = item->getString("headImgUrl");
    if (url.empty())
        avatar_->setImage(placeholder);
    else
        ImageMaxInnerSquareLoader::loader()->load(url).placeholder(placeholder).error(placeholder).into(avatar_);

    nameLabel_->setText(item->getString("nickName"));
    nameLabel_->sizeToFit();
    auto name = nameLabel_->frame();
    name.origin = { avatar_->frame().maxX() + 10, 10 };
    nameLabel_->setFrame(name);
    timeLabel_->setText(item->getString("createDate"));
    timeLabel_->sizeToFit();
    auto time = timeLabel_->frame();
    time.origin = { name.minX(), avatar_->frame().maxY() - time.size.height };
    timeLabel_->setFrame(time);

    starView_->setStarCount(int(item->getInt("star")));
    auto star = starView_->frame();
    star.origin = { width - 20 - star.size.width, 12 };
    starView_->setFrame(star);

    const std::string content = item->getString("content");
    contentLabel_->setText(content);
    contentLabel_->setFrame({ 10, avatar_->frame().maxY() + 5, width - 22,
        NSStringMisc::sizeWithFontSize(content, 15, width - 22).height });
}
