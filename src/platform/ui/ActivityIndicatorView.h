#pragma once

#include "View.h"

#include <cstdint>

namespace ui {

enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray };

// A spinner: 37 x 37 large, 20 x 20 otherwise. Hidden when stopped unless told not to.
// It turns only while it can be seen: hidden (itself or a view above it),
// transparent, off its window or in none, it rests until it is drawn or moves
// into a window again.
class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);
    ~ActivityIndicatorView() override;
    std::string className() const override { return "ActivityIndicatorView"; }
    std::string debugState() const override;

    ActivityIndicatorViewStyle style() const { return style_; }
    void setStyle(ActivityIndicatorViewStyle style);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool on);
    void setColor(std::optional<Color> color);
    // The spoke drawn brightest (turns while animating).
    int phase() const { return phase_; }

    // Animating and turning (not resting out of sight).
    bool isTurning() const { return timer_ != 0; }
    // It can be seen: in a window, inside its bounds, nothing above it hidden or transparent.
    bool isVisibleOnWindow() const;

    Size sizeThatFits(Size size) const override;
    void draw(Painter& painter, const Rect& rect) override;
    void didMoveToWindow() override;

private:
    void tick();

    ActivityIndicatorViewStyle style_;
    std::optional<Color> color_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    int phase_ = 0;
    std::uint64_t timer_ = 0;
};

} // namespace ui
