#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Label;
}

// A row of text segments spread with equal gaps over the control's width;
// a rounded stain marks the selected one. A tap on a segment selects it and
// sends value-changed (also when it was selected already); setting the
// selection in code sends nothing.
class CCSegmentedControl : public ui::Control {
public:
    CCSegmentedControl();
    static std::shared_ptr<CCSegmentedControl> init();
    static std::shared_ptr<CCSegmentedControl> initWithItems(const std::vector<std::string>& titles);
    std::string className() const override { return "CCSegmentedControl"; }

    void insertSegmentWithTitle(const std::string& title, std::size_t index, bool animated);
    void removeSegmentAtIndex(std::size_t index, bool animated);
    void removeAllSegments();
    void setTitle(const std::string& title, std::size_t index);
    std::string titleForSegmentAtIndex(std::size_t index) const;
    std::size_t numberOfSegments() const { return items_.size(); }

    long selectedSegmentIndex() const { return selectedSegmentIndex_; }
    void setSelectedSegmentIndex(long index);

    const std::shared_ptr<ui::View>& selectedStainView() const { return selectedStainView_; }
    void setSelectedStainView(std::shared_ptr<ui::View> stain);
    void setBackgroundImage(ui::ImagePtr image);
    // The fill of the control's rectangle (its own background stays clear).
    void setBackgroundColor(const ui::Color& color);
    const ui::Color& fillColor() const { return fillColor_; }
    void setSegmentTextColor(const ui::Color& color) { segmentTextColor_ = color; }
    void setSelectedSegmentTextColor(const ui::Color& color) { selectedSegmentTextColor_ = color; }
    // Redraws the mask (the argument is not used).
    void drawSelectedMaskAtPosition(double position);

    const std::vector<std::shared_ptr<ui::Label>>& items() const { return items_; }

    void layoutSubviews() override;
    void draw(ui::Painter& painter, const ui::Rect& rect) override;

private:
    void commonSetup();
    void handleSelect(const ui::Label* label);
    void colourLabels();

    std::vector<std::shared_ptr<ui::Label>> items_;
    long selectedSegmentIndex_ = -1;
    std::shared_ptr<ui::View> selectedStainView_;
    ui::Color segmentTextColor_;
    ui::Color selectedSegmentTextColor_;
    ui::Color fillColor_;
    ui::ImagePtr backgroundImage_;
};
