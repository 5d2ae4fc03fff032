/*
 * Leads pages in and out of navigation stacks and works out the space the bars leave for a page's
 * content. Closing and looking up the previous page both first find the stack entry that stands
 * for the page, since the page may be a child of a container that is the real entry. The size
 * functions combine the current hidden state of the status, navigation and tab bars with fixed bar
 * heights, so their results change when a bar is shown or hidden.
 */
#include "UIViewController+ORV.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace UIViewControllerORV {

namespace {

// The entry of the page's navigation stack that is the page or holds it.
std::shared_ptr<ui::ViewController> stackEntry(const ui::ViewController& page, const ui::NavigationController& nav)
{
    // For each entry the parent chain is climbed from the page itself, so a page nested several
    // containers deep still finds its entry. Null means that neither the page nor a parent of it
    // is in the stack.
    for (auto& entry : nav.viewControllers()) {
        for (const ui::ViewController* c = &page; c; c = c->parentViewController()) {
            if (c == entry.get())
                return entry;
        }
    }
    return nullptr;
}

void setBarButtonEnabled(ui::ViewController& page, bool right, bool enabled)
{
    auto& item = page.navigationItem();
    // A page without a button on that side is left as it is.
    if (auto button = right ? item.rightBarButtonItem() : item.leftBarButtonItem())
        button->setEnabled(enabled);
}

bool navigationBarShown(const ui::ViewController& page)
{
    // A page outside a navigation controller counts as having no bar.
    auto* nav = page.navigationController();
    return nav && !nav->isNavigationBarHidden();
}

double statusBarShownHeight()
{
    return ui::Application::shared().isStatusBarHidden() ? 0 : ui::Screen::kStatusBarHeight;
}

} // namespace

void closeViewController(ui::ViewController& page, bool animated)
{
    // The check keeps closing from loading a view that was never shown. Editing ends while the
    // page is still in place, before the pop or dismissal.
    if (page.isViewLoaded())
        page.viewIfLoaded()->endEditing(true);
    auto* nav = page.navigationController();
    if (nav && nav->viewControllers().size() >= 2) {
        auto entry = stackEntry(page, *nav);
        if (!entry)
            return; // already popped
        auto& stack = nav->viewControllers();
        auto it = std::find(stack.begin(), stack.end(), entry);
        // The root has no page below it to return to, so it is dismissed even though other pages
        // lie above it.
        if (it == stack.begin()) {
            page.dismissViewController(animated);
            return;
        }
        // A page that is not on top leaves together with everything above it: closing B in the
        // stack A, B, C, D pops to A. The step back is valid because the root was handled above.
        if (entry == nav->topViewController())
            nav->popViewController(animated);
        else
            nav->popToViewController((it - 1)->get(), animated);
        return;
    }
    page.dismissViewController(animated);
}

std::shared_ptr<ui::ViewController> prevController(const ui::ViewController& page)
{
    auto* nav = page.navigationController();
    if (!nav || nav->viewControllers().size() < 2)
        return nullptr;
    auto& stack = nav->viewControllers();
    // When the page has no entry, the search is for null and runs to the end, which the next check
    // turns into nullptr.
    auto it = std::find(stack.begin(), stack.end(), stackEntry(page, *nav));
    if (it == stack.end() || it == stack.begin())
        return nullptr;
    return *(it - 1);
}

bool presentInNewNavigation(
    const std::shared_ptr<ui::ViewController>& from, std::shared_ptr<ui::ViewController> page, bool animated)
{
    // Both are checked before the page is moved into the new controller, so a failed call here has
    // presented nothing.
    if (!from || !page)
        return false;
    auto nav = ui::NavigationController::create(std::move(page));
    // A page inside a container presents through the container, so the new
    // stack, not the page, tells whether it was presented.
    from->presentViewController(nav, animated);
    return nav->presentingViewController() != nullptr;
}

void enableRightButton(ui::ViewController& page)
{
    setBarButtonEnabled(page, true, true);
}

void disableRightButton(ui::ViewController& page)
{
    setBarButtonEnabled(page, true, false);
}

void enableLeftButton(ui::ViewController& page)
{
    setBarButtonEnabled(page, false, true);
}

void disableLeftButton(ui::ViewController& page)
{
    setBarButtonEnabled(page, false, false);
}

double getWidth(ui::ViewController& page)
{
    return page.view()->frame().width();
}

double getHeight(ui::ViewController& page)
{
    return page.view()->frame().height();
}

double getMainViewHeight(const ui::ViewController& page)
{
    double height = ui::Screen::bounds().height() - statusBarShownHeight();
    if (navigationBarShown(page))
        height -= ui::Screen::kNavigationBarHeight;
    auto* tabs = page.tabBarController();
    // The tab bar's height is taken off just when the page has a tab bar controller, the bar is
    // not hidden and the page does not ask to hide it when pushed.
    if (tabs && !tabs->isTabBarHidden() && !page.hidesBottomBarWhenPushed())
        height -= ui::Screen::kTabBarHeight;
    return height;
}

void addFullSubview(ui::ViewController& page, const std::shared_ptr<ui::View>& view)
{
    if (!view)
        return;
    double top = 0;
    auto* nav = page.navigationController();
    // Under a translucent bar the page's view reaches up behind the bars, so the content has to
    // start below them; otherwise it starts at the view's own top.
    if (nav && nav->navigationBar().isTranslucent())
        top = (navigationBarShown(page) ? ui::Screen::kNavigationBarHeight : 0) + statusBarShownHeight();
    auto& host = page.view();
    // The view is detached from its old parent before the new frame is set, as the frame is meant
    // in the page's coordinates. The frame is computed once and does not follow later bar changes.
    view->removeFromSuperview();
    view->setFrame({ 0, top, host->frame().width(), getMainViewHeight(page) });
    host->addSubview(view);
}

double getNavigationBarHeight(const ui::ViewController& page)
{
    // Includes the status bar, so with the navigation bar hidden the result can still be above
    // zero.
    return statusBarShownHeight() + (navigationBarShown(page) ? ui::Screen::kNavigationBarHeight : 0);
}

ui::StatusBarStyle getNormalStatusBarStyle()
{
    return ui::StatusBarStyle::LightContent;
}

ui::StatusBarStyle getFullScreenStatusBarStyle()
{
    return ui::StatusBarStyle::LightContent;
}

} // namespace UIViewControllerORV
