#pragma once

#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Label;
}

// The three-step indicator bar of wizards: "step > step > step" on white with
// a blue line along the bottom, the current step in blue. The screen's width
// and 42 points high whatever frame it is given.
class TopGuideView : public ui::View {
public:
    TopGuideView();
    static std::shared_ptr<TopGuideView> create();
    std::string className() const override { return "TopGuideView"; }

    // Acts only on exactly three titles.
    void setTitleArr(const std::vector<std::string>& titles);
    // Marks the step at min(index, 2) as the current one.
    void setStepIndex(unsigned index);

    const ui::Label& stepLabel(std::size_t index) const { return *steps_.at(index); }
    const ui::Label& arrowLabel(std::size_t index) const { return *arrows_.at(index); }
    const ui::View& bottomLine() const { return *bottomLine_; }

private:
    void placeLabels();

    std::array<std::shared_ptr<ui::Label>, 3> steps_;
    std::array<std::shared_ptr<ui::Label>, 2> arrows_;
    std::shared_ptr<ui::View> bottomLine_;
};
