#pragma once

#include "platform/ui/View.h"

#include <memory>

// The HUD's spinner: twelve white spokes, hidden while stopped.
class CommonHudActivityView : public ui::View {
public:
    CommonHudActivityView();
    static std::shared_ptr<CommonHudActivityView> create();
    std::string className() const override { return "CommonHudActivityView"; }
    std::string debugState() const override;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // 0 large, anything else small.
    int activityStyle() const { return style_; }
    void setActivityStyle(int style)
    {
        style_ = style;
        setNeedsDisplay();
    }

    void draw(ui::Painter& painter, const ui::Rect& rect) override;

private:
    bool animating_ = false;
    int style_ = 1;
};
