/*
 * Runs a heads-up display whose CommonHud object owns a full-screen root view and the box inside
 * it, while both views are given only weak references back. Queue items are copied one at a time
 * into the box: the first is shown, later ones update it, and stepping past the last hides it. The
 * root view decides which touches and keys the display takes, depending on whether the spinner is
 * on.
 */
#include "kit/tips/CommonHud.h"

#include "kit/tips/CommonHudActivityView.h"
#include "kit/tips/CommonHudView.h"

#include "platform/os/Environment.h"
#include "platform/os/Timer.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/KeyedDialog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace {

// The full-screen root of a HUD: a single tap that ends on the box is
// offered to the HUD's delegate, unless the HUD blocks touches. A wait (the
// box with its spinner) never holds the user: the bars at the top stay
// usable, so the back button leaves the page, and Escape leaves the wait.
class CommonHudRootView : public ui::View, public ui::KeyedDialog {
public:
    CommonHudRootView(const ui::Rect& frame, std::weak_ptr<CommonHud> hud)
        : ui::View(frame)
        , hud_(std::move(hud))
    {
    }

    void touchesEnded(const ui::TouchList& touches, const ui::Event&) override
    {
        auto hud = hud_.lock();
        // Only one finger with a single tap counts, and a blocking HUD reports nothing to its
        // delegate.
        if (!hud || hud->blockTouches() || touches.size() != 1 || touches.front()->tapCount != 1)
            return;
        const ui::Point p = touches.front()->locationIn(this);
        if (!hud->hudView() || !hud->hudView()->frame().contains(p))
            return;
        if (auto delegate = hud->delegate())
            delegate->userDidTapHud(*hud);
    }

    ui::View* hitTest(ui::Point point, const ui::Event* event) override
    {
        // Returning null lets touches on the status and navigation bars fall through to the views
        // beneath.
        if (isWaiting() && point.y < ui::Screen::kStatusBarHeight + ui::Screen::kNavigationBarHeight)
            return nullptr;
        return ui::View::hitTest(point, event);
    }

    bool answersKeys() const override { return isWaiting(); }
    bool pressDefaultButton() override { return false; }
    bool pressCancelButton() override
    {
        auto hud = hud_.lock();
        if (!hud || !isWaiting())
            return false;
        // The shared HUD is dropped altogether, so the next tip creates a new one; another HUD is
        // merely hidden. The local strong pointer keeps this view's owner alive while the shared
        // holder lets go of it.
        if (hud == CommonHud::existingInstance())
            CommonHud::hiddenTips();
        else
            hud->hide();
        return true;
    }

private:
    bool isWaiting() const
    {
        auto hud = hud_.lock();
        // The spinner flag alone is not enough: the root must also be attached and not hidden, and
        // a box faded to an alpha of 0.01 or less no longer counts as waiting.
        return hud && hud->hudView() && hud->hudView()->showActivity() && superview() && !isHidden()
            && hud->hudView()->alpha() > 0.01;
    }

    std::weak_ptr<CommonHud> hud_;
};

} // namespace

CommonHud::CommonHud() = default;

CommonHud::~CommonHud()
{
    if (hideTimer_)
        hideTimer_->invalidate();
}

std::shared_ptr<CommonHud> CommonHud::create(std::weak_ptr<CommonHudDelegate> delegate)
{
    // The shared pointer has to exist before the views are made, since each is handed a weak
    // reference to it. This is why the setup is here and not in the constructor.
    auto hud = std::make_shared<CommonHud>();
    hud->delegate_ = std::move(delegate);
    hud->view_ = std::make_shared<CommonHudRootView>(ui::Screen::bounds(), hud);
    hud->view_->setBackgroundColor(ui::Color::clear());
    hud->view_->setOpaque(false);
    hud->view_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    hud->view_->setUserInteractionEnabled(false);
    hud->view_->setAccessibilityIdentifier("hud");
    hud->hudView_ = CommonHudView::create({ 0, 0, 100, 100 }, hud);
    hud->view_->addSubview(hud->hudView_);
    return hud;
}

void CommonHud::setAlpha(double v)
{
    alpha_ = v;
    if (!hudView_)
        return;
    // Without this, a call made inside an animation block would fade the colour in instead of
    // changing it at once.
    ui::View::performWithoutAnimation([&] { hudView_->backgroundLayer()->setBackgroundColor(ui::Color(0, 0, 0, v)); });
}

void CommonHud::setShadowEnabled(bool on)
{
    shadowEnabled_ = on;
    if (hudView_)
        hudView_->layer().shadowOpacity = on ? 0.4 : 0;
}

void CommonHud::setCaption(std::string caption)
{
    hudView_->setCaption(std::move(caption));
}
void CommonHud::setImage(ui::ImagePtr image)
{
    hudView_->setImage(std::move(image));
}
void CommonHud::setFixedSize(double width, double height)
{
    hudView_->setFixedSize({ width, height });
}
void CommonHud::setProgress(double progress)
{
    hudView_->setProgress(progress);
}

void CommonHud::setActivity(bool on)
{
    // The flag and the spinner's animation change together; the root view reads the flag to tell
    // whether a wait is showing.
    hudView_->setShowActivity(on);
    if (on)
        hudView_->activity()->startAnimating();
    else
        hudView_->activity()->stopAnimating();
}

void CommonHud::setActivityStyle(int style)
{
    hudView_->setActivityStyle(style);
}

void CommonHud::addQueueItem(CommonHudQueueItem item)
{
    displayQueue_.push_back(std::move(item));
}

void CommonHud::addQueueItems(const std::vector<CommonHudQueueItem>& items)
{
    displayQueue_.insert(displayQueue_.end(), items.begin(), items.end());
}

void CommonHud::clearQueue()
{
    displayQueue_.clear();
}

void CommonHud::startQueue()
{
    queuePosition_ = 0;
    ui::Size fixed = hudView_->fixedSize();
    // A fixed size acts as a minimum that grows to fit the whole queue, so the box need not resize
    // between items. With 200x100 set and items measuring 150x120 and 240x80, it becomes 240x120.
    // A size of 0x0 skips this, and items queued later are not measured here.
    if (fixed.width != 0 || fixed.height != 0) {
        for (auto& item : displayQueue_) {
            ui::Size s = hudView_->calculateSizeForQueueItem(item);
            fixed = { std::max(fixed.width, s.width), std::max(fixed.height, s.height) };
        }
        hudView_->setFixedSize(fixed);
    }
    showQueueAtIndex(0);
}

void CommonHud::showNextInQueue()
{
    showQueueAtIndex(queuePosition_ + 1);
}

void CommonHud::showQueueAtIndex(int index)
{
    // The count itself is let through as the end marker: with three items, 0 to 2 show an item, 3
    // hides the HUD and 4 is ignored. An empty queue does nothing, not even hide.
    if (displayQueue_.empty() || index < 0 || index > int(displayQueue_.size()))
        return;
    queuePosition_ = index;
    if (index == int(displayQueue_.size())) {
        hide();
        return;
    }
    // Copied so that the item stays valid if the queue changes while it is being applied.
    const CommonHudQueueItem item = displayQueue_[std::size_t(index)];
    hudView_->setCaption(item.caption());
    hudView_->setImage(item.image());
    setActivity(item.showActivity());
    accessoryPosition_ = item.accessoryPosition();
    setActivityStyle(item.activityStyle());
    if (index == 0)
        show();
    else
        update();
}

void CommonHud::show()
{
    hudView_->show();
}
void CommonHud::update()
{
    hudView_->update();
}
void CommonHud::hide()
{
    hudView_->hide();
}

void CommonHud::hideAfter(double seconds)
{
    // The earlier timer must be cancelled, or it would still fire and cut the new delay short.
    if (hideTimer_)
        hideTimer_->invalidate();
    // The weak binding means a pending hide does not keep the HUD alive.
    hideTimer_ = os::Timer::scheduledTimer(os::Environment::current().runLoop(), seconds, false,
        os::bindWeak(this, [](CommonHud& hud, os::Timer&) { hud.hide(); }));
}

bool CommonHud::hidePending() const
{
    return hideTimer_ && hideTimer_->isValid();
}

// Meant for after the box has gone, since it empties the caption and image at once. Colour,
// shadow, margins, scale factors, delegate and queue keep their values.
void CommonHud::resetAfterHide()
{
    hudView_->setCaption("");
    hudView_->setImage(nullptr);
    hudView_->setProgress(0);
    setActivity(false);
    setActivityStyle(1);
    accessoryPosition_ = 2;
    blockTouches_ = false;
    allowSuperviewInteraction_ = false;
    // Back to 0x0, which turns off the measuring in startQueue until a size is set again.
    hudView_->setFixedSize({});
    center_ = {};
}
