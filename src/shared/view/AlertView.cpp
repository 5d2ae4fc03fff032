#include "AlertView.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message,
    std::weak_ptr<ui::AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
    std::vector<std::string> otherButtonTitles)
{
    return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(delegate),
        std::move(cancelButtonTitle), std::move(otherButtonTitles));
}

void AlertView::show()
{
    ui::AlertView::show();
    if (!title().empty() || !message().empty() || outsideTap_)
        return;
    auto window = alertWindow();
    if (!window)
        return;
    outsideTap_ = std::make_shared<ui::TapGestureRecognizer>(
        os::bindWeak(this, [](AlertView& self, ui::GestureRecognizer& recognizer) {
            self.outsideTapped(static_cast<ui::TapGestureRecognizer&>(recognizer));
        }));
    outsideTap_->setCancelsTouchesInView(false);
    window->addGestureRecognizer(outsideTap_);
}

void AlertView::outsideTapped(ui::TapGestureRecognizer& recognizer)
{
    if (recognizer.state() != ui::GestureState::Ended)
        return;
    // A tap on one of the buttons is that button's own choice.
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto button = buttonAtIndex(i);
        if (button && button->pointInside(recognizer.locationInView(button.get())))
            return;
    }
    auto keep = outsideTap_;
    if (auto window = alertWindow())
        window->removeGestureRecognizer(outsideTap_.get());
    outsideTap_.reset();
    dismissWithClickedButtonIndex(0, true);
}
