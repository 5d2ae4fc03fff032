#pragma once

#include "kit/listview/EmptyTableCell.h"

// An empty row as high as `EmptyTableCell`'s, showing no text.
class EmptyWithoutWordTableCell : public EmptyTableCell {
public:
    std::string className() const override { return "EmptyWithoutWordTableCell"; }

protected:
    std::string message() override { return {}; }
};
