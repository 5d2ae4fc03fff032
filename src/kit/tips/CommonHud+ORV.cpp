// The application's shared HUD: created on the first tip, put on the
// front-most window for every tip, dropped by `hiddenTips`.
#include "kit/tips/CommonHud.h"

#include "kit/tips/CommonHudActivityView.h"
#include "kit/tips/CommonHudView.h"

#include "kit/constant/AppGlobals.h"

#include "platform/os/Environment.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace {

// The longest a wait is shown: a request's time-out and the time to show
// what it answered.
double kLongestWaitSeconds()
{
    return double(APP_CONNECT_TIMEOUT_SECONDS()) + 10.0;
}

// Holds the shared HUD and answers its events: when it has hidden, its queue
// is emptied so that the next tip starts a fresh one.
class SharedCommonHud : public CommonHudDelegate {
public:
    void hudDidDisappear(CommonHud& hud) override { hud.clearQueue(); }
    std::shared_ptr<CommonHud> hud;
};

std::shared_ptr<SharedCommonHud> shared()
{
    return os::Environment::current().singleton<SharedCommonHud>();
}

bool qualifies(const ui::Window& window)
{
    if (window.subviews().empty())
        return false;
    for (auto& sub : window.subviews()) {
        if (dynamic_cast<ui::AlertView*>(sub.get()) || dynamic_cast<ui::ActionSheet*>(sub.get()))
            return false;
    }
    return true;
}

} // namespace

std::shared_ptr<CommonHud> CommonHud::existingInstance()
{
    auto holder = os::Environment::current().existingSingleton<SharedCommonHud>();
    return holder ? holder->hud : nullptr;
}

std::shared_ptr<CommonHud> CommonHud::getInstance(bool destroy)
{
    auto holder = shared();
    if (destroy) {
        if (auto hud = std::move(holder->hud)) {
            holder->hud.reset();
            hud->setActivity(false);
            hud->view()->removeFromSuperview();
            hud->clearQueue();
        }
        return nullptr;
    }
    if (!holder->hud) {
        holder->hud = CommonHud::create(holder);
        holder->hud->setBlockTouches(true);
    }
    auto hud = holder->hud;
    hud->showOnMostTopWindow();
    return hud;
}

void CommonHud::showOnMostTopWindow()
{
    auto& app = ui::Application::shared();
    std::shared_ptr<ui::Window> target;
    for (auto& window : app.windows()) {
        if (window && qualifies(*window))
            target = window;
    }
    if (!target)
        target = app.keyWindow();
    if (!target)
        return;
    ui::View* parent = view_->superview();
    if (!parent)
        target->addSubview(view_);
    else if (parent == target.get())
        target->bringSubviewToFront(view_.get());
    else {
        view_->removeFromSuperview();
        target->addSubview(view_);
    }
    view_->setFrame(target->bounds());
}

void CommonHud::showTips(const std::string& text, bool showIndicator, double hiddenAfterSeconds)
{
    auto hud = getInstance(false);
    if (text.empty()) {
        hud->hide();
        return;
    }
    if (hud->displayQueue_.empty())
        hud->setFixedSize(200, 100);
    CommonHudQueueItem item;
    item.setCaption(text);
    item.setAccessoryPosition(2);
    item.setShowActivity(showIndicator);
    hud->addQueueItem(std::move(item));
    if (hud->displayQueue_.size() < 2)
        hud->startQueue();
    else
        hud->showQueueAtIndex(int(hud->displayQueue_.size()) - 1);
    if (hiddenAfterSeconds > 0) {
        hud->setAllowSuperviewInteraction(true);
        hud->hideAfter(hiddenAfterSeconds);
    } else {
        hud->setAllowSuperviewInteraction(false);
        // A wait outlasting every request it can stand for has lost its
        // request: it goes by itself (a hide already due stays first).
        if (showIndicator && !hud->hidePending())
            hud->hideAfter(kLongestWaitSeconds());
    }
}
