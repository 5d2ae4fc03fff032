#include "PersonalHomeCell.h"

#include "SquareButtonView.h"
#include "SquareDetailViewController.h"
#include "SquarePostActions.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "kit/util/StringLinesUtil.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerRectangleLoader.h"
#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/image/ImageCommon.h"
#include "shared/util/ContentShareUtil.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr double kHomeRowBand = 10;
constexpr double kHomeRowButtons = 25;
constexpr double kHomeRowRatio = 0.618;

// The time label is 10 points but stands in a line of 9, in the row's height
// and its layout alike.
double homeRowTimeLine()
{
    return StringLinesUtil::heightForLineNum(1, 9);
}

double homeRowWidth(const DataTableCell& cell)
{
    return cell.listWidth() > 0 ? cell.listWidth() : 375;
}

} // namespace

double PersonalHomeCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto post = listView.dataOfIndexPath(indexPath);
    return post ? heightForPost(*post, listView.frame().width()) : 0;
}

double PersonalHomeCell::heightForPost(const DataItem& post, double width)
{
    double height = homeRowTimeLine() + 20 + 10;
    const std::string text = post.getString("messageContent");
    if (!text.empty())
        height += SquarePostActions::textHeight(text, width - 20) + 10;
    if (!post.getString("coverPicture").empty())
        height += width * kHomeRowRatio + 10;
    return height + kHomeRowButtons + 2 + SquarePostActions::squareLineThickness() + 2;
}

void PersonalHomeCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    const double width = homeRowWidth(*this);
    auto& content = contentView();

    band_ = ui::View::create({ 0, 0, width, kHomeRowBand });
    band_->setBackgroundColor(NSStringConversion::toColor("ececec"));
    content.addSubview(band_);
    timeLabel_ = ViewUtil::labelBlack(10);
    timeLabel_->setTextColor(NSStringConversion::toColor("#bbbbbb"));
    timeLabel_->setFrame({ 10, band_->frame().maxY() + 10, 0, homeRowTimeLine() });
    content.addSubview(timeLabel_);

    shareButton_ = createButtonShare();
    const double shareWidth = shareButton_->frame().width();
    shareButton_->setFrame({ 1.25 * width - 45 - shareWidth, timeLabel_->frame().minY(), shareWidth, kHomeRowButtons });
    content.addSubview(shareButton_);

    textLabel_ = ViewUtil::labelBlack(12);
    textLabel_->setTextColor(NSStringConversion::toColor("#000000"));
    textLabel_->setNumberOfLines(0);
    content.addSubview(textLabel_);
    coverImage_ = ui::ImageView::create({ 0, timeLabel_->frame().maxY() + 10, width, width * kHomeRowRatio });
    coverImage_->setClipsToBounds(true);
    content.addSubview(coverImage_);

    horizontalLine_ = ViewUtil::lineGraySquareHorizontal(width);
    content.addSubview(horizontalLine_);
    niceButton_ = createButtonNice();
    content.addSubview(niceButton_);
    verticalLine_ = ViewUtil::lineGraySquareVertical(28);
    content.addSubview(verticalLine_);
    commentButton_ = createButtonComment();
    content.addSubview(commentButton_);
    bottomLine_ = ViewUtil::lineGrayHorizontal(width);
    content.addSubview(bottomLine_);
}

std::shared_ptr<SquareButtonView> PersonalHomeCell::createButtonNice()
{
    return SquarePostActions::makeButton(SquarePostActions::Button::nice, os::sharedSelf(this));
}

std::shared_ptr<SquareButtonView> PersonalHomeCell::createButtonComment()
{
    return SquarePostActions::makeButton(SquarePostActions::Button::comment, os::sharedSelf(this));
}

std::shared_ptr<SquareButtonView> PersonalHomeCell::createButtonShare()
{
    return SquarePostActions::makeButton(SquarePostActions::Button::share, os::sharedSelf(this));
}

void PersonalHomeCell::bindCellData()
{
    DataTableCell::bindCellData();
    if (!detail() || !band_)
        return;
    const DataItem& post = *detail();
    const double width = homeRowWidth(*this);

    timeLabel_->setText(post.getString("postTime"));
    timeLabel_->sizeToFit();
    timeLabel_->setFrame({ 10, kHomeRowBand + 10, timeLabel_->frame().width(), homeRowTimeLine() });
    double y = timeLabel_->frame().maxY() + 10;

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
        coverImage_->setFrame({ 0, y, width, width * kHomeRowRatio });
        ImageMaxInnerRectangleLoader::loaderWithGoldenRatio()
            ->load(cover)
            .placeholder(ImageCommon::placeholder_rectangle())
            .error(ImageCommon::placeholder_rectangle_error())
            .into(coverImage_);
        y += width * kHomeRowRatio + 10;
    }

    horizontalLine_->setFrame({ 0, y, width, horizontalLine_->frame().height() });
    const bool praised = post.getBool("praiseStatus");
    niceButton_->setHighlighted(praised);
    niceButton_->setEnabled(!praised);
    y += 2;
    const bool commented = post.getBool("commentStatus");
    commentButton_->setHighlighted(commented);
    commentButton_->setEnabled(!commented);
    niceButton_->setText(SquarePostActions::praiseText(post));
    niceButton_->setFrame({ 0, y, niceButton_->frame().width(), kHomeRowButtons });
    verticalLine_->setFrame({ width * 0.5, y, verticalLine_->frame().width(), 28 });
    commentButton_->setText(SquarePostActions::commentText(post));
    commentButton_->setFrame({ niceButton_->frame().maxX() + 1, y, commentButton_->frame().width(), kHomeRowButtons });
    y += kHomeRowButtons + 2;
    bottomLine_->setFrame({ 0, y, width, bottomLine_->frame().height() });
}

void PersonalHomeCell::onTapSquareButtonView(SquareButtonView& button)
{
    if (&button == niceButton_.get())
        onAddNice();
    else if (&button == commentButton_.get())
        onAddComment();
    else if (&button == shareButton_.get())
        onAddShare();
}

void PersonalHomeCell::onAddNice()
{
    auto post = detail();
    if (!post)
        return;
    auto weakCell = os::weakSelf(this);
    SquarePostActions::praise(post, [weakCell, post](bool praised) {
        auto cell = weakCell.lock();
        if (cell && cell->detail() == post)
            cell->bindCellData();
        if (praised)
            os::Environment::current().notificationCenter().post(
                SquareDetailViewController::kSquareDetailViewAddNiceNotify);
    });
}

void PersonalHomeCell::onAddComment()
{
    if (auto page = SquareDetailViewController::openSquareDetail(detail()))
        page->setOpenCommentInputBox(true);
}

void PersonalHomeCell::onAddShare()
{
    ContentShareUtil::shareData(detail());
}
