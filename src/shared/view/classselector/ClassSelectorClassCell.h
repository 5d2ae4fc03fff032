#pragma once

#include "ClassSelectorSchoolCell.h"

// The class-selector row of the right-hand pane, on a light grey background.
class ClassSelectorClassCell : public ClassSelectorSchoolCell {
public:
    std::string className() const override { return "ClassSelectorClassCell"; }

protected:
    ui::Color rowColor() const override;
};
