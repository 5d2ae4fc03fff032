#pragma once

#include "shared/pages/childrenselector/MultiLayerSelector.h"

#include <string>

// The growth log entry of the home grid: the teacher picks a school, a class
// and a child, and the child's growth-log timeline opens; "发布" opens the
// growth-record form without a child, whatever level shows.
class GrowthRecordTabViewController : public MultiLayerSelector {
public:
    std::string className() const override { return "GrowthRecordTabViewController"; }

    void onSelect(const std::string& id) override;
    void onPublish();

protected:
    void viewDidLoad() override;
};
