#pragma once

#include "GrowthCellBase.h"

// A growth record right of the timeline's line, its date to the left.
class GrowthRightCell : public GrowthCellBase {
public:
    std::string className() const override { return "GrowthRightCell"; }
    void layout() override;
};
