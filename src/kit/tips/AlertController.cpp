/*
 * Builds a confirmation dialog from a message and a list of titles, and passes the index of the
 * chosen button to a weakly held delegate. The titles become buttons only when the view loads, so
 * they have to be set before that.
 */
#include "kit/tips/AlertController.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"

AlertController::AlertController(std::string message, ui::AlertControllerStyle style)
    : ui::AlertController("信息确认", std::move(message), style)
{
}

std::shared_ptr<AlertController> AlertController::alertControllerWithMessage(
    std::string message, ui::AlertControllerStyle style)
{
    return std::make_shared<AlertController>(std::move(message), style);
}

std::shared_ptr<AlertController> AlertController::alertControllerWithMessage(
    std::string message, std::vector<std::string> actionTitles, ui::AlertControllerStyle style)
{
    auto controller = alertControllerWithMessage(std::move(message), style);
    controller->actionTitles_ = std::move(actionTitles);
    return controller;
}

void AlertController::viewDidLoad()
{
    ui::AlertController::viewDidLoad();
    for (int i = 0; i < int(actionTitles_.size()); ++i) {
        // The action is stored with the controller, so it refers back weakly; a strong reference
        // would keep the controller alive in a cycle. The index is copied for each button.
        addAction({ actionTitles_[i], ui::AlertActionStyle::Default,
            os::bindWeak(this, [i](AlertController& self) { self.selectActionAtIndex(i); }) });
    }
}

void AlertController::addActionWithTitle(std::string title, std::function<void()> handler)
{
    // Such a button runs its own handler and does not reach the delegate by itself.
    addAction({ std::move(title), ui::AlertActionStyle::Default, std::move(handler) });
}

void AlertController::selectActionAtIndex(int index)
{
    if (auto d = delegate_.lock())
        d->clickedButtonAtIndex(*this, index);
}

bool AlertController::show(const std::shared_ptr<ui::ViewController>& from)
{
    if (!from) {
        os::Environment::current().log().warning("alert: no page to present from");
        return false;
    }
    from->presentViewController(sharedController(), true);
    // Read back after presenting, so a presentation that did not take place returns false.
    return presentingViewController() != nullptr;
}
