#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// The caption strip along the bottom of the viewer: a translucent black band
// with a white top line and the centred caption. Blank captions hide it.
class FSImageTitleView : public ui::View {
public:
    static constexpr double kHeight = 40;

    explicit FSImageTitleView(const ui::Rect& frame = {});
    static std::shared_ptr<FSImageTitleView> create(const ui::Rect& frame = {});
    std::string className() const override { return "FSImageTitleView"; }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    // Slides the strip below the superview's bottom edge, or back onto it.
    void hideView(bool hide);
    bool isViewHidden() const { return viewHidden_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return label_; }

    void layoutSubviews() override;

private:
    std::string text_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::View> line_;
    bool viewHidden_ = false;
};
