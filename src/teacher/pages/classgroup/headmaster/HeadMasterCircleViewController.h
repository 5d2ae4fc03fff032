#pragma once

#include "shared/pages/childrenselector/MultiLayerSelector.h"

// The headmaster's way into a class circle ("班级圈"): a school, then one of
// its classes; the picked class becomes the session's class for the rest of
// the session and its circle opens on top.
class HeadMasterCircleViewController : public MultiLayerSelector {
public:
    std::string className() const override { return "HeadMasterCircleViewController"; }

    void selectItem(const DataItemPtr& item) override;

protected:
    void viewDidLoad() override;
};
