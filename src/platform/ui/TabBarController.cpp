/*
 * Shows one of several child controllers above a row of buttons. pages_ and buttons_ run in
 * parallel and selected_ indexes both, with -1 for no selection. A button tap goes to
 * setSelectedIndex(), which swaps the views inside switchShownPage() so that appearance calls
 * surround the change. Until the view is loaded only the selection is recorded; viewDidLoad() then
 * builds the buttons and installs the page.
 */
#include "TabBarController.h"

#include "Button.h"
#include "Label.h"
#include "Screen.h"
#include "View.h"

#include <algorithm>

namespace ui {

TabBarController::TabBarController() = default;
TabBarController::~TabBarController() = default;

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers)
{
    auto old = selectedViewController();
    const bool onScreen = isVisible();
    for (auto& page : pages_) {
        if (std::find(controllers.begin(), controllers.end(), page) != controllers.end())
            continue;
        // Only the page on show gets disappearance calls, and its view must leave between the
        // begin and the end.
        if (page == old && onScreen)
            page->beginAppearanceTransition(false, false);
        if (page->isViewLoaded())
            page->viewIfLoaded()->removeFromSuperview();
        if (page == old && onScreen)
            page->endAppearanceTransition();
        page->removeFromParentViewController();
    }
    pages_.clear();
    for (auto& page : controllers) {
        // Drops nulls and repeats, so later code can use each entry unchecked. Indexes count what
        // remains: in {A, null, B}, B is 1.
        if (!page || std::find(pages_.begin(), pages_.end(), page) != pages_.end())
            continue;
        // Controllers kept from the previous set are already children and are not added again.
        if (page->parentViewController() != this) {
            addChildViewController(page);
            page->didMoveToParentViewController(this);
        }
        pages_.push_back(page);
    }
    // Without this reset, setSelectedIndex(0) would return early if index 0 was already selected.
    // With an empty list the selection stays at -1.
    selected_ = -1;
    if (isViewLoaded())
        rebuildTabBar();
    setSelectedIndex(0);
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const
{
    if (selected_ < 0 || selected_ >= int(pages_.size()))
        return nullptr;
    return pages_[selected_];
}

void TabBarController::setSelectedIndex(int index)
{
    // Selecting the current page again changes nothing, though a tap on its button still calls
    // onSelect_.
    if (index < 0 || index >= int(pages_.size()) || index == selected_)
        return;
    auto from = selectedViewController();
    auto to = pages_[index];
    // Set before the swap, because installSelected() looks up the page through it.
    selected_ = index;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setSelected(int(i) == index);
    if (!isViewLoaded())
        return;
    switchShownPage(from.get(), *to, [this, from] {
        if (from && from->isViewLoaded())
            from->viewIfLoaded()->removeFromSuperview();
        installSelected();
    });
}

void TabBarController::switchShownPage(ViewController* from, ViewController& to, const std::function<void()>& swap)
{
    // Read once, so the begin and end calls stay paired even if swap() affects visibility. Off
    // screen, only the swap runs.
    const bool onScreen = isVisible();
    if (onScreen) {
        if (from)
            from->beginAppearanceTransition(false, false);
        to.beginAppearanceTransition(true, false);
    }
    swap();
    if (onScreen) {
        if (from)
            from->endAppearanceTransition();
        to.endAppearanceTransition();
        // The status bar's look comes from the selected page, so it is refreshed after the change.
        Application::shared().updateStatusBarAppearance();
    }
}

View& TabBarController::tabBar()
{
    // Built on first use, so the bar can be configured before the view loads. It starts at y =
    // 617, which is 667 less 50.
    if (!tabBar_) {
        tabBar_ = View::create({ 0, Screen::kHeight - Screen::kTabBarHeight, Screen::kWidth, Screen::kTabBarHeight });
        tabBar_->setBackgroundColor(Color::white(0.97));
        tabBar_->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    }
    return *tabBar_;
}

void TabBarController::loadView()
{
    auto v = View::create(Screen::bounds());
    v->setBackgroundColor(Color::white());
    v->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setView(std::move(v));
}

void TabBarController::viewDidLoad()
{
    // The bar goes in before the page, because installSelected() inserts the page's view beneath
    // it.
    view()->addSubview(tabBar().sharedFromThis());
    tabBar_->setHidden(tabBarHidden_);
    rebuildTabBar();
    installSelected();
}

void TabBarController::rebuildTabBar()
{
    for (auto& b : buttons_)
        b->removeFromSuperview();
    buttons_.clear();
    if (pages_.empty())
        return;
    // The buttons share the width equally, 93.75 each for four pages. The empty case has returned
    // above, so this never divides by zero.
    double w = tabBar().bounds().width() / double(pages_.size());
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        auto b = Button::create(ButtonType::Custom, { w * double(i), 0, w, Screen::kTabBarHeight });
        // The title is read once here; a later change shows only after a rebuild.
        b->setTitle(pages_[i]->title());
        b->setTitleColor(Color::gray());
        b->setTitleColor(tabBar().tintColor(), ControlState::Selected);
        b->titleLabel().setFont(Font::systemFont(12));
        b->setSelected(int(i) == selected_);
        b->addTarget(ControlEvent::TouchUpInside, [this, i] {
            setSelectedIndex(int(i));
            if (onSelect_)
                onSelect_(int(i));
        });
        tabBar().addSubview(b);
        buttons_.push_back(std::move(b));
    }
}

Rect TabBarController::pageFrame() const
{
    Rect b = isViewLoaded() ? viewIfLoaded()->bounds() : Screen::bounds();
    // The page's frame is relative to the container, so it starts at zero; with the bar showing,
    // 667 becomes 617.
    b.origin = {};
    if (!tabBarHidden_)
        b.size.height -= Screen::kTabBarHeight;
    return b;
}

void TabBarController::installSelected()
{
    auto page = selectedViewController();
    if (!page || !isViewLoaded())
        return;
    auto& v = page->view();
    v->setFrame(pageFrame());
    v->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // A view already in place only gets its new frame, which lets setTabBarHidden() call this just
    // to resize the page.
    if (v->superview() != viewIfLoaded().get())
        viewIfLoaded()->insertSubviewBelow(v, tabBar_.get());
}

void TabBarController::setTabBarHidden(bool hidden, bool)
{
    tabBarHidden_ = hidden;
    if (tabBar_)
        tabBar_->setHidden(hidden);
    installSelected();
}

std::vector<ViewController*> TabBarController::childrenForAppearance() const
{
    // Reports the selected page only once its view is inside this one; the other pages are left
    // out.
    auto page = selectedViewController();
    if (page && page->isViewLoaded() && isViewLoaded() && page->viewIfLoaded()->isDescendantOf(viewIfLoaded().get()))
        return { page.get() };
    return {};
}

std::optional<StatusBarStyle> TabBarController::preferredStatusBarStyle() const
{
    auto page = selectedViewController();
    return page ? page->preferredStatusBarStyle() : std::nullopt;
}

bool TabBarController::prefersStatusBarHidden() const
{
    auto page = selectedViewController();
    return page && page->prefersStatusBarHidden();
}

} // namespace ui
