#pragma once

#include "shared/pages/childrenselector/MultiLayerSelector.h"

// The class management entry of the home grid: picks a school and one of its
// classes, then opens the class's detail page.
class ClassManagementViewController : public MultiLayerSelector {
public:
    std::string className() const override { return "ClassManagementViewController"; }

    // Opens the picked class (with its school, for a headmaster of several).
    void selectItem(const DataItemPtr& item) override;

protected:
    void viewDidLoad() override;
};
