/*
 * Declares a view whose state is one progress value and two colours, readable as text through
 * debugState and turned into a picture by draw.
 */
#pragma once

#include "View.h"

namespace ui {

// A thin bar filled to `progress` (0...1); the default style is 2 points high.
class ProgressView : public View {
public:
    ProgressView();
    explicit ProgressView(const Rect& frame);
    std::string className() const override { return "ProgressView"; }
    std::string debugState() const override;

    double progress() const { return progress_; }
    void setProgress(double progress, bool animated = false);
    void setProgressTintColor(const Color& c);
    void setTrackTintColor(const Color& c);

    // The proposed size is ignored: the width stays as it is and only the height is prescribed.
    Size sizeThatFits(Size size) const override { return { bounds().width(), 2 }; }
    void draw(Painter& painter, const Rect& rect) override;

private:
    double progress_ = 0;
    Color progressTint_ = Color::rgb(0, 122, 255);
    Color trackTint_ = Color::rgb(183, 183, 183);
};

} // namespace ui
