#include "CousewareCell.h"

#include "CommonStarView.h"
#include "CousewareCellDelegate.h"

#include "platform/os/WeakSelf.h"
#include "shared/pages/courseware/detail/CoursewareDownloadView.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/image/ImageCourseware.h"
#include "shared/util/ContentShareUtil.h"
#include "shared/util/UserInfo.h"
#include "shared/util/ViewUtil.h"
#include "shared/view/tag/TagBoard.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {
constexpr double kCardCoverWidth = 133;
constexpr double kCardCoverHeight = 100;
} // namespace

double CousewareCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto item = listView.dataOfIndexPath(indexPath);
    const double tags = item ? TagBoard::calcHeight(item->getDataItemArray("tagList"), listView.frame().size.width) : 0;
    return StringLinesUtil::heightForLineNum(1, 16) + 2 * StringLinesUtil::heightForLineNum(1, 12) + 115 + tags;
}

void CousewareCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    auto& content = contentView();
    auto weak = os::weakSelf(this);

    content.addSubview(CoursewareLook::strip("#efeff4", 0, 0, 10000, 10));
    pictureView_ = ui::ImageView::create({ 0, 10, kCardCoverWidth, kCardCoverHeight });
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

    pointLabel_ = ViewUtil::labelBlack(10);
    pointLabel_->setTextColor(CoursewareLook::colour("#666666"));
    content.addSubview(pointLabel_);
    diamond_ = ui::ImageView::create();
    diamond_->setImage(ImageCourseware::course_diamond());
    content.addSubview(diamond_);

    shareButton_ = ui::Button::create(ui::ButtonType::Custom, { 10, 0, 30, 30 });
    shareButton_->setImage(ImageCourseware::icon_share());
    shareButton_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, [](CousewareCell& self) { self.onShare(); }));
    content.addSubview(shareButton_);
    downloadButton_ = ui::Button::create(ui::ButtonType::Custom, { 0, 0, 30, 30 });
    downloadButton_->setImage(ImageCourseware::icon_download());
    downloadButton_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, [](CousewareCell& self) { self.onDownLoad(); }));
    content.addSubview(downloadButton_);

    line_ = CoursewareLook::strip("#d7d7d7", 0, 0, 0, 1);
    content.addSubview(line_);
    tagBoard_ = TagBoard::initWithFrame({ 0, 0, 0, 0 });
    tagBoard_->setBackgroundColor(ui::Color::clear());
    tagBoard_->clickTagAtIndex = [weak](const DataItemPtr& tag) {
        auto self = weak.lock();
        auto list = self ? self->listView() : nullptr;
        auto page = list ? std::dynamic_pointer_cast<CousewareCellDelegate>(list->ctrl()) : nullptr;
        if (!page)
            return false;
        page->searchCourseware(tag);
        return true;
    };
    content.addSubview(tagBoard_);
}

void CousewareCell::bindCellData()
{
    DataTableCell::bindCellData();
    const DataItemPtr& item = detail();
    if (!item)
        return;
    const double width = listWidth();
    const double coverLeft = width - 10 - kCardCoverWidth;
    titleLabel_->setText(item->getString("title"));
    titleLabel_->setFrame({ 10, 20, width - 30 - kCardCoverWidth, StringLinesUtil::heightForLineNum(1, 16) });

    starView_->setStarCount(int(item->getInt("star")));
    auto star = starView_->frame();
    star.origin = { coverLeft - 10 - star.size.width, titleLabel_->frame().maxY() + 10 };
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
    const double excess = author.size.width + school.maxX() + 10 + 10 - coverLeft;
    if (excess > 0)
        school.size.width = std::max(0.0, school.size.width - excess);
    author.origin.x = school.maxX() + 8;
    authorLabel_->setFrame(author);
    school.origin.y = author.center().y - school.size.height / 2;
    schoolLabel_->setFrame(school);
    divider_->setFrame({ school.maxX() + 4, author.center().y - 7, 1, 14 });
    layOutView();
}

void CousewareCell::layOutView()
{
    const DataItemPtr& item = detail();
    const double width = listWidth();
    const double coverLeft = width - 10 - kCardCoverWidth;
    const double rowTop = schoolLabel_->frame().maxY() + 10;
    counts_.fill(*item, 10, rowTop);

    pointLabel_->setText(item->getString("point"));
    pointLabel_->sizeToFit();
    auto point = pointLabel_->frame();
    point.origin = { coverLeft - 5 - 20, rowTop };
    pointLabel_->setFrame(point);
    const ui::Size diamondSize = diamond_->image() ? diamond_->image()->size() : ui::Size { 10, 9 };
    diamond_->setFrame(
        { point.minX() - 5 - 10, point.center().y - diamondSize.height / 2, diamondSize.width, diamondSize.height });
    const double centre = point.center().y;
    for (const auto& button : { counts_.like, counts_.download, counts_.comment }) {
        auto frame = button->frame();
        frame.origin.y = centre - frame.size.height / 2;
        button->setFrame(frame);
    }

    const ui::Size downloadSize
        = ImageCourseware::icon_download() ? ImageCourseware::icon_download()->size() : ui::Size { 30, 30 };
    downloadButton_->setFrame({ 10 + 30 + 20, counts_.bottom() + 10, downloadSize.width, downloadSize.height });
    shareButton_->setFrame({ 10, downloadButton_->frame().center().y - 15, 30, 30 });

    line_->setFrame({ 0, shareButton_->frame().maxY() + 10, width, 1 });
    auto tags = item->getDataItemArray("tagList");
    tagBoard_->setFrame({ 0, line_->frame().maxY(), width, 0 });
    tagBoard_->setItems(tags);
    const bool hasTags = TagBoard::calcHeight(tags, width) > 0;
    tagBoard_->setHidden(!hasTags);
    line_->setHidden(!hasTags);

    pictureView_->setFrame(
        { coverLeft, (line_->frame().maxY() - 10) / 2 - 50 + 10, kCardCoverWidth, kCardCoverHeight });
    CoursewareLook::loadCover(pictureView_, item->getString("imgUrl"));
}

void CousewareCell::onShare()
{
    if (detail())
        ContentShareUtil::shareDataShowShareORV(ControllerPresenter::presenterFor(*this), detail(), true);
}

void CousewareCell::onDownLoad()
{
    if (!detail() || !UserInfo::hasLogined())
        return;
    auto dialog
        = CoursewareDownloadView::showCoursewareDownloadView(ControllerPresenter::presenterFor(*this), detail());
    std::weak_ptr<ListView> list = listView();
    if (dialog)
        dialog->setMyBlock([list](const DataItemPtr&) {
            if (auto owner = list.lock())
                owner->reloadData();
        });
}
