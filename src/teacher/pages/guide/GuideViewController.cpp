#include "GuideViewController.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/AppBase.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "teacher/image/ImageLoading.h"
#include "teacher/pages/root/AppOpenViewController.h"

void GuideViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    gotoGuide();
}

void GuideViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    hidesStatusBar_ = true;
    ui::Application::shared().setStatusBarHidden(true);
}

void GuideViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    hidesStatusBar_ = false;
    ui::Application::shared().setStatusBarHidden(false);
}

void GuideViewController::gotoGuide()
{
    guideArray_ = { ImageLoading::loading_p1(), ImageLoading::loading_p2(), ImageLoading::loading_p3() };
    auto& root = *view();
    root.setFrame(ui::Screen::bounds());
    const double w = root.frame().width();
    const double h = ui::Screen::kHeight;

    auto scroll = ui::ScrollView::create(root.bounds());
    scroll->setBackgroundColor(ui::Color::white());
    scroll->setPagingEnabled(true);
    scroll->setBounces(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setTag(kScrollViewTag);
    scroll->setContentSize({ w * double(guideArray_.size()), h });
    scroll->setDelegate(os::sharedSelf(this));
    root.addSubview(scroll);

    auto weak = std::weak_ptr<GuideViewController>(os::sharedSelf(this));
    for (std::size_t i = 0; i < guideArray_.size(); ++i) {
        auto page = ui::ImageView::create({ double(i) * w, 0, w, h });
        page->setImage(guideArray_[i]);
        page->setUserInteractionEnabled(true);
        scroll->addSubview(page);
        if (i + 1 != guideArray_.size())
            continue;
        enterButton_ = ui::Button::create(ui::ButtonType::Custom, { 0, h * 4 / 5, 110, 40 });
        enterButton_->setCenter({ w / 2 + 3, enterButton_->center().y });
        enterButton_->setBackgroundImage(ImageLoading::loading_button_default());
        enterButton_->setBackgroundImage(ImageLoading::loading_button_touch(), ui::ControlState::Highlighted);
        enterButton_->addTarget(ui::ControlEvent::TouchUpInside, [weak] {
            if (auto self = weak.lock())
                self->handleEnterButton();
        });
        page->addSubview(enterButton_);
    }
}

void GuideViewController::handleEnterButton()
{
    auto openPage = create<AppOpenViewController>();
    ui::markAppBase(openPage);
    presentViewController(openPage, false);
    // Nothing is presented over the fresh root page yet, so it decides at once.
    openPage->onUserStatusChanged();
    if (enterButtonBlock_)
        enterButtonBlock_();
}
