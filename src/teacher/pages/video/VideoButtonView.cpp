#include "VideoButtonView.h"

#include "VideoButtonViewDelegate.h"

#include "kit/category/NSString+Conversion.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"

namespace {

constexpr double kVideoButtonHeight = 26;
constexpr double kVideoButtonIconSide = 16;

double videoButtonWidth()
{
    return (ui::Screen::kWidth - 20) / 6;
}

} // namespace

VideoButtonView::VideoButtonView()
    : ui::View({ 0, 0, videoButtonWidth(), kVideoButtonHeight })
{
}

std::shared_ptr<VideoButtonView> VideoButtonView::init()
{
    auto view = std::make_shared<VideoButtonView>();
    view->build();
    return view;
}

std::string VideoButtonView::debugState() const
{
    std::string s = ui::View::debugState();
    if (highlighted_)
        s += std::string(s.empty() ? "" : " ") + "highlighted";
    if (!enabled_)
        s += std::string(s.empty() ? "" : " ") + "disabled";
    return s;
}

void VideoButtonView::build()
{
    imageView_ = ui::ImageView::create({ 0, 0, kVideoButtonIconSide, kVideoButtonIconSide });
    imageView_->setUserInteractionEnabled(false);
    addSubview(imageView_);
    textView_ = ui::Label::create();
    textView_->setFont(ui::Font::systemFont(12));
    textView_->setTextColor(NSStringConversion::toColor("#7D7D7D"));
    textView_->setBackgroundColor(ui::Color::clear());
    textView_->setUserInteractionEnabled(false);
    textView_->setHidden(true);
    addSubview(textView_);
    layoutContent();
    applyLook();
}

void VideoButtonView::setImage(ui::ImagePtr image)
{
    image_ = std::move(image);
    applyLook();
}

void VideoButtonView::setHighlightedImage(ui::ImagePtr image)
{
    highlightedImage_ = std::move(image);
    applyLook();
}

std::string VideoButtonView::text() const
{
    return textView_->text();
}

void VideoButtonView::setText(const std::string& text)
{
    textView_->setText(text);
    textView_->setHidden(text.empty());
    if (!text.empty())
        textView_->sizeToFit();
    layoutContent();
}

void VideoButtonView::layoutContent()
{
    const ui::Rect b = bounds();
    const double iconTop = (b.height() - kVideoButtonIconSide) / 2;
    if (textView_->isHidden()) {
        imageView_->setFrame(
            { (b.width() - kVideoButtonIconSide) / 2, iconTop, kVideoButtonIconSide, kVideoButtonIconSide });
        return;
    }
    imageView_->setFrame({ 6, iconTop, kVideoButtonIconSide, kVideoButtonIconSide });
    const ui::Size size = textView_->frame().size;
    textView_->setFrame({ imageView_->frame().maxX() + 5, (b.height() - size.height) / 2, size.width, size.height });
}

void VideoButtonView::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    applyLook();
}

void VideoButtonView::setEnabled(bool enabled)
{
    setUserInteractionEnabled(enabled);
    enabled_ = enabled;
    applyLook();
}

void VideoButtonView::applyLook()
{
    if (highlighted_) {
        setBackgroundColor(ui::Color::white());
        textView_->setTextColor(NSStringConversion::toColor("#00D186"));
        imageView_->setImage(highlightedImage_);
    } else {
        textView_->setTextColor(NSStringConversion::toColor("#7D7D7D"));
        imageView_->setImage(image_);
    }
    imageView_->setAlpha(1);
}

void VideoButtonView::touchesBegan(const ui::TouchList& touches, const ui::Event& event)
{
    if (!highlighted_ && enabled_)
        setAlpha(0.8);
}

void VideoButtonView::touchesEnded(const ui::TouchList& touches, const ui::Event& event)
{
    setAlpha(1);
    const bool inside = !touches.empty() && bounds().contains(touches.front()->locationIn(this));
    if (!inside)
        return;
    if (auto delegate = delegate_.lock())
        delegate->onTapVideoButtonView(*this);
}

void VideoButtonView::touchesCancelled(const ui::TouchList& touches, const ui::Event& event)
{
    setAlpha(1);
}
