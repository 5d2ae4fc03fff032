#include "BarButtonItem.h"

#include "Control.h"

namespace ui {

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
    if (auto* control = dynamic_cast<Control*>(customView_.get()))
        control->setEnabled(enabled);
    changed();
}

void BarButtonItem::trigger()
{
    if (enabled_ && action_)
        action_(*this);
}

void BarButtonItem::changed()
{
    if (changed_)
        changed_();
}

} // namespace ui
