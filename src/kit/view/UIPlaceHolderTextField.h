#pragma once

#include "platform/os/NotificationCenter.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// A single-line field that shows its placeholder in light grey, wrapped in a
// label of its own, while its text is empty.
class UIPlaceHolderTextField : public ui::TextField {
public:
    explicit UIPlaceHolderTextField(const ui::Rect& frame = {});
    static std::shared_ptr<UIPlaceHolderTextField> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "UIPlaceHolderTextField"; }

    const std::shared_ptr<ui::Label>& placeHolderLabel() const { return placeHolderLabel_; }
    const std::string& placeholderText() const { return placeholderText_; }
    void setPlaceholderText(std::string text);
    // Keeps a non-empty text as the placeholder; an empty one changes nothing.
    void setPlaceholder(const std::string& text);
    void setText(std::string text);

    void layoutSubviews() override;
    void textChangedForPlaceholder(const os::Notification& notification);

private:
    void initPlaceHolderLabel();
    void updatePlaceholderAlpha();

    std::shared_ptr<ui::Label> placeHolderLabel_;
    std::string placeholderText_;
    os::NotificationCenter::Token textObserver_;
};
