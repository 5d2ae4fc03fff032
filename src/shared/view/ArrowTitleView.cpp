#include "ArrowTitleView.h"

#include "ArrowTitleViewDelegate.h"

#include "kit/category/UIColor+ORV.h"
#include "shared/image/ImageCommon.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

ArrowTitleView::ArrowTitleView(const ui::Rect&)
    : ui::View({ 0, 0, kWidth, kHeight })
{
    titleView_ = ViewUtil::labelBlack(17);
    titleView_->setTextColor(ui::Color::white());
    titleView_->setHighlightedTextColor(UIColorORV::fromString("#CCCCCC"));
    addSubview(titleView_);

    titleIndicator_ = ui::ImageView::create();
    titleIndicator_->setImage(ImageCommon::icon_address_pick_white());
    titleIndicator_->setHighlightedImage(ImageCommon::icon_address_pick_gray());
    if (auto& image = titleIndicator_->image())
        titleIndicator_->setFrame({ { 0, 0 }, image->size() });
    addSubview(titleIndicator_);

    // Every title answers taps, however it was made: the recognizer lives in
    // this view, so it never outlives what it calls.
    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this](auto&) { onTap(); }));
}

std::shared_ptr<ArrowTitleView> ArrowTitleView::create(std::weak_ptr<ArrowTitleViewDelegate> delegate)
{
    auto view = std::make_shared<ArrowTitleView>();
    view->setDelegate(std::move(delegate));
    return view;
}

std::string ArrowTitleView::title() const
{
    return titleView_->text();
}

void ArrowTitleView::setTitle(const std::string& title)
{
    titleView_->setText(title);
    setNeedsLayout();
}

void ArrowTitleView::setShowIndicator(bool show)
{
    showIndicator_ = show;
    titleIndicator_->setHidden(!show);
    setNeedsLayout();
}

void ArrowTitleView::onTap()
{
    if (auto delegate = delegate_.lock())
        delegate->arrowTitleView(*this);
}

void ArrowTitleView::layoutSubviews()
{
    ui::View::layoutSubviews();
    double width = bounds().size.width;
    double height = bounds().size.height;
    ui::Size arrow = titleIndicator_->frame().size;
    double extra = showIndicator_ ? arrow.width + kArrowGap : 0;

    titleView_->sizeToFit();
    ui::Size title = titleView_->frame().size;
    title.width = std::min(title.width, width - extra);
    double left = (width - extra - title.width) / 2;
    titleView_->setFrame({ left, (height - title.height) / 2, title.width, title.height });
    if (showIndicator_)
        titleIndicator_->setFrame(
            { left + title.width + kArrowGap, (height - arrow.height) / 2, arrow.width, arrow.height });
}

void ArrowTitleView::touchesBegan(const ui::TouchList& touches, const ui::Event& event)
{
    setPressed(true);
    ui::View::touchesBegan(touches, event);
}

void ArrowTitleView::touchesEnded(const ui::TouchList& touches, const ui::Event& event)
{
    setPressed(false);
    ui::View::touchesEnded(touches, event);
}

void ArrowTitleView::touchesCancelled(const ui::TouchList& touches, const ui::Event& event)
{
    setPressed(false);
    ui::View::touchesCancelled(touches, event);
}

void ArrowTitleView::setPressed(bool pressed)
{
    titleView_->setHighlighted(pressed);
    titleIndicator_->setHighlighted(pressed);
}
