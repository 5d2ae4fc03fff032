/*
 * Keeps a stack of pages in step with the one page view and the bar on show. A push, a pop or a
 * new list settles any running transition, changes stack_, then gives transition() the old top,
 * the new top and the leaving pages. That places the new view, refreshes the bar and starts the
 * animation, whose completion removes the old view and detaches the pages that left. The bar's
 * back button and the edge swipe both end in popViewController.
 */
#include "NavigationController.h"

#include "GestureRecognizer.h"
#include "NavigationBar.h"
#include "Screen.h"
#include "View.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>

namespace ui {

namespace {

// The kit's status-bar rule for every navigation stack (one per environment).
struct StatusBarRuleHolder {
    NavigationController::StatusBarStyleRule rule;
};

constexpr double kEdgeWidth = 20;

// A drag that starts at the left edge and travels a third of the width.
class BackSwipeRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    void touchesBegan(const TouchList& touches, const Event& event) override
    {
        GestureRecognizer::touchesBegan(touches, event);
        // A drag stays possible only if it begins with one finger in the edge strip: x = 20
        // passes, x = 21 fails.
        if (touches.size() != 1 || !view() || touches.front()->locationIn(view()).x > kEdgeWidth)
            fail();
    }
    void touchesEnded(const TouchList& touches, const Event&) override
    {
        if (state() != GestureState::Possible || touches.empty() || !view())
            return;
        const Touch& t = *touches.front();
        // In a view 300 wide the drag needs a dx of at least 100. A drag to the left gives a
        // negative dx and fails.
        double dx = t.windowLocation.x - t.startWindowLocation.x;
        if (dx >= view()->bounds().width() / 3)
            setState(GestureState::Ended);
        else
            fail();
    }
};

} // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root)
{
    if (root) {
        addChildViewController(root);
        stack_.push_back(root);
        root->didMoveToParentViewController(this);
    }
}

NavigationController::~NavigationController() = default;

std::shared_ptr<NavigationController> NavigationController::create(std::shared_ptr<ViewController> root)
{
    return std::make_shared<NavigationController>(std::move(root));
}

std::shared_ptr<ViewController> NavigationController::topViewController() const
{
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const
{
    if (presentedViewController())
        return presentedViewController();
    return topViewController();
}

NavigationBar& NavigationController::navigationBar()
{
    if (!bar_) {
        bar_ = std::make_shared<NavigationBar>();
        bar_->setBackAction([this] {
            if (stack_.size() > 1)
                popViewController(true);
        });
        // A page that changes the bar while it leaves (the opaque bar of the
        // page pushed over it) does so after the new top page was placed:
        // the content moves with the bar, whoever changed it.
        bar_->setTranslucencyAction([this] {
            auto top = topViewController();
            if (!isViewLoaded() || !top || !top->isViewLoaded()
                || top->viewIfLoaded()->superview() != viewIfLoaded().get())
                return;
            top->viewIfLoaded()->setFrame(contentFrame());
        });
    }
    return *bar_;
}

void NavigationController::loadView()
{
    auto v = View::create(Screen::bounds());
    v->setBackgroundColor(Color::white());
    v->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    v->setClipsToBounds(true);
    setView(std::move(v));
}

void NavigationController::viewDidLoad()
{
    // The bar goes in before installTop, which inserts the page's view below it. The last call
    // attaches a recognizer that may have been created before there was a view to hold it.
    view()->addSubview(navigationBar().sharedFromThis());
    navigationBar().setHidden(barHidden_);
    installTop();
    updateBar();
    interactivePopGestureRecognizer();
}

void NavigationController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // contentFrame reads the bar's frame as the last layoutBar left it, so placing the page again
    // picks up a bar laid out since.
    installTop();
    updateBar();
}

Rect NavigationController::contentFrame() const
{
    Rect b = isViewLoaded() ? viewIfLoaded()->bounds() : Screen::bounds();
    b.origin = {};
    if (barHidden_ || !bar_ || bar_->isTranslucent())
        return b;
    // An opaque bar with its bottom edge at 64 in a 320 by 480 view leaves { 0, 64, 320, 416 } for
    // the page.
    double top = bar_->frame().maxY();
    return { 0, top, b.width(), b.height() - top };
}

void NavigationController::layoutBar()
{
    if (!bar_ || !isViewLoaded())
        return;
    double y = Application::shared().isStatusBarHidden() ? 0 : Screen::kStatusBarHeight;
    bar_->setFrame({ 0, y, viewIfLoaded()->bounds().width(), Screen::kNavigationBarHeight });
    bar_->setHidden(barHidden_);
    viewIfLoaded()->bringSubviewToFront(bar_.get());
}

void NavigationController::installTop()
{
    auto top = topViewController();
    if (!isViewLoaded() || !top)
        return;
    auto& v = top->view();
    v->setFrame(contentFrame());
    v->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // A view already in place is not moved. A new one goes directly below the bar, so it covers
    // the view of the page it replaces.
    if (v->superview() != viewIfLoaded().get())
        viewIfLoaded()->insertSubviewBelow(v, bar_.get());
    layoutBar();
}

// Must run after each stack change while the view is loaded: the bar keeps a bare pointer to the
// item it shows. For pages A, B, C the back title is B's; a lone root leaves it unset, so there is
// no back button.
void NavigationController::updateBar()
{
    if (!bar_)
        return;
    auto top = topViewController();
    std::optional<std::string> backTitle;
    if (stack_.size() > 1)
        backTitle = stack_[stack_.size() - 2]->title();
    bar_->showItem(top ? &top->navigationItem() : nullptr, backTitle);
    layoutBar();
}

// Covered pages are still children but are left out; the top page counts only while its view is
// inside this one.
std::vector<ViewController*> NavigationController::childrenForAppearance() const
{
    auto top = topViewController();
    if (top && top->isViewLoaded() && isViewLoaded() && top->viewIfLoaded()->isDescendantOf(viewIfLoaded().get()))
        return { top.get() };
    return {};
}

// --- Stack changes

void NavigationController::transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
    bool animated, std::vector<std::shared_ptr<ViewController>> leaving)
{
    transition_.settle();
    auto self = os::sharedSelf(this);
    // Skips a page that is in the stack. For the others the view goes first, then the page hears
    // that it will have no parent, then the link is cut.
    auto detach = [self](const std::vector<std::shared_ptr<ViewController>>& pages) {
        for (auto& page : pages) {
            if (std::find(self->stack_.begin(), self->stack_.end(), page) != self->stack_.end())
                continue;
            if (page->isViewLoaded() && page->viewIfLoaded()->superview() == self->viewIfLoaded().get())
                page->viewIfLoaded()->removeFromSuperview();
            page->willMoveToParentViewController(nullptr);
            page->removeFromParentViewController();
        }
    };
    // Without a view there is nothing to animate and no appearance call to make, so the leaving
    // pages go at once.
    if (!isViewLoaded()) {
        detach(leaving);
        return;
    }
    // Read once and captured, so the end calls in the completion match the begin calls made here
    // even if visibility changes in between.
    const bool onScreen = isVisible();
    if (to)
        installTop();
    updateBar();
    if (onScreen) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
        if (auto d = delegate(); d && to)
            d->willShowViewController(*this, *to, animated);
    }
    transition_.start(animated && onScreen, [self, from, to, animated, onScreen, leaving, detach] {
        // After a push the old page is still in the stack and detach does not touch it, so its
        // view is taken out here while the page stays a child.
        if (from && from != self->topViewController() && from->isViewLoaded()
            && from->viewIfLoaded()->superview() == self->viewIfLoaded().get())
            from->viewIfLoaded()->removeFromSuperview();
        if (onScreen) {
            if (from)
                from->endAppearanceTransition();
            if (to)
                to->endAppearanceTransition();
        }
        // Comes after the end calls, so a popped page hears its own while it is still a child.
        detach(leaving);
        if (onScreen) {
            if (auto d = self->delegate(); d && to)
                d->didShowViewController(*self, *to, animated);
        }
        Application::shared().updateStatusBarAppearance();
    });
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    // A page may be in the stack only once, since popping and detaching look pages up by identity.
    if (!controller || controller.get() == this
        || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) {
        os::Environment::current().log().warning("push: the page is already in the stack");
        return;
    }
    // Settle before the stack changes: the completion of the earlier transition compares its pages
    // with stack_ and the current top.
    transition_.settle();
    auto from = topViewController();
    if (controller->parentViewController() != this)
        addChildViewController(controller);
    stack_.push_back(controller);
    controller->didMoveToParentViewController(this);
    transition(from, controller, animated, {});
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated)
{
    if (stack_.size() < 2)
        return nullptr;
    transition_.settle();
    auto top = stack_.back();
    stack_.pop_back();
    transition(top, stack_.back(), animated, { top });
    return top;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const ViewController* controller, bool animated)
{
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& c) { return c.get() == controller; });
    if (it == stack_.end() || it + 1 == stack_.end())
        return {};
    transition_.settle();
    auto from = stack_.back();
    // With pages A, B, C, D and `controller` B, popped is C, D and the stack becomes A, B; the
    // transition runs from D to B.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    stack_.erase(it + 1, stack_.end());
    transition(from, stack_.back(), animated, popped);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated)
{
    if (stack_.empty())
        return {};
    return popToViewController(stack_.front().get(), animated);
}

// Nulls, this controller and repeats are dropped, so A, B, A becomes A, B. Going from A, B, C to
// A, D makes B and C leave, adds D as a child and runs one transition from C to D.
void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    transition_.settle();
    std::vector<std::shared_ptr<ViewController>> list;
    for (auto& c : controllers) {
        if (c && c.get() != this && std::find(list.begin(), list.end(), c) == list.end())
            list.push_back(c);
    }
    auto from = topViewController();
    std::vector<std::shared_ptr<ViewController>> leaving;
    for (auto& old : stack_) {
        if (std::find(list.begin(), list.end(), old) == list.end())
            leaving.push_back(old);
    }
    for (auto& c : list) {
        if (c->parentViewController() != this) {
            addChildViewController(c);
            c->didMoveToParentViewController(this);
        }
    }
    stack_ = std::move(list);
    auto to = topViewController();
    // The same page stays on top, so it gets no appearance calls. The empty transition still
    // refreshes the back title, as the page below may differ, and detaches the leaving pages.
    if (from == to) {
        transition(nullptr, nullptr, false, leaving);
        return;
    }
    transition(from, to, animated, leaving);
}

// --- Bar

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    if (hidden == barHidden_)
        return;
    barHidden_ = hidden;
    if (!isViewLoaded()) {
        if (bar_)
            bar_->setHidden(hidden);
        return;
    }
    // layoutBar comes first because contentFrame may need the bar's bottom edge.
    View::animate(animated ? 0.25 : 0, [this] {
        layoutBar();
        if (auto top = topViewController(); top && top->isViewLoaded())
            top->viewIfLoaded()->setFrame(contentFrame());
    });
}

GestureRecognizer& NavigationController::interactivePopGestureRecognizer()
{
    if (!popGesture_) {
        popGesture_ = std::make_shared<BackSwipeRecognizer>([this](GestureRecognizer& g) {
            if (g.state() == GestureState::Ended && stack_.size() > 1)
                popViewController(true);
        });
    }
    // A recognizer made before the view was loaded is attached by the first call after loading,
    // and only once.
    if (isViewLoaded() && !popGesture_->view())
        viewIfLoaded()->addGestureRecognizer(popGesture_);
    return *popGesture_;
}

bool NavigationController::isInteractivePopEnabled() const
{
    return !popGesture_ || popGesture_->isEnabled();
}

void NavigationController::setInteractivePopEnabled(bool enabled)
{
    interactivePopGestureRecognizer().setEnabled(enabled);
}

// --- Status bar

void NavigationController::setStatusBarStyleRule(StatusBarStyleRule rule)
{
    os::Environment::current().singleton<StatusBarRuleHolder>()->rule = std::move(rule);
}

// A rule that is set has the last word, even when it returns nothing; the top page is asked only
// without one.
std::optional<StatusBarStyle> NavigationController::preferredStatusBarStyle() const
{
    auto holder = os::Environment::current().existingSingleton<StatusBarRuleHolder>();
    if (holder && holder->rule)
        return holder->rule(*this);
    auto top = topViewController();
    return top ? top->preferredStatusBarStyle() : std::nullopt;
}

bool NavigationController::prefersStatusBarHidden() const
{
    auto top = topViewController();
    return top && top->prefersStatusBarHidden();
}

} // namespace ui
