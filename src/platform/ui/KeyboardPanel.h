#pragma once

#include "View.h"

#include <memory>

namespace ui {

// What the keyboard draws on the desktop, where a physical keyboard types:
// the focused input's accessory view (a toolbar) over its input view (a
// picker), as wide as the screen. An input with neither draws nothing, so
// the panel is then empty and 0 high. The keyboard places it at the bottom of
// the input's window, above the pages.
class KeyboardPanel : public View {
public:
    KeyboardPanel();
    std::string className() const override { return "KeyboardPanel"; }

    // Takes the views to show (either may be null), keeping their heights.
    void setContent(std::shared_ptr<View> accessory, std::shared_ptr<View> input);
    const std::shared_ptr<View>& accessoryView() const { return accessory_; }
    const std::shared_ptr<View>& inputView() const { return input_; }
    bool isEmpty() const { return !accessory_ && !input_; }
    // The height the content needs: the accessory's height plus the input view's.
    double contentHeight() const;

    void layoutSubviews() override;

private:
    std::shared_ptr<View> accessory_;
    std::shared_ptr<View> input_;
    // A hairline over the content parts it from the page above.
    std::shared_ptr<View> hairline_;
    double accessoryHeight_ = 0;
    double inputHeight_ = 0;
};

} // namespace ui
