#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

class ArrowTitleViewDelegate;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A navigation-bar title with a drop-down arrow after it; title and arrow
// stay centred together and a long title is shortened rather than pushing
// the arrow out. A tap tells the delegate.
class ArrowTitleView : public ui::View {
public:
    static constexpr double kWidth = 200;
    static constexpr double kHeight = 44;
    static constexpr double kArrowGap = 5;

    // The frame is ignored: the view is 200 x 44.
    explicit ArrowTitleView(const ui::Rect& frame = {});
    static std::shared_ptr<ArrowTitleView> create(std::weak_ptr<ArrowTitleViewDelegate> delegate);
    std::string className() const override { return "ArrowTitleView"; }

    std::string title() const;
    void setTitle(const std::string& title);
    bool showIndicator() const { return showIndicator_; }
    void setShowIndicator(bool show);
    void setDelegate(std::weak_ptr<ArrowTitleViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void onTap();
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& titleView() const { return titleView_; }
    const std::shared_ptr<ui::ImageView>& titleIndicator() const { return titleIndicator_; }

    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

private:
    void setPressed(bool pressed);

    std::shared_ptr<ui::Label> titleView_;
    std::shared_ptr<ui::ImageView> titleIndicator_;
    bool showIndicator_ = true;
    std::weak_ptr<ArrowTitleViewDelegate> delegate_;
};
