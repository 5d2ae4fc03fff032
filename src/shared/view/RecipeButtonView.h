#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class RecipeButtonViewDelegate;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// An icon with an optional text beside it that toggles between a normal and
// a highlighted look (praise, comment, share and choice buttons). It starts a
// third of the screen wide and 25 points high whatever frame it is made with;
// a frame set afterwards is kept.
class RecipeButtonView : public ui::View {
public:
    RecipeButtonView();
    static std::shared_ptr<RecipeButtonView> create();
    std::string className() const override { return "RecipeButtonView"; }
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
    void setEnabled(bool enabled);
    std::shared_ptr<RecipeButtonViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RecipeButtonViewDelegate> delegate) { delegate_ = std::move(delegate); }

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
    std::weak_ptr<RecipeButtonViewDelegate> delegate_;
};
