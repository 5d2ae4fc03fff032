#pragma once

#include "View.h"

namespace ui {

// A round progress indicator: a ring whose inside fills clockwise from twelve
// o'clock as the progress (0...1) grows.
class PieProgressView : public View {
public:
    PieProgressView();
    explicit PieProgressView(const Rect& frame);
    std::string className() const override { return "PieProgressView"; }
    std::string debugState() const override;

    double progress() const { return progress_; }
    void setProgress(double progress);
    void setTintColor(const Color& color);

    void draw(Painter& painter, const Rect& rect) override;

private:
    double progress_ = 0;
    Color tint_ = Color::white();
};

} // namespace ui
