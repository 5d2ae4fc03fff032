/*
 * Picks a navigation controller's status bar style and registers that choice as the rule for
 * navigation controllers.
 */
#include "UINavigationController+ORV.h"

#include "UIViewController+ORV.h"

#include "platform/ui/NavigationController.h"

namespace UINavigationControllerORV {

ui::StatusBarStyle preferredStatusBarStyle(const ui::NavigationController& nav)
{
    if (auto top = nav.topViewController()) {
        // The top controller's own preference wins; with no top controller or no preference, the
        // navigation bar's visibility decides.
        if (auto answer = top->preferredStatusBarStyle())
            return *answer;
    }
    return nav.isNavigationBarHidden() ? UIViewControllerORV::getFullScreenStatusBarStyle()
                                       : UIViewControllerORV::getNormalStatusBarStyle();
}

void install()
{
    ui::NavigationController::setStatusBarStyleRule(
        [](const ui::NavigationController& nav) -> std::optional<ui::StatusBarStyle> {
            return preferredStatusBarStyle(nav);
        });
}

} // namespace UINavigationControllerORV
