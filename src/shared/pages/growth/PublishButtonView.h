#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class PublishButtonViewDelegate;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A small icon with a text beside it (the text hidden when empty, the icon
// then centred), 100 x 44; a tap tells the delegate.
class PublishButtonView : public ui::View {
public:
    static std::shared_ptr<PublishButtonView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "PublishButtonView"; }

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setImage(ui::ImagePtr image);
    void setDelegate(std::weak_ptr<PublishButtonViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void onTap();

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& textView() const { return textView_; }

private:
    void build();

    std::string text_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> textView_;
    std::weak_ptr<PublishButtonViewDelegate> delegate_;
};
