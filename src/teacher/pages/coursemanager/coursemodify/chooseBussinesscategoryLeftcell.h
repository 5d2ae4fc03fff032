#pragma once

#include "ChooseCategoryLeftCell.h"

// A group of the business-circle picker's left column; drawn as the
// category picker's groups are.
class chooseBussinesscategoryLeftcell : public ChooseCategoryLeftCell {
public:
    std::string className() const override { return "chooseBussinesscategoryLeftcell"; }
};
