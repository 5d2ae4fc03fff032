#include "SquareListCell.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "kit/util/StringLinesUtil.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerRectangleLoader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/image/ImageCommon.h"
#include "shared/image/ImageMine.h"
#include "shared/pages/square/SquareButtonView.h"
#include "shared/pages/square/SquarePostActions.h"
#include "shared/util/ContentShareUtil.h"
#include "shared/util/SharedPages.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr double kSquareRowBand = 10;
constexpr double kSquareRowHead = 60;
constexpr double kSquareRowButtons = 25;
constexpr double kSquareGoldenRatio = 0.618;

double squareRowWidth(const DataTableCell& cell)
{
    const double width = cell.listWidth();
    return width > 0 ? width : 375;
}

} // namespace

double SquareListCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto post = listView.dataOfIndexPath(indexPath);
    return post ? heightForPost(*post, listView.frame().width()) : 0;
}

double SquareListCell::heightForPost(const DataItem& post, double width)
{
    double height = kSquareRowBand + 80;
    if (!post.getString("coverPicture").empty())
        height += width * kSquareGoldenRatio + 10;
    const std::string text = post.getString("messageContent");
    if (!text.empty())
        height += SquarePostActions::textHeight(text, width - 20) + 10;
    return height + kSquareRowButtons + 2 + SquarePostActions::squareLineThickness() + 2;
}

void SquareListCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = squareRowWidth(*this);
    auto& content = contentView();

    band_ = ui::View::create({ 0, 0, width, kSquareRowBand });
    band_->setBackgroundColor(NSStringConversion::toColor("#ECECEC"));
    content.addSubview(band_);
    panel_ = ui::View::create({ 0, kSquareRowBand, width, 0 });
    panel_->setBackgroundColor(ui::Color::white());
    content.addSubview(panel_);

    headImage_ = ui::ImageView::create({ 10, 10, kSquareRowHead, kSquareRowHead });
    headImage_->setUserInteractionEnabled(true);
    headImage_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        os::bindWeak(this, [](SquareListCell& cell, ui::GestureRecognizer&) { cell.onIconTap(); })));
    panel_->addSubview(headImage_);

    const double textLeft = headImage_->frame().maxX() + 10;
    nameLabel_ = ViewUtil::labelBlack(18);
    nameLabel_->setFrame({ textLeft, headImage_->frame().minY() + 5, width - headImage_->frame().maxX() - 20,
        StringLinesUtil::heightForLineNum(1, 18) });
    panel_->addSubview(nameLabel_);
    timeLabel_ = ViewUtil::labelBlack(10);
    timeLabel_->setTextColor(NSStringConversion::toColor("#bbbbbb"));
    timeLabel_->setFrame({ textLeft, nameLabel_->frame().maxY() + 20, 0, StringLinesUtil::heightForLineNum(1, 10) });
    panel_->addSubview(timeLabel_);

    shareButton_ = createButtonShare();
    const double shareWidth = shareButton_->frame().width();
    shareButton_->setFrame(
        { 1.25 * width - 45 - shareWidth, headImage_->frame().minY(), shareWidth, kSquareRowButtons });
    panel_->addSubview(shareButton_);

    textLabel_ = ViewUtil::labelBlack(12);
    textLabel_->setTextColor(NSStringConversion::toColor("#000000"));
    textLabel_->setNumberOfLines(0);
    panel_->addSubview(textLabel_);

    coverImage_ = ui::ImageView::create({ 0, headImage_->frame().maxY() + 10, width, width * kSquareGoldenRatio });
    coverImage_->setClipsToBounds(true);
    panel_->addSubview(coverImage_);

    horizontalLine_ = ViewUtil::lineGraySquareHorizontal(width);
    panel_->addSubview(horizontalLine_);
    niceButton_ = createButtonNice();
    panel_->addSubview(niceButton_);
    verticalLine_ = ViewUtil::lineGraySquareVertical(28);
    panel_->addSubview(verticalLine_);
    commentButton_ = createButtonComment();
    panel_->addSubview(commentButton_);
    bottomLine_ = ViewUtil::lineGrayHorizontal(width);
    panel_->addSubview(bottomLine_);
}

std::shared_ptr<SquareButtonView> SquareListCell::createButtonNice()
{
    return SquarePostActions::makeButton(SquarePostActions::Button::nice, os::sharedSelf(this));
}

std::shared_ptr<SquareButtonView> SquareListCell::createButtonComment()
{
    return SquarePostActions::makeButton(SquarePostActions::Button::comment, os::sharedSelf(this));
}

std::shared_ptr<SquareButtonView> SquareListCell::createButtonShare()
{
    return SquarePostActions::makeButton(SquarePostActions::Button::share, os::sharedSelf(this));
}

void SquareListCell::bindCellData()
{
    DataTableCell::bindCellData();
    if (!detail() || !panel_)
        return;
    const DataItem& post = *detail();
    const double width = squareRowWidth(*this);

    const std::string head = post.getString("headImgUrl");
    if (head.empty())
        headImage_->setImage(ImageMine::mine_mom_circle_headpic());
    else
        ImageMaxInnerSquareLoader::loader()
            ->load(head)
            .placeholder(ImageCommon::placeholder_square())
            .error(ImageMine::mine_mom_circle_headpic())
            .into(headImage_);

    nameLabel_->setText(post.getString("nickName"));
    timeLabel_->setText(post.getString("postTime"));
    timeLabel_->setTextColor(NSStringConversion::toColor("#999999"));
    timeLabel_->sizeToFit();
    shareButton_->setFrame(
        { shareButton_->frame().minX(), headImage_->frame().minY(), shareButton_->frame().width(), kSquareRowButtons });

    double y = 80;
    const std::string text = post.getString("messageContent");
    textLabel_->setHidden(text.empty());
    if (!text.empty()) {
        const double height = SquarePostActions::textHeight(text, width - 20);
        textLabel_->setText(text);
        textLabel_->setFrame({ 10, y, width - 20, height });
        y += height + 10;
    }
    const std::string cover = post.getString("coverPicture");
    coverImage_->setHidden(cover.empty());
    if (!cover.empty()) {
        coverImage_->setFrame({ 0, y, width, width * kSquareGoldenRatio });
        ImageMaxInnerRectangleLoader::loaderWithGoldenRatio()
            ->load(cover)
            .placeholder(ImageCommon::placeholder_rectangle())
            .error(ImageCommon::placeholder_rectangle_error())
            .into(coverImage_);
        y += width * kSquareGoldenRatio + 10;
    }

    horizontalLine_->setFrame({ 0, y, width, horizontalLine_->frame().height() });
    y += 2;
    const bool praised = post.getBool("praiseStatus");
    niceButton_->setHighlighted(praised);
    niceButton_->setEnabled(!praised);
    niceButton_->setText(SquarePostActions::praiseText(post));
    niceButton_->setFrame({ 0, y, niceButton_->frame().width(), kSquareRowButtons });
    verticalLine_->setFrame({ width * 0.5, y, verticalLine_->frame().width(), 28 });
    commentButton_->setEnabled(true);
    commentButton_->setHighlighted(post.getBool("commentStatus"));
    commentButton_->setText(SquarePostActions::commentText(post));
    commentButton_->setFrame(
        { niceButton_->frame().maxX() + 1, y, commentButton_->frame().width(), kSquareRowButtons });
    y += kSquareRowButtons + 2;
    bottomLine_->setFrame({ 0, y, width, bottomLine_->frame().height() });
    panel_->setFrame({ 0, kSquareRowBand, width, y });
}

void SquareListCell::onTapSquareButtonView(SquareButtonView& button)
{
    if (&button == niceButton_.get())
        onAddNice();
    else if (&button == commentButton_.get())
        onAddComment();
    else if (&button == shareButton_.get())
        onAddShare();
}

void SquareListCell::onIconTap()
{
    if (detail())
        SharedPages::links().showPersonalHome(detail()->getString("userId"));
}

void SquareListCell::onAddNice()
{
    auto post = detail();
    if (!post)
        return;
    auto weakCell = os::weakSelf(this);
    SquarePostActions::praise(post, [weakCell, post](bool) {
        // The row is filled again only while it still shows the praised post.
        auto cell = weakCell.lock();
        if (cell && cell->detail() == post)
            cell->bindCellData();
    });
}

void SquareListCell::onAddComment()
{
    SharedPages::links().commentOnSquarePost(detail());
}

void SquareListCell::onAddShare()
{
    ContentShareUtil::shareData(detail());
}
