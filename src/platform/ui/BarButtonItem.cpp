/*
 * Holds the content and state of one bar button and tells the bar showing it when they change. The
 * factories fill the fields directly, as a new item has no listener yet; the setters here store
 * the value and then call changed(), which runs the handler if one is set. Taps come back through
 * trigger().
 */
#include "BarButtonItem.h"

#include "Control.h"

namespace ui {

namespace {

// None and the two spaces fall to the default and get an empty title.
const char* systemTitle(BarButtonSystemItem item)
{
    switch (item) {
    case BarButtonSystemItem::Done:
        return "完成";
    case BarButtonSystemItem::Cancel:
        return "取消";
    case BarButtonSystemItem::Edit:
        return "编辑";
    case BarButtonSystemItem::Save:
        return "存储";
    case BarButtonSystemItem::Add:
        return "+";
    default:
        return "";
    }
}

} // namespace

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = std::move(title);
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(ImagePtr image, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = std::move(image);
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view)
{
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem system, Action action)
{
    // Spaces are built like titled items with an empty title; only the systemItem_ set here tells
    // them apart.
    auto item = withTitle(systemTitle(system), std::move(action));
    item->systemItem_ = system;
    if (system == BarButtonSystemItem::Done)
        item->style_ = BarButtonItemStyle::Done;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace()
{
    return withSystemItem(BarButtonSystemItem::FlexibleSpace);
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width)
{
    auto item = withSystemItem(BarButtonSystemItem::FixedSpace);
    item->width_ = width;
    return item;
}

void BarButtonItem::setTitle(std::string title)
{
    title_ = std::move(title);
    changed();
}

void BarButtonItem::setImage(ImagePtr image)
{
    image_ = std::move(image);
    changed();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view)
{
    customView_ = std::move(view);
    changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    enabled_ = enabled;
    // The cast gives null for a missing view or one that is not a control, and then only the
    // item's own flag changes.
    if (auto* control = dynamic_cast<Control*>(customView_.get()))
        control->setEnabled(enabled);
    changed();
}

void BarButtonItem::setStyle(BarButtonItemStyle style)
{
    style_ = style;
    changed();
}

void BarButtonItem::setWidth(double width)
{
    width_ = width;
    changed();
}

void BarButtonItem::setTintColor(std::optional<Color> color)
{
    tint_ = std::move(color);
    changed();
}

void BarButtonItem::trigger()
{
    // A disabled item ignores the call, as does one without an action; calling an empty
    // std::function would throw.
    if (enabled_ && action_)
        action_(*this);
}

void BarButtonItem::changed()
{
    if (changed_)
        changed_();
}

} // namespace ui
