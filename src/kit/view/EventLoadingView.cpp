/*
 * Switches a single view between a loading row and an error state made of a text, an optional
 * picture and a button as large as the view. Both show methods first hide everything, then lay out
 * and reveal what their state needs, and settle the view's height from maxHeight_ or, when that is
 * not positive, from the visible subviews. A tap on the button goes through tryReloadData to the
 * weakly held delegate; the view does not return to the loading state by itself.
 */
#include "kit/view/EventLoadingView.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/constant/LibStrings.h"
#include "kit/view/UILoadingView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {

// The gap above the first item of the error state, and also below the last one when the height
// follows the content.
constexpr double kTop = 14;
constexpr double kMinLabelHeight = 16;

ui::Color grayText()
{
    return UIColorORV::fromString(std::string("#858381")).value_or(ui::Color::black());
}

} // namespace

EventLoadingView::EventLoadingView(std::weak_ptr<EventLoadingViewDelegate> delegate, double width, double height)
    : ui::View(ui::Rect { 0, 0, width, 0 })
    , maxHeight_(height)
    , errorImageView_(ui::ImageView::create())
    , reloadButton_(ui::Button::create())
    , errorLabel_(ui::Label::create())
    , loadingView_(UILoadingView::create())
    , delegate_(std::move(delegate))
{
    errorLabel_->setTextColor(grayText());
    errorLabel_->setFont(ui::Font::systemFont(12));
    errorLabel_->setBackgroundColor(ui::Color::clear());
    errorLabel_->setTextAlignment(ui::TextAlignment::Center);
    errorLabel_->setNumberOfLines(0);
    loadingView_->setTextColor(grayText());
    loadingView_->setBackgroundColor(ui::Color::clear());
    loadingView_->label()->setFont(ui::Font::systemFont(12));
    loadingView_->setCenterAlign(true);
    addSubview(reloadButton_);
    addSubview(errorImageView_);
    addSubview(errorLabel_);
    addSubview(loadingView_);
    reloadButton_->setHidden(true);
    errorImageView_->setHidden(true);
    errorLabel_->setHidden(true);
    setBackgroundColor(ui::Color::clear());
    // Runs last because the height may be worked out from the subviews, which must have been added
    // by then.
    showLoadingText(std::nullopt);
}

// The tap handler needs a weak pointer to a view that a shared_ptr already owns, so it is wired
// here and not in the constructor. A strong capture would make a cycle: the view owns the button,
// and the button keeps the handler.
std::shared_ptr<EventLoadingView> EventLoadingView::create(
    std::weak_ptr<EventLoadingViewDelegate> delegate, double width, double height)
{
    auto view = std::make_shared<EventLoadingView>(std::move(delegate), width, height);
    std::weak_ptr<EventLoadingView> weak = view;
    view->reloadButton_->addTarget(ui::ControlEvent::TouchUpInside, [weak] {
        if (auto v = weak.lock())
            v->tryReloadData();
    });
    return view;
}

std::shared_ptr<EventLoadingView> EventLoadingView::viewForDelegate(
    std::weak_ptr<EventLoadingViewDelegate> delegate, double width)
{
    return create(std::move(delegate), width, 0);
}

std::shared_ptr<EventLoadingView> EventLoadingView::viewForDelegate(
    std::weak_ptr<EventLoadingViewDelegate> delegate, ui::Size size)
{
    return create(std::move(delegate), size.width, size.height);
}

void EventLoadingView::hiddenAll()
{
    errorLabel_->setHidden(true);
    reloadButton_->setHidden(true);
    loadingView_->setHidden(true);
    errorImageView_->setHidden(true);
}

void EventLoadingView::showLoadingText(const std::optional<std::string>& text)
{
    hiddenAll();
    double width = frame().width();
    loadingView_->setFrame({ 0, 0, width, 44 });
    loadingView_->setText(text && !text->empty() ? *text : LibStrings::get_common_text_loading());
    loadingView_->setHidden(false);
    if (maxHeight_ > 0) {
        ui::Rect f = frame();
        ui::View::setFrame({ f.x(), f.y(), f.width(), maxHeight_ });
    } else {
        // Hidden views are not counted, so an error text or picture left from an earlier failure
        // does not stretch the loading state.
        heightFromSubViews(0);
    }
}

// Example with an 80-point-high picture and a 30-point text. With no fixed height the picture
// starts at 14, the text at 14 + 80 + 10 = 104, and the view is 104 + 30 + 14 = 148 high. With a
// fixed height of 200 the block is 90 + 30 = 120 high, so the picture starts at 40 and the text at
// 130.
void EventLoadingView::showErrorText(const std::optional<std::string>& text, const ui::ImagePtr& errorImage)
{
    hiddenAll();
    errorLabel_->setHidden(false);
    double width = frame().width();
    double pictureBlock = 0;
    bool picture = errorImage && errorImage->size().width > 0 && errorImage->size().height > 0;
    if (picture) {
        ui::Size size = errorImage->size();
        errorImageView_->setImage(errorImage);
        errorImageView_->setFrame({ (width - size.width) * 0.5, kTop, size.width, size.height });
        errorImageView_->setHidden(false);
        pictureBlock = size.height + 10;
    }
    std::string shown = text && !text->empty() ? *text : LibStrings::get_common_text_data_is_error();
    errorLabel_->setText(shown);
    double labelWidth = width - 20;
    // The huge height leaves the measurement bound by the width alone, so a long text reports its
    // full wrapped height.
    double labelHeight = errorLabel_->sizeThatFits({ labelWidth, 1e6 }).height;
    double labelTop = picture ? errorImageView_->frame().maxY() + 10 : kTop;
    errorLabel_->setFrame({ 10, labelTop, labelWidth, labelHeight });

    ui::Rect f = frame();
    if (maxHeight_ > 0) {
        ui::View::setFrame({ f.x(), f.y(), f.width(), maxHeight_ });
        // The picture and the text as one block, centred.
        double top = (maxHeight_ - (pictureBlock + labelHeight)) * 0.5;
        if (picture) {
            ui::Rect p = errorImageView_->frame();
            errorImageView_->setFrame({ (width - p.width()) * 0.5, top, p.width(), p.height() });
            top += pictureBlock;
        }
        errorLabel_->setFrame({ 10, top, labelWidth, labelHeight });
    } else {
        if (labelHeight < kMinLabelHeight)
            errorLabel_->setFrame({ 10, labelTop, labelWidth, kMinLabelHeight });
        heightFromSubViews(kTop);
    }
    // Comes after the height is settled, because the button copies it. The button is still hidden
    // during heightFromSubViews, so its previous frame cannot keep the view too tall.
    reloadButton_->setFrame({ 0, 0, width, frame().height() });
    reloadButton_->setHidden(false);
}

void EventLoadingView::tryReloadData()
{
    if (auto delegate = delegate_.lock())
        delegate->reloadByEventLoadingView(*this);
}

// A positive maxHeight_ overrides the height asked for. The loading row, text and button take the
// new width but keep their origin and height. The show methods call ui::View::setFrame directly
// and so skip this widening.
void EventLoadingView::setFrame(const ui::Rect& frame)
{
    double height = maxHeight_ > 0 ? maxHeight_ : frame.height();
    ui::View::setFrame({ frame.x(), frame.y(), frame.width(), height });
    double width = frame.width();
    auto widen = [width](ui::View& view) {
        ui::Rect f = view.frame();
        if (f.width() != width)
            view.setFrame({ f.x(), f.y(), width, f.height() });
    };
    widen(*loadingView_);
    widen(*errorLabel_);
    widen(*reloadButton_);
}

// Uses the lowest bottom edge among the visible subviews, ignoring those with an empty 0 x 0
// frame. When none counts, the height is bottomMargin alone.
void EventLoadingView::heightFromSubViews(double bottomMargin)
{
    double bottom = 0;
    for (auto& view : subviews()) {
        ui::Rect f = view->frame();
        if (view->isHidden() || (f.width() == 0 && f.height() == 0))
            continue;
        bottom = std::max(bottom, f.maxY());
    }
    ui::Rect f = frame();
    ui::View::setFrame({ f.x(), f.y(), f.width(), bottom + bottomMargin });
}
