/*
 * Runs a page's life: loading its view, pairing its appearance calls, keeping its child list, and
 * presenting and dismissing pages over it. A begin call moves the appearance state halfway and an
 * end call finishes it, so containers and transitions must call them in that order. Presentation
 * is recorded on the topmost parent and its page, and both directions share that parent's one
 * transition. The presenter owns the presented page, while the links back to the presenter and to
 * a parent own nothing.
 */
#include "ViewController.h"

#include "NavigationController.h"
#include "Screen.h"
#include "TabBarController.h"
#include "Transition.h"
#include "View.h"
#include "Window.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"

#include <algorithm>

namespace ui {

namespace {

// Presentations in progress, per presenting page. Kept beside the page so a
// dismissal can settle a presentation that is still animating.
Transition& presentationOf(std::unique_ptr<Transition>& slot)
{
    // Made on first use and then kept, so a dismissal finds the object that ran the presentation.
    if (!slot)
        slot = std::make_unique<Transition>();
    return *slot;
}

} // namespace

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    // Children may have other owners and outlive this page, and their parent pointer is a raw one
    // that would dangle.
    for (auto& child : children_)
        child->parent_ = nullptr;
    if (presented_)
        presented_->presenting_.reset();
}

const std::shared_ptr<View>& ViewController::view()
{
    if (!view_) {
        // An override of loadView must not call view() before it has set one: view_ is still null,
        // so loading would start again.
        loadView();
        if (!view_)
            view_ = View::create(Screen::bounds());
        // The fallback view above bypasses setView, so the owner is set here. viewDidLoad comes
        // last, when view() already returns the finished view.
        view_->setOwningResponder(weak_from_this());
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    // The replaced view may live on elsewhere; its responder chain must no longer lead to this
    // page.
    if (view_)
        view_->setOwningResponder({});
    view_ = std::move(view);
    if (view_)
        view_->setOwningResponder(weak_from_this());
}

void ViewController::loadView()
{
    auto v = View::create(Screen::bounds());
    v->setBackgroundColor(Color::white());
    v->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setView(std::move(v));
}

// --- Appearance

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // Only a repeat in the same direction is dropped. A page turned back halfway goes from
        // Disappearing straight to Appearing and hears viewWillAppear without a viewDidDisappear
        // between.
        if (appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing)
            return;
        view();
        appearance_ = AppearanceState::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == AppearanceState::Disappeared || appearance_ == AppearanceState::Disappearing)
            return;
        appearance_ = AppearanceState::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // Remembers which children heard the begin call, so the end call reaches those same ones even
    // if children or views change meanwhile. Weak references let a removed child die in between.
    forwarded_.clear();
    if (!shouldAutomaticallyForwardAppearanceMethods())
        return;
    for (ViewController* child : childrenForAppearance()) {
        forwarded_.push_back(child->sharedController());
        child->beginAppearanceTransition(appearing, animated);
    }
}

void ViewController::endAppearanceTransition()
{
    if (appearance_ == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    // Moved to a local first, so a child's callback that begins a new transition here cannot
    // change the list being walked.
    auto forwarded = std::move(forwarded_);
    forwarded_.clear();
    for (auto& weak : forwarded) {
        if (auto child = weak.lock())
            child->endAppearanceTransition();
    }
}

std::vector<ViewController*> ViewController::childrenForAppearance() const
{
    std::vector<ViewController*> out;
    if (!view_)
        return out;
    for (auto& child : children_) {
        // A child whose view is not loaded is passed over rather than made to load it.
        if (child->view_ && child->view_->isDescendantOf(view_.get()))
            out.push_back(child.get());
    }
    return out;
}

// --- Navigation

NavigationController* ViewController::navigationController() const
{
    // Starts at the parent, so a navigation controller asked for its own gets an outer one or
    // null, not itself.
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(p))
            return nav;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* tabs = dynamic_cast<TabBarController*>(p))
            return tabs;
    }
    return nullptr;
}

// --- Children

void ViewController::addChildViewController(std::shared_ptr<ViewController> child)
{
    if (!child || child.get() == this || child->parent_ == this)
        return;
    // Leaving the old parent first keeps the page in one child list at a time; the shared pointer
    // argument keeps it alive meanwhile.
    if (child->parent_)
        child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewController()
{
    ViewController* parent = parent_;
    if (!parent)
        return;
    // The parent's list may hold the last reference; this one keeps the page alive through the
    // erase and the calls after it.
    auto self = sharedController();
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
}

ViewController* ViewController::rootParent()
{
    ViewController* c = this;
    while (c->parent_)
        c = c->parent_;
    return c;
}

// --- Presentation

ViewController* ViewController::presentingViewController() const
{
    // The link is set on the presented page itself, so a page nested in a presented container
    // finds it by climbing.
    for (const ViewController* c = this; c; c = c->parent_) {
        if (auto p = c->presenting_.lock())
            return p.get();
    }
    return nullptr;
}

void ViewController::presentViewController(
    std::shared_ptr<ViewController> controller, bool animated, std::function<void()> completion)
{
    ViewController* presenter = rootParent();
    Window* window = presenter->window();
    auto& log = os::Environment::current().log();
    // Refuses null, the presenter itself, a page inside a container and one already presented.
    // None of the refusals runs the completion.
    if (!controller || controller.get() == presenter || controller->parent_ || !controller->presenting_.expired()) {
        log.warning("present: the page cannot be presented");
        return;
    }
    if (presenter->presented_) {
        log.warning("present: " + presenter->className() + " is already presenting a page");
        return;
    }
    if (!window) {
        log.warning("present: " + presenter->className() + " is not in a window");
        return;
    }
    // The callback below holds this and the controller, so both pages live until the transition
    // lets go of it.
    auto self = presenter->sharedController();
    presenter->presented_ = controller;
    controller->presenting_ = self;
    controller->beingPresented_ = true;

    auto& view = controller->view();
    view->setFrame(window->bounds());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Goes directly above the presenter's view, leaving anything higher in the window on top.
    window->insertSubviewAbove(view, presenter->view().get());

    const bool covers = controller->modalPresentationStyle_ == ModalPresentationStyle::FullScreen;
    if (covers)
        presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    presentationOf(presenter->transition_)
        .start(animated, [self, controller, covers, completion = std::move(completion)] {
            controller->beingPresented_ = false;
            controller->endAppearanceTransition();
            if (covers)
                self->endAppearanceTransition();
            Application::shared().updateStatusBarAppearance();
            if (completion)
                completion();
        });
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    ViewController* root = rootParent();
    ViewController* presenter = nullptr;
    // With A presenting B and B presenting C, a call on A removes B and C, while a call on B or on
    // C removes just C.
    if (root->presented_) {
        presenter = root;
    } else if (auto p = root->presenting_.lock(); p && p->presented_.get() == root) {
        presenter = p.get();
    }
    if (!presenter || presenter->presented_->beingDismissed_)
        return;
    if (presenter->transition_)
        presenter->transition_->settle();
    // Checked again after settling, because the chain built below must hold at least one page.
    if (!presenter->presented_)
        return;

    std::vector<std::shared_ptr<ViewController>> chain;
    for (auto c = presenter->presented_; c; c = c->presented_) {
        if (c->transition_)
            c->transition_->settle();
        chain.push_back(c);
    }
    for (auto& c : chain)
        c->beingDismissed_ = true;
    // Topmost first: for a chain of B then C, C hears it before B. A page already covered by a
    // full screen one is Disappeared, so its state check drops the call.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->beginAppearanceTransition(false, animated);
    // The style must stay as it was at presentation, or the presenter's disappear and appear calls
    // no longer pair up.
    const bool covered = chain.front()->modalPresentationStyle_ == ModalPresentationStyle::FullScreen;
    if (covered)
        presenter->beginAppearanceTransition(true, animated);

    auto self = presenter->sharedController();
    // The copied chain keeps each page alive while the links that owned it are cut.
    presentationOf(presenter->transition_).start(animated, [self, chain, covered, completion = std::move(completion)] {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto& c = *it;
            if (c->view_)
                c->view_->removeFromSuperview();
            c->endAppearanceTransition();
            c->beingDismissed_ = false;
            c->presenting_.reset();
            c->presented_.reset();
        }
        self->presented_.reset();
        if (covered)
            self->endAppearanceTransition();
        Application::shared().updateStatusBarAppearance();
        if (completion)
            completion();
    });
}

// --- Status bar and responders

void ViewController::setNeedsStatusBarAppearanceUpdate()
{
    Application::shared().updateStatusBarAppearance();
}

Window* ViewController::window() const
{
    // Reads view_ directly, so asking for the window never loads the view.
    if (!view_)
        return nullptr;
    return dynamic_cast<Window*>(view_->window());
}

Responder* ViewController::nextResponder() const
{
    // The view hands on to this page, which continues at the view's superview, so no view on the
    // way up is skipped.
    if (view_ && view_->superview())
        return view_->superview();
    return parent_;
}

} // namespace ui
