#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>

class UICheckBoxViewDelegate;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// A picture that shows the checked state, a text beside it and an invisible
// button over both that flips the state.
class UICheckBoxView : public ui::View {
public:
    static constexpr double kTextGap = 5;

    explicit UICheckBoxView(const ui::Rect& frame = {});
    static std::shared_ptr<UICheckBoxView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "UICheckBoxView"; }

    bool checked() const { return checked_; }
    // Sets the state and lays out again; the delegate is not told.
    void setChecked(bool checked);
    const ui::ImagePtr& imageChecked() const { return imageChecked_; }
    void setImageChecked(ui::ImagePtr image) { imageChecked_ = std::move(image); }
    const ui::ImagePtr& imageNotChecked() const { return imageNotChecked_; }
    void setImageNotChecked(ui::ImagePtr image) { imageNotChecked_ = std::move(image); }
    double imageLeft() const { return imageLeft_; }
    void setImageLeft(double left) { imageLeft_ = left; }
    std::shared_ptr<UICheckBoxViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UICheckBoxViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::Button>& clickButton() const { return clickButton_; }

    void layoutSubviews() override;

private:
    void refreshUI();
    void buttonClicked();

    bool checked_ = false;
    ui::ImagePtr imageChecked_;
    ui::ImagePtr imageNotChecked_;
    double imageLeft_ = 0;
    std::weak_ptr<UICheckBoxViewDelegate> delegate_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::Button> clickButton_;
};
