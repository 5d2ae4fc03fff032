#include "NewCropperTopView.h"

#include "kit/category/ControllerPresenter.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "shared/image/ImageToolbar.h"

std::shared_ptr<NewCropperTopView> NewCropperTopView::create(const ui::Rect& frame)
{
    auto bar = std::make_shared<NewCropperTopView>(frame);
    bar->build();
    return bar;
}

NewCropperTopView::NewCropperTopView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void NewCropperTopView::build()
{
    const double w = frame().width(), h = frame().height();
    setBackgroundColor(ui::Color::white());
    backBtn_ = ui::Button::create(ui::ButtonType::Custom, { h / 5, 0, h / 1.5, h });
    backBtn_->setImage(ImageToolbar::bar_icon_prev());
    backBtn_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &NewCropperTopView::toBack));
    addSubview(backBtn_);

    titleLabel_ = std::make_shared<ui::Label>(ui::Rect { (w - 100) / 2, 0, 100, h });
    titleLabel_->setText("编辑照片");
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(ui::Color::hex(0x666666));
    titleLabel_->setFont(ui::Font::systemFont(18));
    addSubview(titleLabel_);

    nextBtn_ = ui::Button::create(ui::ButtonType::Custom, { w - 70, 0, 60, h });
    nextBtn_->setTitle("下一步");
    nextBtn_->setTitleColor(ui::Color::hex(0x666666));
    nextBtn_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &NewCropperTopView::toNext));
    addSubview(nextBtn_);
}

void NewCropperTopView::toBack()
{
    if (auto page = ControllerPresenter::presenterFor(*this))
        if (auto* navigation = page->navigationController())
            navigation->popViewController(true);
}

void NewCropperTopView::toNext()
{
    if (nextButtonBlock_)
        nextButtonBlock_();
}
