/*
 * Keeps one navigation stack per tab and shows the selected one above its own bar of buttons.
 * Setting the items makes their stacks children, rebuilds the buttons and selects the first;
 * selecting an item swaps the visible stack, then marks the matching button. Items, badge texts
 * and buttons share one index, so they are renewed together. Selection and badges set before the
 * view exists are only recorded, and loadView applies them once it has built the bar.
 */
#include "BCTabBarController.h"

#include "kit/controller/BCNavigationController.h"
#include "kit/controller/BCTabBar.h"
#include "kit/controller/BCTabBarControllerView.h"
#include "kit/controller/BCTabItem.h"
#include "kit/controller/BCTabItemInfo.h"

#include "platform/ui/Screen.h"

#include <algorithm>

BCTabBarController::BCTabBarController() = default;
BCTabBarController::~BCTabBarController() = default;

void BCTabBarController::setTabItems(std::vector<std::shared_ptr<BCTabItemInfo>> items)
{
    if (items != tabItems_) {
        // Stacks of dropped items leave this controller, the one on screen with its view first.
        // The parent check passes over a stack that another container has taken meanwhile.
        for (auto& old : tabItems_) {
            auto& nav = old->navController();
            bool kept = std::find(items.begin(), items.end(), old) != items.end();
            if (!kept && nav && nav->parentViewController() == this) {
                if (nav == selectedStack() && nav->isViewLoaded())
                    nav->viewIfLoaded()->removeFromSuperview();
                nav->removeFromParentViewController();
            }
        }
        // Cleared only after the loop, which needs the old selection to tell which stack is on
        // screen.
        if (selectedTabItemInfo_ && std::find(items.begin(), items.end(), selectedTabItemInfo_) == items.end())
            selectedTabItemInfo_ = nullptr;
        tabItems_ = std::move(items);
        // Badge texts belong to positions in the old list, so all start empty, even for items that
        // stay.
        badges_.assign(tabItems_.size(), std::string());
        claimStacks();
        loadTabs();
    }
    // Runs for an unchanged list too, which takes the selection back to the first tab. If the
    // first item has no stack, the call is ignored.
    setSelectedIndex(0);
}

void BCTabBarController::claimStacks()
{
    // The lock gives null while the constructor runs, so viewDidLoad calls this again to fill in
    // the missing controller. Repeating it is harmless, as each step checks whether it is already
    // done.
    auto self = std::dynamic_pointer_cast<BCTabBarController>(weak_from_this().lock());
    for (auto& item : tabItems_) {
        auto& nav = item->navController();
        if (!nav)
            continue;
        if (nav->parentViewController() != this) {
            addChildViewController(nav);
            nav->didMoveToParentViewController(this);
        }
        // Items made in a constructor could not name their controller yet.
        if (self && !nav->bcTabBarController())
            nav->setBcTabBarController(self);
    }
}

unsigned BCTabBarController::selectedIndex() const
{
    auto it = std::find(tabItems_.begin(), tabItems_.end(), selectedTabItemInfo_);
    return it == tabItems_.end() ? 0 : unsigned(it - tabItems_.begin());
}

void BCTabBarController::setSelectedIndex(unsigned index)
{
    if (index < tabItems_.size())
        setSelectedTabItemInfo(tabItems_[index]);
}

std::shared_ptr<ui::ViewController> BCTabBarController::selectedStack() const
{
    return selectedTabItemInfo_ ? selectedTabItemInfo_->navController() : nullptr;
}

std::shared_ptr<ui::ViewController> BCTabBarController::selectedPage() const
{
    auto stack = selectedTabItemInfo_ ? selectedTabItemInfo_->navController() : nullptr;
    if (!stack)
        return nullptr;
    // An empty stack stands in for its own top page, so the result is null only when there is no
    // stack.
    auto top = stack->topViewController();
    return top ? top : stack;
}

void BCTabBarController::setSelectedTabItemInfo(const std::shared_ptr<BCTabItemInfo>& item)
{
    if (!item || !item->navController() || item == selectedTabItemInfo_)
        return;
    // Read before the selection changes, because selectedStack follows selectedTabItemInfo_.
    auto from = selectedStack();
    std::shared_ptr<ui::ViewController> to = item->navController();
    const bool hadSelection = selectedTabItemInfo_ != nullptr;
    selectedTabItemInfo_ = item;
    // Before the view is loaded the choice is only remembered; loadView makes it visible.
    if (!tabBarView_)
        return;
    // The callback captures a local by reference, so it has to run before this call returns.
    switchShownPage(from.get(), *to, [this, &to] { tabBarView_->setContentView(to->view()); });
    if (tabBar_) {
        unsigned index = selectedIndex();
        if (index < tabBar_->tabs().size())
            tabBar_->setSelectedTab(tabBar_->tabs()[index], hadSelection);
    }
}

void BCTabBarController::setTabBarHidden(bool hidden, bool animated)
{
    // Keeps the container's own flag, which page layout reads.
    ui::TabBarController::setTabBarHidden(hidden, false);
    if (!tabBarView_ || !tabBar_)
        return;
    // With a view 568 high and a bar of 50, showing puts the bar at 518 and makes the content 518
    // high; hiding puts the bar at 568 and gives the content all 568. These heights agree with
    // what the root view computes in its own layout.
    auto changes = [this, hidden] {
        ui::Rect root = tabBarView_->bounds();
        ui::Rect bar = tabBar_->frame();
        double barHeight = bar.height();
        bar.origin.y = hidden ? root.height() : root.height() - barHeight;
        tabBar_->setFrame(bar);
        if (auto content = tabBarView_->contentView())
            content->setFrame({ 0, 0, root.width(), hidden ? root.height() : root.height() - barHeight });
    };
    if (animated)
        ui::View::animate(kHideAnimationDuration, changes);
    else
        changes();
}

void BCTabBarController::setBadgeNumber(const std::string& text, unsigned index)
{
    if (index >= tabItems_.size())
        return;
    // Stored even when there is no button yet, so that loadTabs can put it on the one it makes.
    badges_[index] = text;
    if (tabBar_ && index < tabBar_->tabs().size())
        tabBar_->tabs()[index]->setBadge(text);
}

void BCTabBarController::didSelectTabAtIndex(BCTabBar&, unsigned)
{
}

void BCTabBarController::loadView()
{
    auto root = std::make_shared<BCTabBarControllerView>(ui::Screen::bounds());
    root->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    setView(root);
    tabBarView_ = root;

    const ui::Rect frame = root->frame();
    auto bar = std::make_shared<BCTabBar>(ui::Rect { 0, frame.height() - kTabBarHeight, frame.width(), kTabBarHeight });
    auto self = std::dynamic_pointer_cast<BCTabBarController>(weak_from_this().lock());
    // The bar holds its delegate weakly, so this controller and the bar it owns do not keep each
    // other alive.
    bar->setDelegate(self);
    tabBar_ = bar;
    root->setTabBar(bar);

    loadTabs();
    // Items set before the view existed show now.
    auto selected = std::move(selectedTabItemInfo_);
    // Emptied first, or setSelectedTabItemInfo would take the item as already selected and never
    // show its stack.
    selectedTabItemInfo_ = nullptr;
    setSelectedTabItemInfo(selected);
}

void BCTabBarController::viewDidLoad()
{
    // The base container's own bar stays out: this controller draws its own.
    ui::ViewController::viewDidLoad();
    claimStacks();
}

void BCTabBarController::loadTabs()
{
    if (!tabBar_)
        return;
    std::vector<std::shared_ptr<BCTabItem>> tabs;
    tabs.reserve(tabItems_.size());
    for (std::size_t i = 0; i < tabItems_.size(); ++i) {
        auto& item = tabItems_[i];
        auto tab = BCTabItem::create(item->iconNormal(), item->iconSelected(), item->title().value_or(""),
            std::weak_ptr<BCNavigationController>(item->navController()));
        // The buttons are new on each call, so saved badge texts have to be put on again.
        if (i < badges_.size() && !badges_[i].empty())
            tab->setBadge(badges_[i]);
        tabs.push_back(std::move(tab));
    }
    tabBar_->setTabs(std::move(tabs));
    // With nothing selected the index is 0, so the first button is marked, provided it has a
    // stack.
    unsigned index = selectedIndex();
    if (index < tabBar_->tabs().size())
        tabBar_->setSelectedTab(tabBar_->tabs()[index], false);
}

std::vector<ui::ViewController*> BCTabBarController::childrenForAppearance() const
{
    // Only the selected stack counts, and only while its view is inside this one. Checking
    // isViewLoaded first keeps the query from loading a view.
    auto nav = selectedStack();
    if (nav && nav->isViewLoaded() && isViewLoaded() && nav->viewIfLoaded()->isDescendantOf(viewIfLoaded().get()))
        return { nav.get() };
    return {};
}

std::optional<ui::StatusBarStyle> BCTabBarController::preferredStatusBarStyle() const
{
    auto nav = selectedStack();
    return nav ? nav->preferredStatusBarStyle() : std::nullopt;
}

bool BCTabBarController::prefersStatusBarHidden() const
{
    auto nav = selectedStack();
    return nav && nav->prefersStatusBarHidden();
}
