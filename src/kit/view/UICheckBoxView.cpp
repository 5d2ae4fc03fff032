#include "UICheckBoxView.h"

#include "kit/view/UICheckBoxViewDelegate.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

UICheckBoxView::UICheckBoxView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::clear());
    imageView_ = ui::ImageView::create();
    imageView_->setBackgroundColor(ui::Color::clear());
    // The frame is already scaled to fit the box; drawing the picture at its
    // own size would spill a large one over the text.
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(imageView_);

    textLabel_ = ui::Label::create();
    textLabel_->setBackgroundColor(ui::Color::clear());
    textLabel_->setNumberOfLines(1);
    textLabel_->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    textLabel_->setTextAlignment(ui::TextAlignment::Left);
    addSubview(textLabel_);

    clickButton_ = ui::Button::create(ui::ButtonType::Custom);
    clickButton_->setBackgroundColor(ui::Color::clear());
    clickButton_->setTitle(std::string());
    clickButton_->addTarget(ui::ControlEvent::TouchUpInside, [this] { buttonClicked(); });
    addSubview(clickButton_);
    refreshUI();
}

std::shared_ptr<UICheckBoxView> UICheckBoxView::initWithFrame(const ui::Rect& frame)
{
    return std::make_shared<UICheckBoxView>(frame);
}

void UICheckBoxView::setChecked(bool checked)
{
    checked_ = checked;
    refreshUI();
}

void UICheckBoxView::layoutSubviews()
{
    ui::View::layoutSubviews();
    refreshUI();
}

void UICheckBoxView::refreshUI()
{
    const double W = bounds().width();
    const double H = bounds().height();
    const ui::ImagePtr& picture = checked_ ? imageChecked_ : imageNotChecked_;
    ui::Size size = picture ? picture->size() : ui::Size {};
    double w = size.width, h = size.height;
    if (h > H) {
        w = w * H / h;
        h = H;
    }
    if (w > W) {
        h = h * W / w;
        w = W;
    }
    imageView_->setImage(picture);
    imageView_->setFrame({ imageLeft_ > 0 ? imageLeft_ : 0, (H - h) / 2, w, h });
    const double textLeft = imageView_->frame().width() + kTextGap;
    textLabel_->setFrame({ textLeft, 0, W - textLeft, H });
    clickButton_->setFrame({ 0, 0, W, H });
}

void UICheckBoxView::buttonClicked()
{
    setChecked(!checked_);
    if (auto d = delegate())
        d->checkBox(*this);
}
