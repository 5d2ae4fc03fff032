#pragma once

#include "platform/ui/Application.h"

namespace ui {
class NavigationController;
}

// The status-bar style of every navigation stack.
namespace UINavigationControllerORV {

// The top page's answer when it gives one; else the full-screen style while
// the bar is hidden and the normal style while it shows.
ui::StatusBarStyle preferredStatusBarStyle(const ui::NavigationController& nav);
// Makes that the rule of every navigation controller of the environment.
void install();

} // namespace UINavigationControllerORV
