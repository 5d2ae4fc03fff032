#pragma once

#include "shared/pages/childrenselector/MultiLayerSelector.h"

#include <string>

// The weekly plan entry of the home grid: the teacher picks a school and a
// class, and the class's weekly plan opens as a web page of the weekly-plan
// host. The selector stays on the class level behind the web page.
class WeekPlanViewController : public MultiLayerSelector {
public:
    std::string className() const override { return "WeekPlanViewController"; }

    // The weekly plan's address for a class: the weekly-plan host, then the
    // path and query with every value percent-encoded, keys in fixed order.
    static std::string weeklyPlanUrl(const std::string& classId);

    void selectItem(const DataItemPtr& item) override;

protected:
    void viewDidLoad() override;
};
