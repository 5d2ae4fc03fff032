#pragma once

#include "platform/ui/View.h"

// The rounded stain the segmented control lays behind the selected title.
// It shows its background colour with rounded corners; with `showBoundary`
// it also strokes a shadowed outline.
class DefaultStainView : public ui::View {
public:
    DefaultStainView();
    std::string className() const override { return "DefaultStainView"; }

    bool showBoundary() const { return showBoundary_; }
    void setShowBoundary(bool show);
    void draw(ui::Painter& painter, const ui::Rect& rect) override;

private:
    bool showBoundary_ = false;
};
