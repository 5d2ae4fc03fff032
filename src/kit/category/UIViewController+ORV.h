#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {
class View;
}

// Closing and presenting pages, and the sizes pages lay themselves out by.
namespace UIViewControllerORV {

// Ends editing in the page's view, then pops the page when its navigation
// stack holds two or more pages, else dismisses it. A page that is no longer
// in a stack nor presented is left alone.
void closeViewController(ui::ViewController& page, bool animated = true);
// The page below this one in its navigation stack (second from the top for
// the top page); nullptr for a root page or a page outside a stack.
std::shared_ptr<ui::ViewController> prevController(const ui::ViewController& page);
template <class T> bool prevControllerIsKindOfClass(const ui::ViewController& page)
{
    return std::dynamic_pointer_cast<T>(prevController(page)) != nullptr;
}

// Puts `page` as the root of a new navigation controller and presents that
// from `from`; false (nothing shown) when there is no page to present from.
bool presentInNewNavigation(
    const std::shared_ptr<ui::ViewController>& from, std::shared_ptr<ui::ViewController> page, bool animated);
// A new page of class T presented from `from` in a new navigation controller;
// nullptr when nothing could present it.
template <class T>
std::shared_ptr<T> presentViewController(const std::shared_ptr<ui::ViewController>& from, bool animated)
{
    auto page = std::make_shared<T>();
    return presentInNewNavigation(from, page, animated) ? page : nullptr;
}

void enableRightButton(ui::ViewController& page);
void disableRightButton(ui::ViewController& page);
void enableLeftButton(ui::ViewController& page);
void disableLeftButton(ui::ViewController& page);

double getWidth(ui::ViewController& page);
double getHeight(ui::ViewController& page);
// The screen's height less the status bar, the navigation bar and the tab bar where each is shown.
double getMainViewHeight(const ui::ViewController& page);
// Places `view` at (0, top, page width, main view height) in the page's view;
// top is the bars' height under a translucent navigation bar, else 0.
void addFullSubview(ui::ViewController& page, const std::shared_ptr<ui::View>& view);
// The status bar's and the navigation bar's heights, each where shown.
double getNavigationBarHeight(const ui::ViewController& page);
ui::StatusBarStyle getNormalStatusBarStyle();
ui::StatusBarStyle getFullScreenStatusBarStyle();

} // namespace UIViewControllerORV
