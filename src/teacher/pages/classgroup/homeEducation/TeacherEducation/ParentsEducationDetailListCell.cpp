#include "ParentsEducationDetailListCell.h"

#include "shared/util/SharedPages.h"
#include "teacher/pages/classgroup/MessageImageView.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "kit/util/StringLinesUtil.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "shared/util/ViewUtil.h"
#include "shared/view/LittleVideoView.h"

#include <algorithm>

namespace parentspost_detail {

constexpr double kPostFont = 14;
constexpr int kPostFoldLines = 4;
constexpr int kPostPictures = 1;
constexpr int kPostVideo = 2;
constexpr int kPostNews = 3;
constexpr int kPostActivity = 4;

double headingLine()
{
    return StringLinesUtil::heightForLineNum(1, 15);
}

bool folded(const DataItem& post, double width)
{
    return ParentsEducationDetailListCell::lineNumberOfContent(post.getString("content"), width) > kPostFoldLines
        && !post.getBool("showFullText");
}

} // namespace parentspost_detail

using namespace parentspost_detail;

double ParentsEducationDetailListCell::heightOfStr(const std::string& text, double width)
{
    const auto size = ui::TextMetrics::boundingSize(text, ui::Font::systemFont(kPostFont), width);
    return std::min(size.height, 1000.0);
}

double ParentsEducationDetailListCell::lineNumberOfContent(const std::string& text, double width)
{
    const double one = heightOfStr("1", width);
    return one > 0 ? heightOfStr(text, width) / one : 0;
}

double ParentsEducationDetailListCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto post = listView.dataOfIndexPath(indexPath);
    double h = headingLine() + 20;
    if (!post)
        return h;
    const double width = listView.frame().width() - 40;
    const int type = post->getInt("type");
    const std::string text = post->getString("content");
    if (folded(*post, width))
        h += kPostFoldLines * heightOfStr("1", width) + 15 + 10;
    else if (type != kPostNews && type != kPostActivity && !text.empty())
        h += heightOfStr(text, width) + 10;
    if (type == kPostVideo) {
        h += 160;
    } else if (type == kPostPictures) {
        const double grid = MessageImageView::calcHeight(post->getDataItemArray("pic"));
        if (grid > 1)
            h += grid + 10;
    }
    return h;
}

void ParentsEducationDetailListCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::white());
    const double width = listWidth();

    line_ = ui::View::create({ 0, 0, width, ViewUtil::lineThicknessForScale(ui::Screen::scale()) });
    line_->setBackgroundColor(*UIColorORV::fromString("efeff4"));
    contentView().addSubview(line_);

    heading_ = ui::Label::create({ 10, 10, width - 20, headingLine() });
    heading_->setFont(ui::Font::systemFont(15));
    heading_->setTextColor(*UIColorORV::fromString("333333"));
    heading_->setText("完成内容");
    contentView().addSubview(heading_);

    content_ = ui::Label::create({ 20, headingLine() + 20, width - 40, 0 });
    content_->setFont(ui::Font::systemFont(kPostFont));
    content_->setTextColor(*UIColorORV::fromString("333333"));
    content_->setNumberOfLines(0);
    contentView().addSubview(content_);

    fullText_ = ui::Button::create(ui::ButtonType::Custom, { 20, 0, 28, 15 });
    fullText_->setTitle(std::string("全文"));
    fullText_->titleLabel().setFont(ui::Font::systemFont(kPostFont));
    fullText_->setTitleColor(*UIColorORV::fromString("00d186"));
    fullText_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, &ParentsEducationDetailListCell::showFullContentAction));
    contentView().addSubview(fullText_);

    video_ = LittleVideoView::initWithFrame({ 20, 0, 150, 150 });
    video_->setHidden(true);
    video_->setUserInteractionEnabled(true);
    video_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        os::bindWeak(this, [](ParentsEducationDetailListCell& cell, ui::GestureRecognizer&) { cell.onPlayerTap(); })));
    contentView().addSubview(video_);

    imageView_ = MessageImageView::create();
    imageView_->setFrame({ 20, 0, 150, 150 });
    imageView_->setHidden(true);
    contentView().addSubview(imageView_);
}

void ParentsEducationDetailListCell::bindCellData()
{
    const DataItemPtr& post = detail();
    if (!post)
        return;
    const double width = listWidth() - 40;
    const int type = post->getInt("type");
    const std::string text = post->getString("content");
    content_->setText(text);
    double y = headingLine() + 20;

    if (folded(*post, width)) {
        content_->setHidden(false);
        content_->setNumberOfLines(kPostFoldLines);
        content_->setFrame({ 20, y, width, kPostFoldLines * heightOfStr("1", width) });
        fullText_->setHidden(false);
        fullText_->setFrame({ 20, content_->frame().maxY(), 28, 15 });
        y = fullText_->frame().maxY() + 10;
    } else {
        fullText_->setHidden(true);
        content_->setNumberOfLines(0);
        const double height = text.empty() ? 0 : heightOfStr(text, width);
        content_->setFrame({ 20, y, width, height });
        const bool shown = type != kPostNews && type != kPostActivity && height > 1;
        content_->setHidden(!shown);
        if (shown)
            y = content_->frame().maxY() + 10;
    }

    imageView_->setHidden(true);
    if (type != kPostVideo) {
        video_->setHidden(true);
        if (!video_->videoUrl().empty())
            video_->clear();
    }
    if (type == kPostVideo) {
        video_->setHidden(false);
        video_->setFrame({ 20, y, 150, 150 });
        const std::string url = post->getString("videoUrl");
        if (video_->videoUrl() != url || !video_->player()) {
            video_->silentPlayUrl(url);
            video_->setCornerRadius(0);
        }
    } else if (type == kPostPictures) {
        imageView_->setItems(post->getDataItemArray("pic"));
        if (!imageView_->isHidden()) {
            auto f = imageView_->frame();
            imageView_->setFrame({ 20, y, f.width(), f.height() });
        }
    }
}

void ParentsEducationDetailListCell::showFullContentAction()
{
    const DataItemPtr& post = detail();
    if (!post)
        return;
    post->setBool(true, "showFullText");
    if (auto list = listView())
        list->reloadData();
}

void ParentsEducationDetailListCell::onPlayerTap()
{
    const DataItemPtr& post = detail();
    if (post && !post->getString("videoUrl").empty())
        SharedPages::links().playVideo(ControllerPresenter::presenterFor(*this), post->getString("videoUrl"));
}
