#pragma once

#include "platform/os/NotificationCenter.h"
#include "platform/ui/TextView.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// A multi-line text view that shows its placeholder in grey ("CCCCCC")
// while its text is empty.
class UIPlaceHolderTextView : public ui::TextView {
public:
    explicit UIPlaceHolderTextView(const ui::Rect& frame = {});
    static std::shared_ptr<UIPlaceHolderTextView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "UIPlaceHolderTextView"; }

    const std::shared_ptr<ui::Label>& placeHolderLabel() const { return placeHolderLabel_; }
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    void setText(std::string text);

    void layoutSubviews() override;
    void textChangedForPlaceholder(const os::Notification& notification);

private:
    void updatePlaceholderAlpha();

    std::shared_ptr<ui::Label> placeHolderLabel_;
    std::string placeholder_;
    os::NotificationCenter::Token textObserver_;
};
