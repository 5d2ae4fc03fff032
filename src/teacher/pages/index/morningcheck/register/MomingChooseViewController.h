#pragma once

#include "shared/pages/childrenselector/MultiLayerSelector.h"

#include <string>

// The class picker of the arrival register; a picked class opens its register on top.
class MomingChooseViewController : public MultiLayerSelector {
public:
    std::string className() const override { return "MomingChooseViewController"; }
    void selectItem(const DataItemPtr& item) override;

protected:
    void viewDidLoad() override;
};
