/*
 * Declares a two-state control that overrides only the end of touch tracking, so it flips on
 * release, not on press.
 */
#pragma once

#include "Control.h"

namespace ui {

// An on/off switch (51 x 31). A tap flips it and sends value-changed.
class Switch : public Control {
public:
    Switch();
    explicit Switch(const Rect& frame);
    std::string className() const override { return "Switch"; }
    std::string debugState() const override;

    bool isOn() const { return on_; }
    // Stores the state and redraws without sending value-changed.
    void setOn(bool on, bool animated = false);
    const Color& onTintColor() const { return onTint_; }
    void setOnTintColor(const Color& color);

    // The proposed size is ignored, as the control has one size.
    Size sizeThatFits(Size size) const override { return { 51, 31 }; }
    void draw(Painter& painter, const Rect& rect) override;

protected:
    void endTracking(const Touch& touch) override;

private:
    bool on_ = false;
    Color onTint_ = Color::rgb(76, 217, 100);
};

} // namespace ui
