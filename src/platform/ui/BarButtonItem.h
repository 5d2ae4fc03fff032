#pragma once

#include "Image.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

class View;

// A button of the navigation bar: a title, an image or a custom view, an
// enabled flag and an action. A custom view is shown as it is (its own
// controls handle taps); its enabled state follows the item's when it is a control.
class BarButtonItem {
public:
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem() = default;
    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Action action = {});
    static std::shared_ptr<BarButtonItem> withImage(ImagePtr image, Action action = {});
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    void setAction(Action action) { action_ = std::move(action); }
    // Runs the action (the bar calls this on a tap of the item's button).
    void trigger();

    // The navigation bar listens so it can rebuild its buttons.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void changed();

    std::string title_;
    ImagePtr image_;
    std::shared_ptr<View> customView_;
    bool enabled_ = true;
    int tag_ = 0;
    Action action_;
    std::function<void()> changed_;
};

} // namespace ui
