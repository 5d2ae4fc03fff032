#include "PublishButtonView.h"

#include "PublishButtonViewDelegate.h"

#include "kit/category/UIView+Misc.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/util/ViewUtil.h"

std::shared_ptr<PublishButtonView> PublishButtonView::initWithFrame(const ui::Rect&)
{
    auto view = std::make_shared<PublishButtonView>();
    view->build();
    return view;
}

void PublishButtonView::build()
{
    setFrame({ 0, 0, 100, 44 });
    setClipsToBounds(true);
    layer().cornerRadius = 2;
    imageView_ = ui::ImageView::create({ (100 - 16) / 2.0, (44 - 16) / 2.0, 16, 16 });
    imageView_->setUserInteractionEnabled(false);
    addSubview(imageView_);
    textView_ = ViewUtil::labelBlack(12);
    textView_->setTextColor(ui::Color::hex(0x7D7D7D));
    textView_->setHidden(true);
    textView_->setUserInteractionEnabled(false);
    addSubview(textView_);
    UIViewMisc::setTapGesture(
        *this, {}, os::bindWeak(this, [](PublishButtonView& self, ui::GestureRecognizer&) { self.onTap(); }));
}

void PublishButtonView::setText(const std::string& text)
{
    text_ = text;
    const double height = bounds().size.height;
    if (text.empty()) {
        textView_->setHidden(true);
        auto image = imageView_->frame();
        image.origin.x = (bounds().size.width - image.size.width) / 2;
        imageView_->setFrame(image);
        return;
    }
    textView_->setHidden(false);
    textView_->setText(text);
    textView_->sizeToFit();
    auto image = imageView_->frame();
    image.origin.x = 0;
    imageView_->setFrame(image);
    auto label = textView_->frame();
    label.origin = { image.maxX() + 5, (height - label.size.height) / 2 };
    textView_->setFrame(label);
}

void PublishButtonView::setImage(ui::ImagePtr image)
{
    imageView_->setImage(std::move(image));
}

void PublishButtonView::onTap()
{
    if (auto delegate = delegate_.lock())
        delegate->onTap(*this);
}
