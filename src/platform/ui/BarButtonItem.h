#pragma once

#include "Color.h"
#include "Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class View;

enum class BarButtonItemStyle { Plain, Bordered, Done };
enum class BarButtonSystemItem { None, Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace };

// A button of the navigation bar or a toolbar: a title, an image or a custom
// view, an enabled flag and an action; on a toolbar also a fixed or flexible
// space. A custom view is shown as it is (its own controls handle taps); its
// enabled state follows the item's when it is a control.
class BarButtonItem {
public:
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem() = default;
    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Action action = {});
    static std::shared_ptr<BarButtonItem> withImage(ImagePtr image, Action action = {});
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    // "完成", "取消", ... or a space.
    static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item, Action action = {});
    static std::shared_ptr<BarButtonItem> flexibleSpace();
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);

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

    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);
    BarButtonSystemItem systemItem() const { return systemItem_; }
    bool isFlexibleSpace() const { return systemItem_ == BarButtonSystemItem::FlexibleSpace; }
    bool isFixedSpace() const { return systemItem_ == BarButtonSystemItem::FixedSpace; }
    // Width of a fixed space, or of the item's button when set (0: its natural width).
    double width() const { return width_; }
    void setWidth(double width);
    const std::optional<Color>& tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> color);

    // The bar showing the item listens so it can rebuild its buttons.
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
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    BarButtonSystemItem systemItem_ = BarButtonSystemItem::None;
    double width_ = 0;
    std::optional<Color> tint_;
};

} // namespace ui
