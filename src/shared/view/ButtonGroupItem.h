#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Label;
}

// One text button of a `ButtonGroupView`. Its tag is its index in the group;
// from index 1 on it shows a short separator on its left edge.
class ButtonGroupItem : public ui::View {
public:
    explicit ButtonGroupItem(const ui::Rect& frame);
    static std::shared_ptr<ButtonGroupItem> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "ButtonGroupItem"; }

    std::string text() const;
    void setText(const std::string& text);
    ui::Color textColor() const;
    void setTextColor(const ui::Color& color);
    // The index in the group; the separator shows from 1 on.
    void setTag(int tag);
    // Runs when the item is tapped.
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }

    const ui::Label& label() const { return *label_; }
    const ui::View& separator() const { return *separator_; }

    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

private:
    void setPressed(bool pressed);

    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::View> separator_;
    std::function<void()> onTap_;
};
