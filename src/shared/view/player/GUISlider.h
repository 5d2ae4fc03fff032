#pragma once

#include "platform/ui/Slider.h"

#include <memory>

namespace ui {
class ProgressView;
}

// The player's progress slider: the playing position as its value and, in a
// thin bar across the track, how much is buffered (the secondary value).
class GUISlider : public ui::Slider {
public:
    explicit GUISlider(const ui::Rect& frame);
    static std::shared_ptr<GUISlider> create(const ui::Rect& frame);
    std::string className() const override { return "GUISlider"; }

    void setSecondaryValue(double value);
    double secondaryValue() const;
    void setTintColor(const ui::Color& color);
    const ui::Color& tintColor() const { return tintColor_; }
    void setSecondaryTintColor(const ui::Color& color);
    const std::shared_ptr<ui::ProgressView>& progressView() const { return progressView_; }

    // The colour's saturation times `factor`, hue and brightness kept, opaque.
    static ui::Color desaturated(const ui::Color& color, double factor);

    void layoutSubviews() override;

private:
    void setup();

    std::shared_ptr<ui::ProgressView> progressView_;
    ui::Color tintColor_;
};
