#pragma once

#include "platform/ui/PieLayer.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class GestureRecognizer;
}

// A pie chart whose tapped slice moves out; a second tap on a moved-out
// slice moves every slice back. Slices are added through `pieLayer()`.
class PieView : public ui::View {
public:
    explicit PieView(const ui::Rect& frame = {});
    static std::shared_ptr<PieView> create();
    static std::shared_ptr<PieView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "PieView"; }

    ui::PieLayer& pieLayer() { return pie_; }
    const ui::PieLayer& pieLayer() const { return pie_; }

    void draw(ui::Painter& painter, const ui::Rect& rect) override;

private:
    void setUp();
    void handleTap(ui::GestureRecognizer& recognizer);

    ui::PieLayer pie_;
};
