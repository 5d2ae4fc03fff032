#pragma once

#include "Control.h"
#include "Image.h"

namespace ui {

// A value between a minimum and maximum chosen by dragging the thumb; sends
// value-changed while dragging (continuous) or once on release.
class Slider : public Control {
public:
    Slider();
    explicit Slider(const Rect& frame);
    std::string className() const override { return "Slider"; }
    std::string debugState() const override;

    double value() const { return value_; }
    void setValue(double value, bool animated = false);
    double minimumValue() const { return min_; }
    void setMinimumValue(double v);
    double maximumValue() const { return max_; }
    void setMaximumValue(double v);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }
    void setMinimumTrackTintColor(const Color& c);
    void setMaximumTrackTintColor(const Color& c);
    void setThumbImage(ImagePtr image, unsigned state = 0);
    ImagePtr thumbImage() const { return thumb_; }
    // The thumb's rectangle at the current value.
    Rect thumbRect() const;

    void draw(Painter& painter, const Rect& rect) override;

protected:
    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;

private:
    void track(const Touch& touch, bool send);
    double thumbSize() const;

    double value_ = 0;
    double min_ = 0;
    double max_ = 1;
    bool continuous_ = true;
    bool changedWhileTracking_ = false;
    Color minTrack_ = Color::rgb(0, 122, 255);
    Color maxTrack_ = Color::rgb(183, 183, 183);
    ImagePtr thumb_;
};

} // namespace ui
