#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class SquareButtonViewDelegate;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The square's praise, comment and share button: a 14-point icon with an
// optional count or word beside it, half the screen wide and 25 high
// whatever frame it is made with; its owner places it.
class SquareButtonView : public ui::View {
public:
    SquareButtonView();
    static std::shared_ptr<SquareButtonView> create();
    std::string className() const override { return "SquareButtonView"; }
    std::string debugState() const override;

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const ui::ImagePtr& image() const { return image_; }
    void setImage(ui::ImagePtr image);
    const ui::ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ui::ImagePtr image);
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool enabled() const { return enabled_; }
    // Also switches whether the button takes touches.
    void setEnabled(bool enabled);
    std::shared_ptr<SquareButtonViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SquareButtonViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const ui::ImageView& iconView() const { return *icon_; }
    const ui::Label& textLabel() const { return *label_; }

    void layoutSubviews() override;
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

private:
    void applyLook();
    void placeContent();

    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> label_;
    std::string text_;
    ui::ImagePtr image_;
    ui::ImagePtr highlightedImage_;
    bool highlighted_ = false;
    bool enabled_ = true;
    std::weak_ptr<SquareButtonViewDelegate> delegate_;
};
