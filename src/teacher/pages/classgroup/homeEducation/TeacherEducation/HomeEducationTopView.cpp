#include "HomeEducationTopView.h"

#include "kit/data/model/DataItem.h"
#include "kit/util/StringLinesUtil.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "shared/util/ViewUtil.h"
#include "shared/view/LaceView.h"

std::shared_ptr<HomeEducationTopView> HomeEducationTopView::create(const ui::Rect& frame)
{
    auto view = std::make_shared<HomeEducationTopView>();
    view->setFrame(frame);
    view->build();
    return view;
}

void HomeEducationTopView::build()
{
    const double s = ui::Screen::kWidth;
    title_ = ui::Label::create();
    title_->setFont(ui::Font::systemFont(16));
    title_->setTextColor(ui::Color::hex(0x333333));
    addSubview(title_);
    line_ = ViewUtil::lineGrayHorizontal(s);
    addSubview(line_);
    content_ = ui::Label::create();
    content_->setFont(ui::Font::systemFont(14));
    content_->setTextColor(ui::Color::hex(0x333333));
    content_->setNumberOfLines(0);
    addSubview(content_);
    bgView_ = LaceView::initWithFrame({ 0, 0, s, 15 });
    bgView_->setBackgroundColor(ui::Color::hex(0xefeff4));
    addSubview(bgView_);
}

void HomeEducationTopView::setupData(const DataItemPtr& detail)
{
    const double s = ui::Screen::kWidth;
    const double h16 = StringLinesUtil::heightForLineNum(1, 16);
    title_->setText(detail ? detail->getString("name") : std::string());
    // One line, fitted to the text but never wider than the screen allows.
    const auto titleSize = ui::TextMetrics::boundingSize(title_->text(), ui::Font::systemFont(16), s - 20, 1);
    title_->setFrame({ 10, 10, titleSize.width, h16 });

    auto l = line_->frame();
    line_->setFrame({ 0, title_->frame().maxY() + 10, s, l.height() });

    const std::string text = detail ? detail->getString("taskContent") : std::string();
    content_->setText(text);
    const double contentHeight
        = text.empty() ? 0 : ui::TextMetrics::boundingSize(text, ui::Font::systemFont(14), s - 20).height;
    content_->setFrame({ 10, line_->frame().maxY() + 10, s - 20, contentHeight });

    bgView_->setFrame({ 0, content_->frame().maxY() + 10, s, 15 });
    auto f = frame();
    f.size.height = 2 * h16 + contentHeight + 55;
    setFrame(f);
}
