#include "TabSliderItem.h"

#include "kit/category/UIColor+ORV.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Label.h"

TabSliderItem::TabSliderItem(const ui::Rect& frame)
    : ui::View({ frame.origin, { frame.size.width, kHeight } })
{
    setBackgroundColor(ui::Color::clear());
    ui::View::setTag(0);

    title_ = ViewUtil::labelBlack(14);
    title_->setFrame({ 0, 0, frame.size.width, kHeight });
    title_->setTextColor(ui::Color::black());
    title_->setHighlightedTextColor(UIColorORV::fromString("#00d186"));
    title_->setTextAlignment(ui::TextAlignment::Center);
    title_->setAutoresizingMask(ui::FlexibleWidth);
    addSubview(title_);

    line_ = ViewUtil::lineGrayVertical(34);
    ui::Rect lineFrame = line_->frame();
    lineFrame.origin = { 0, 5 };
    line_->setFrame(lineFrame);
    line_->setBackgroundColor(*UIColorORV::fromString("#90BBBBBB"));
    line_->setHidden(true);
    addSubview(line_);
}

std::shared_ptr<TabSliderItem> TabSliderItem::create(const ui::Rect& frame)
{
    return std::make_shared<TabSliderItem>(frame);
}

std::string TabSliderItem::text() const
{
    return title_->text();
}

void TabSliderItem::setText(const std::string& text)
{
    title_->setText(text);
}

void TabSliderItem::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    title_->setHighlighted(highlighted);
}

void TabSliderItem::setTag(int tag)
{
    ui::View::setTag(tag);
    line_->setHidden(tag < 1);
}

void TabSliderItem::touchesBegan(const ui::TouchList& touches, const ui::Event& event)
{
    title_->setHighlighted(true);
    setBackgroundColor(*UIColorORV::fromString("#603BC0B6"));
    ui::View::touchesBegan(touches, event);
}

void TabSliderItem::touchesEnded(const ui::TouchList& touches, const ui::Event& event)
{
    endPress();
    ui::View::touchesEnded(touches, event);
}

void TabSliderItem::touchesCancelled(const ui::TouchList& touches, const ui::Event& event)
{
    endPress();
    ui::View::touchesCancelled(touches, event);
}

void TabSliderItem::endPress()
{
    title_->setHighlighted(highlighted_);
    setBackgroundColor(ui::Color::clear());
}
