#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ImageView;
}

// A grey strip with a lace picture along its top; the lace keeps its own
// size whatever the strip's and may reach past it.
class LaceView : public ui::View {
public:
    static constexpr double kLaceWidth = 775;
    static constexpr double kLaceHeight = 5.5;

    explicit LaceView(const ui::Rect& frame);
    static std::shared_ptr<LaceView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "LaceView"; }

    const std::shared_ptr<ui::ImageView>& lace() const { return lace_; }

private:
    std::shared_ptr<ui::ImageView> lace_;
};
