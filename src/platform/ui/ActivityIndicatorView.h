#pragma once

#include "View.h"

#include <cstdint>

namespace ui {

enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray };

// A spinner: 37 x 37 large, 20 x 20 otherwise. Hidden when stopped unless told not to.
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

    Size sizeThatFits(Size size) const override;
    void draw(Painter& painter, const Rect& rect) override;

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
