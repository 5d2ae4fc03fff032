#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ImageView;
}

// A white strip with a thin divider line at its top, as wide as the strip
// was when it was made.
class DividingView : public ui::View {
public:
    explicit DividingView(const ui::Rect& frame);
    static std::shared_ptr<DividingView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "DividingView"; }

    const std::shared_ptr<ui::ImageView>& dividing() const { return dividing_; }

private:
    std::shared_ptr<ui::ImageView> dividing_;
};
