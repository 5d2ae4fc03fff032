#pragma once

#include "shared/pages/courseware/eliteschool/EliteSchoolViewController.h"

// The experts of the courseware library, as cards like the famous schools.
class EredarViewController : public EliteSchoolViewController {
public:
    std::string className() const override { return "EredarViewController"; }
    std::int32_t famousType() const override { return 2; }
    std::string pageTitle() const override { return "专家"; }
};
