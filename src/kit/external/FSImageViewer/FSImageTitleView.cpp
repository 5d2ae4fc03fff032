/*
 * Draws the caption strip and keeps two separate reasons for it to be out of sight. setText() uses
 * the view's hidden flag for blank captions, while hideView() slides the frame and records that in
 * viewHidden_, so neither undoes the other. The slide is measured from the superview's height, so
 * it needs the strip to be in a view.
 */
#include "FSImageTitleView.h"

#include "kit/category/NSString+Misc.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Label.h"

FSImageTitleView::FSImageTitleView(const ui::Rect& frame)
    : ui::View(frame)
{
    // Dark enough that the white caption reads over a light picture.
    setBackgroundColor(ui::Color(0, 0, 0, 0.55));
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    setOpaque(false);

    label_ = ui::Label::create({ 20, 0, frame.width() - 40, kHeight });
    label_->setAutoresizingMask(ui::FlexibleWidth);
    label_->setTextColor(ui::Color::white());
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setShadowColor(ui::Color::black());
    label_->setShadowOffset({ 0, 1 });
    label_->setBackgroundColor(ui::Color::clear());
    addSubview(label_);

    line_ = ui::View::create({ 0, 0, frame.width(), 1 });
    line_->setAutoresizingMask(ui::FlexibleWidth);
    line_->setBackgroundColor(ui::Color(1, 1, 1, 0.8));
    addSubview(line_);
    setHidden(true);
}

std::shared_ptr<FSImageTitleView> FSImageTitleView::create(const ui::Rect& frame)
{
    return std::make_shared<FSImageTitleView>(frame);
}

void FSImageTitleView::setText(const std::string& text)
{
    text_ = text;
    label_->setText(text);
    // Only the test is trimmed: a caption of spaces hides the strip, but text_ and the label keep
    // the text as given.
    setHidden(NSStringMisc::trim(text).empty());
}

void FSImageTitleView::layoutSubviews()
{
    ui::Rect b = bounds();
    // A strip narrower than the two 20 point margins gets a label of width 0, not a negative one.
    label_->setFrame({ 20, 0, std::max(0.0, b.width() - 40), kHeight });
    line_->setFrame({ 0, 0, b.width(), 1 });
}

void FSImageTitleView::hideView(bool hide)
{
    if (hide == viewHidden_)
        return;
    viewHidden_ = hide;
    ui::View* parent = superview();
    if (!parent)
        return;
    double bottom = parent->bounds().height();
    ui::Rect f = frame();
    // In a parent 480 high, a 40 high strip rests at y 440 and hides at y 480.
    f.origin.y = hide ? bottom : bottom - f.height();
    ui::View::animate(0.2, hide ? ui::AnimationCurve::EaseIn : ui::AnimationCurve::EaseOut,
        os::bindWeak(this, [f](FSImageTitleView& self) { self.setFrame(f); }));
}
