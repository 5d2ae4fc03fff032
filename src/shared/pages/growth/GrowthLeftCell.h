#pragma once

#include "GrowthCellBase.h"

// A growth record left of the timeline's line, its date to the right.
class GrowthLeftCell : public GrowthCellBase {
public:
    std::string className() const override { return "GrowthLeftCell"; }
    void layout() override;
};
