#include "eliteSchoolCell.h"

#include "platform/os/WeakSelf.h"
#include "shared/pages/courseware/view/CoursewareLook.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/listview/ListView.h"
#include "kit/util/StringLinesUtil.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerRectangleLoader.h"
#include "shared/image/ImageCourseware.h"
#include "shared/image/ImageMine.h"
#include "shared/util/Setting.h"
#include "shared/util/SharedPages.h"
#include "shared/util/ViewUtil.h"
#include "shared/view/tag/TagBoard.h"

#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <vector>

namespace {

constexpr double kEliteMargin = 12;
constexpr double kIntroFont = 14;

// Byte offsets of the character starts of a UTF-8 text, and its end.
std::vector<std::size_t> characterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

DataItemPtr firstCourseware(const DataItemPtr& record)
{
    auto list = record ? record->getDataItemArray("list") : nullptr;
    return list && !list->isEmpty() ? list->getItem(0) : nullptr;
}

} // namespace

double eliteSchoolCell::pictureWidth(double listWidth)
{
    return listWidth * 347 / 750;
}

std::size_t eliteSchoolCell::besideLength(const std::string& text, double width, double height)
{
    if (NSStringMisc::sizeWithFontSize(text, kIntroFont, width).height <= height)
        return text.size();
    const auto starts = characterStarts(text);
    std::size_t low = 0;
    std::size_t high = starts.size() - 1;
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (NSStringMisc::sizeWithFontSize(std::string_view(text).substr(0, starts[mid]), kIntroFont, width).height
            <= height)
            low = mid;
        else
            high = mid - 1;
    }
    return starts[low];
}

double eliteSchoolCell::introductionHeight(const std::string& text, double listWidth)
{
    const double picture = pictureWidth(listWidth);
    const double besideWidth = listWidth - 34 - picture;
    const double besideHeight = 10 + 0.75 * picture;
    const std::size_t beside = besideLength(text, besideWidth, besideHeight);
    const double top = NSStringMisc::sizeWithFontSize(text.substr(0, beside), kIntroFont, besideWidth).height;
    if (beside == text.size())
        return top;
    return std::max(top, besideHeight)
        + NSStringMisc::sizeWithFontSize(text.substr(beside), kIntroFont, listWidth - 2 * kEliteMargin).height;
}

double eliteSchoolCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto record = listView.dataOfIndexPath(indexPath);
    const double width = listView.frame().size.width;
    const double picture = pictureWidth(width);
    const double text = introductionHeight(record ? record->getString("description") : std::string(), width);
    double height = StringLinesUtil::heightForLineNum(1, 18) + 20 + std::max(text, 0.75 * picture) + 10 + 20;
    if (auto first = firstCourseware(record))
        height += StringLinesUtil::heightForLineNum(1, 15) + 10
            + TagBoard::calcHeight(first->getDataItemArray("tagList"), width);
    return height;
}

void eliteSchoolCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    auto& content = contentView();
    auto onMore = os::bindWeak(this, [](eliteSchoolCell& self, ui::GestureRecognizer&) { self.showMore(); });

    textView_ = ui::View::create();
    textView_->setUserInteractionEnabled(false);
    content.addSubview(textView_);
    besideLabel_ = ViewUtil::labelBlack(kIntroFont);
    besideLabel_->setNumberOfLines(0);
    textView_->addSubview(besideLabel_);
    belowLabel_ = ViewUtil::labelBlack(kIntroFont);
    belowLabel_->setNumberOfLines(0);
    textView_->addSubview(belowLabel_);

    nameLabel_ = ViewUtil::labelBlack(18);
    content.addSubview(nameLabel_);
    pictureView_ = ui::ImageView::create();
    pictureView_->layer().borderWidth = 2;
    pictureView_->layer().borderColor = CoursewareLook::colour("#e5e5e5");
    pictureView_->setClipsToBounds(true);
    content.addSubview(pictureView_);
    line_ = CoursewareLook::strip("#dddddd", 0, 0, 0, 1);
    content.addSubview(line_);
    mark_ = ui::View::create({ kEliteMargin, 0, 4, 15 });
    mark_->setBackgroundColor(Setting::themeColor());
    content.addSubview(mark_);

    moreIcon_ = ui::ImageView::create({ 0, 0, 8, 12 });
    moreIcon_->setImage(ImageCourseware::courseware_show_more_iocn());
    moreIcon_->setUserInteractionEnabled(true);
    moreIcon_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(onMore));
    content.addSubview(moreIcon_);
    moreLabel_ = ViewUtil::labelBlack(12);
    moreLabel_->setTextColor(Setting::themeColor());
    moreLabel_->setTextAlignment(ui::TextAlignment::Right);
    moreLabel_->setText("更多课件");
    moreLabel_->setUserInteractionEnabled(true);
    moreLabel_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(onMore));
    content.addSubview(moreLabel_);
    coursewareTitle_ = ViewUtil::labelBlack(15);
    coursewareTitle_->setTextColor(CoursewareLook::colour("#333333"));
    coursewareTitle_->setUserInteractionEnabled(true);
    coursewareTitle_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        os::bindWeak(this, [](eliteSchoolCell& self, ui::GestureRecognizer&) { self.onCoursewareTitle(); })));
    content.addSubview(coursewareTitle_);
    tagBoard_ = TagBoard::initWithFrame({ 0, 0, 0, 0 });
    tagBoard_->setBackgroundColor(ui::Color::clear());
    content.addSubview(tagBoard_);
    divider_ = CoursewareLook::strip("#eeeeee", 0, 0, 0, 15);
    content.addSubview(divider_);
}

void eliteSchoolCell::bindCellData()
{
    DataTableCell::bindCellData();
    const DataItemPtr& record = detail();
    if (!record)
        return;
    const double width = listWidth();
    const double picture = pictureWidth(width);

    nameLabel_->setText(record->getString("name"));
    nameLabel_->sizeToFit();
    nameLabel_->setFrame({ kEliteMargin, 10, std::min(nameLabel_->frame().size.width, width - 24),
        double(StringLinesUtil::heightForLineNum(1, 18)) });
    const double nameBottom = nameLabel_->frame().maxY();

    pictureView_->setFrame({ width - 12 - picture, nameBottom + 20, picture, 0.75 * picture });
    auto placeholder = ImageMine::mine_baby_square_headpic_default();
    const std::string url = record->getString("imgUrl");
    if (url.empty())
        pictureView_->setImage(placeholder);
    else
        ImageMaxInnerRectangleLoader::loaderWithRatio(4.0 / 3.0)
            ->load(url)
            .placeholder(placeholder)
            .error(placeholder)
            .into(pictureView_);

    // The introduction is made anew on every fill: beside the picture first,
    // then what is left at the full width below it.
    const std::string text = record->getString("description");
    const double besideWidth = width - 34 - picture;
    const ui::Rect excluded = { width - 24 - picture, 10, picture, 0.75 * picture };
    const std::size_t beside = besideLength(text, besideWidth, excluded.maxY());
    besideLabel_->setText(text.substr(0, beside));
    const double besideHeight = NSStringMisc::sizeWithFontSize(besideLabel_->text(), kIntroFont, besideWidth).height;
    besideLabel_->setFrame({ 0, 0, besideWidth, besideHeight });
    belowLabel_->setText(text.substr(beside));
    const double belowTop = beside == text.size() ? besideHeight : std::max(besideHeight, excluded.maxY());
    const double belowHeight = NSStringMisc::sizeWithFontSize(belowLabel_->text(), kIntroFont, width - 24).height;
    belowLabel_->setFrame({ 0, belowTop, width - 24, belowHeight });
    belowLabel_->setHidden(beside == text.size());
    textView_->setFrame({ kEliteMargin, nameBottom + 10, width - 24, introductionHeight(text, width) });

    line_->setFrame({ 0, std::max(textView_->frame().maxY(), pictureView_->frame().maxY()) + 10, width, 1 });

    auto first = firstCourseware(record);
    for (const auto& view :
        std::initializer_list<std::shared_ptr<ui::View>> { mark_, moreIcon_, moreLabel_, coursewareTitle_, tagBoard_ })
        view->setHidden(!first);
    if (!first) {
        divider_->setFrame({ 0, line_->frame().minY(), width, 15 });
        return;
    }
    mark_->setFrame({ kEliteMargin, line_->frame().maxY() + 10, 4, 15 });
    const double centre = mark_->frame().center().y;
    moreIcon_->setFrame({ width - 10 - 8, centre - 6, 8, 12 });
    moreLabel_->sizeToFit();
    auto more = moreLabel_->frame();
    more.size.height += 8;
    more.origin = { moreIcon_->frame().minX() - 5 - more.size.width, centre - more.size.height / 2 };
    moreLabel_->setFrame(more);
    coursewareTitle_->setText(first->getString("title"));
    coursewareTitle_->sizeToFit();
    auto title = coursewareTitle_->frame();
    title.size.height += 8;
    title.origin.x = mark_->frame().maxX() + 5;
    title.size.width = more.minX() - 7 - title.origin.x;
    title.origin.y = centre - title.size.height / 2;
    coursewareTitle_->setFrame(title);

    auto tags = first->getDataItemArray("tagList");
    tagBoard_->setFrame({ 0, title.maxY(), width, 0 });
    tagBoard_->setItems(tags);
    const bool hasTags = TagBoard::calcHeight(tags, width) > 0;
    tagBoard_->setHidden(!hasTags);
    divider_->setFrame({ 0, hasTags ? tagBoard_->frame().maxY() : title.maxY(), width, 15 });
}

ui::Rect eliteSchoolCell::exclusionPath() const
{
    const double width = listWidth();
    const double picture = pictureWidth(width);
    return { width - 24 - picture, 10, picture, 0.75 * picture };
}

void eliteSchoolCell::showMore()
{
    if (detail())
        SharedPages::links().showCoursewareOfTag(ControllerPresenter::presenterFor(*this), detail());
}

void eliteSchoolCell::onCoursewareTitle()
{
    if (auto first = firstCourseware(detail()))
        SharedPages::links().showCoursewareDetail(ControllerPresenter::presenterFor(*this), first);
}
