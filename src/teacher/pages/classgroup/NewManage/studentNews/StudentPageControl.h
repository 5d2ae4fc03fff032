#pragma once

#include "platform/ui/PageControl.h"

#include <vector>

// The carousel's dots: white, the current one 10 x 10 with an orange ring,
// the others 7 x 7, each 8 right of the one before, the row centred.
class StudentPageControl : public ui::PageControl {
public:
    static constexpr double kCurrentDot = 10;
    static constexpr double kDot = 7;
    static constexpr double kDotGap = 8;
    static constexpr double kRingWidth = 1.5;

    explicit StudentPageControl(const ui::Rect& frame);
    std::string className() const override { return "StudentPageControl"; }

    // Where each dot lies in the control, in page order.
    std::vector<ui::Rect> dotFrames() const;
    void draw(ui::Painter& painter, const ui::Rect& rect) override;
};
