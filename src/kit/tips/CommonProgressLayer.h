#pragma once

#include "platform/ui/View.h"

#include <memory>

// The HUD's progress bar: a white rounded outline with a white bar inside,
// drawn only while the progress is above 0.
class CommonProgressLayer : public ui::View {
public:
    CommonProgressLayer();
    static std::shared_ptr<CommonProgressLayer> create();
    std::string className() const override { return "CommonProgressLayer"; }

    double theProgress() const { return theProgress_; }
    void setTheProgress(double v)
    {
        theProgress_ = v;
        setNeedsDisplay();
    }
    double progressBorderWidth() const { return progressBorderWidth_; }
    void setProgressBorderWidth(double v)
    {
        progressBorderWidth_ = v;
        setNeedsDisplay();
    }
    double progressBorderRadius() const { return progressBorderRadius_; }
    void setProgressBorderRadius(double v)
    {
        progressBorderRadius_ = v;
        setNeedsDisplay();
    }
    double progressBarRadius() const { return progressBarRadius_; }
    void setProgressBarRadius(double v)
    {
        progressBarRadius_ = v;
        setNeedsDisplay();
    }
    double progressBarInset() const { return progressBarInset_; }
    void setProgressBarInset(double v)
    {
        progressBarInset_ = v;
        setNeedsDisplay();
    }

    void draw(ui::Painter& painter, const ui::Rect& rect) override;

private:
    double theProgress_ = 0;
    double progressBorderWidth_ = 2;
    double progressBorderRadius_ = 8;
    double progressBarRadius_ = 5;
    double progressBarInset_ = 3;
};
