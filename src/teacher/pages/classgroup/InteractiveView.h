#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

class InteractiveViewDelegate;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The small dark bar that pops up beside a post's praise and comment button:
// "赞" (or "取消" once the user has praised) on the left half, "评论" on the
// right. It only tells its delegate which half was tapped.
class InteractiveView : public ui::View {
public:
    static std::shared_ptr<InteractiveView> create(const ui::Rect& frame);
    explicit InteractiveView(const ui::Rect& frame);
    std::string className() const override { return "InteractiveView"; }

    bool isPraised() const { return isPraised_; }
    // Relabels the left half and centres its pair again.
    void setIsPraised(bool praised);
    std::shared_ptr<InteractiveViewDelegate> deletage() const { return deletage_.lock(); }
    void setDeletage(std::weak_ptr<InteractiveViewDelegate> delegate) { deletage_ = std::move(delegate); }

    void onPraise();
    void onComment();

    const std::shared_ptr<ui::ImageView>& praiseIcon() const { return praiseIcon_; }
    const std::shared_ptr<ui::ImageView>& commentIcon() const { return commentIcon_; }
    const std::shared_ptr<ui::Label>& praiseLabel() const { return praiseLabel_; }
    const std::shared_ptr<ui::Label>& commentLabel() const { return commentLabel_; }
    // The tap areas of the two halves.
    const std::shared_ptr<ui::Button>& praiseArea() const { return praiseArea_; }
    const std::shared_ptr<ui::Button>& commentArea() const { return commentArea_; }

private:
    void build();
    void placePair(ui::ImageView& icon, ui::Label& label, double halfLeft);

    bool isPraised_ = false;
    std::weak_ptr<InteractiveViewDelegate> deletage_;
    std::shared_ptr<ui::ImageView> praiseIcon_;
    std::shared_ptr<ui::ImageView> commentIcon_;
    std::shared_ptr<ui::Label> praiseLabel_;
    std::shared_ptr<ui::Label> commentLabel_;
    std::shared_ptr<ui::View> separator_;
    std::shared_ptr<ui::Button> praiseArea_;
    std::shared_ptr<ui::Button> commentArea_;
};
