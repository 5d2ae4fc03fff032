/*
 * Holds what the bar shows for one page and reports each change to a single handler. Every setter
 * stores its value first and then calls changed(), so the handler reads the new state. The
 * animated flags have no effect here.
 */
#include "NavigationItem.h"

#include "BarButtonItem.h"

namespace ui {

void NavigationItem::setTitle(std::string title)
{
    title_ = std::move(title);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view)
{
    titleView_ = std::move(view);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const
{
    return left_.empty() ? nullptr : left_.front();
}

// Replaces the whole left list, not just its first item; null becomes an empty list and so clears
// that side. Going through the list setter gives one change call.
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated)
{
    std::vector<std::shared_ptr<BarButtonItem>> items;
    if (item)
        items.push_back(std::move(item));
    setLeftBarButtonItems(std::move(items), animated);
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool)
{
    left_ = std::move(items);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const
{
    return right_.empty() ? nullptr : right_.front();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated)
{
    std::vector<std::shared_ptr<BarButtonItem>> items;
    if (item)
        items.push_back(std::move(item));
    setRightBarButtonItems(std::move(items), animated);
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool)
{
    right_ = std::move(items);
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    back_ = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides, bool)
{
    hidesBack_ = hides;
    changed();
}

// Does nothing until a handler is set, so an item can be filled in beforehand.
void NavigationItem::changed()
{
    if (changed_)
        changed_();
}

} // namespace ui
