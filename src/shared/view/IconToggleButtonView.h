#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// An icon with an optional text beside it that toggles between a normal and
// a highlighted look (praise, comment, share and choice buttons), 25 points
// high and of the width its kind starts with whatever frame it is made with;
// a frame set afterwards is kept. A press dims it; a touch that ends inside
// an enabled button is handed to the kind's `tapped`.
class IconToggleButtonView : public ui::View {
public:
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

    const ui::ImageView& iconView() const { return *icon_; }
    const ui::Label& textLabel() const { return *label_; }

    void layoutSubviews() override;
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

protected:
    // How the kinds differ: the width they start with; whether a button
    // without text centres its icon both ways or only across; whether a new
    // look restores the whole button's alpha or only the icon's.
    struct Kind {
        double startWidth = 0;
        bool centreIconBothWays = true;
        bool lookRestoresButtonAlpha = false;
    };
    explicit IconToggleButtonView(Kind kind);
    virtual void tapped() = 0;

private:
    void applyLook();
    void placeContent();

    Kind kind_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> label_;
    std::string text_;
    ui::ImagePtr image_;
    ui::ImagePtr highlightedImage_;
    bool highlighted_ = false;
    bool enabled_ = true;
};
