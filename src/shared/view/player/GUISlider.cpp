/*
 * Adds a second, thinner bar to a slider by placing a progress view beneath the track and thumb.
 * The track beyond the thumb is made clear so that this bar shows through. Its colour is by
 * default a paler form of the slider's tint, worked out by way of hue, saturation and brightness.
 */
#include "GUISlider.h"

#include "kit/util/UIImage+ORV.h"
#include "platform/ui/ProgressView.h"

#include <algorithm>
#include <cmath>

GUISlider::GUISlider(const ui::Rect& frame)
    : ui::Slider(frame)
{
    setup();
}

std::shared_ptr<GUISlider> GUISlider::create(const ui::Rect& frame)
{
    return std::make_shared<GUISlider>(frame);
}

void GUISlider::setup()
{
    setMaximumTrackTintColor(ui::Color::clear());
    progressView_ = std::make_shared<ui::ProgressView>();
    progressView_->setClipsToBounds(true);
    progressView_->layer().cornerRadius = 1;
    progressView_->setUserInteractionEnabled(false);
    // Needs progressView_ to exist already, as setTintColor() colours it too.
    setTintColor(ui::Color::rgb(0, 122, 255));
    auto thumb = UIImageORV::imageResource("VideoPlayer/homepage_icon_circleBotton.png");
    setThumbImage(thumb, ui::ControlState::Normal);
    setThumbImage(thumb, ui::ControlState::Highlighted);
    // Below the track and thumb the slider draws itself.
    insertSubview(progressView_, 0);
}

// Centres the bar vertically: in a slider 30 high it is 2 high at y 14. A slider lower than 2
// gives it the full height.
void GUISlider::layoutSubviews()
{
    ui::Slider::layoutSubviews();
    const auto size = bounds().size;
    const double height = std::min(2.0, size.height);
    progressView_->setFrame({ 0, (size.height - height) / 2, size.width, height });
}

void GUISlider::setSecondaryValue(double value)
{
    progressView_->setProgress(value);
}

double GUISlider::secondaryValue() const
{
    return progressView_->progress();
}

// Also replaces the secondary colour, so a setSecondaryTintColor() call has to come after this one
// to last.
void GUISlider::setTintColor(const ui::Color& color)
{
    tintColor_ = color;
    setMinimumTrackTintColor(color);
    progressView_->setProgressTintColor(desaturated(color, 0.6));
}

void GUISlider::setSecondaryTintColor(const ui::Color& color)
{
    progressView_->setProgressTintColor(color);
}

ui::Color GUISlider::desaturated(const ui::Color& color, double factor)
{
    const double r = color.r(), g = color.g(), b = color.b();
    const double maxC = std::max({ r, g, b });
    const double minC = std::min({ r, g, b });
    const double brightness = maxC;
    double saturation = maxC > 0 ? (maxC - minC) / maxC : 0;
    double hue = 0;
    // Greys skip this, which avoids dividing by zero; their saturation of 0 makes p, q and t equal
    // the brightness, so they come back unchanged.
    if (maxC > minC) {
        const double d = maxC - minC;
        if (maxC == r)
            hue = std::fmod((g - b) / d + 6, 6);
        else if (maxC == g)
            hue = (b - r) / d + 2;
        else
            hue = (r - g) / d + 4;
        hue /= 6;
    }
    saturation = std::clamp(saturation * factor, 0.0, 1.0);
    // Back from hue, saturation and brightness.
    const double h6 = hue * 6;
    const int sector = static_cast<int>(std::floor(h6)) % 6;
    const double f = h6 - std::floor(h6);
    const double p = brightness * (1 - saturation);
    const double q = brightness * (1 - saturation * f);
    const double t = brightness * (1 - saturation * (1 - f));
    switch (sector) {
    case 0:
        return { brightness, t, p, 1 };
    case 1:
        return { q, brightness, p, 1 };
    case 2:
        return { p, brightness, t, 1 };
    case 3:
        return { p, q, brightness, 1 };
    case 4:
        return { t, p, brightness, 1 };
    default:
        return { brightness, p, q, 1 };
    }
}
