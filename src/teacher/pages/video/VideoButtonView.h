#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class VideoButtonViewDelegate;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A small icon-and-text button of the video detail header: a sixth of the
// screen wide less margins, 26 high. Highlighted it shows its highlighted
// icon on white with a green text; a touch dims it while it is pressable.
class VideoButtonView : public ui::View {
public:
    VideoButtonView();
    static std::shared_ptr<VideoButtonView> init();
    std::string className() const override { return "VideoButtonView"; }
    std::string debugState() const override;

    void setImage(ui::ImagePtr image);
    void setHighlightedImage(ui::ImagePtr image);
    void setText(const std::string& text);
    const ui::ImagePtr& image() const { return image_; }
    const ui::ImagePtr& highlightedImage() const { return highlightedImage_; }
    std::string text() const;
    void setHighlighted(bool highlighted);
    void setEnabled(bool enabled);
    bool highlighted() const { return highlighted_; }
    bool enabled() const { return enabled_; }
    void setDelegate(std::weak_ptr<VideoButtonViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& textView() const { return textView_; }

    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

private:
    void build();
    void applyLook();
    void layoutContent();

    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> textView_;
    ui::ImagePtr image_;
    ui::ImagePtr highlightedImage_;
    bool highlighted_ = false;
    bool enabled_ = true;
    std::weak_ptr<VideoButtonViewDelegate> delegate_;
};
