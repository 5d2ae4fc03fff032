#pragma once

#include "shared/view/IconToggleButtonView.h"

class SquareButtonViewDelegate;

// The square's praise, comment and share button: a 14-point icon with an
// optional count or word beside it, half the screen wide and 25 high
// whatever frame it is made with; its owner places it.
class SquareButtonView : public IconToggleButtonView {
public:
    SquareButtonView();
    static std::shared_ptr<SquareButtonView> create();
    std::string className() const override { return "SquareButtonView"; }

    std::shared_ptr<SquareButtonViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SquareButtonViewDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    void tapped() override;

    std::weak_ptr<SquareButtonViewDelegate> delegate_;
};
