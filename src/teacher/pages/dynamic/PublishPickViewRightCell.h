#pragma once

#include "PublishPickViewLeftCell.h"

// A row of the right pane of the two-pane pick list; it looks and fills
// exactly as a row of the left pane.
class PublishPickViewRightCell : public PublishPickViewLeftCell {
public:
    std::string className() const override { return "PublishPickViewRightCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return kHeight; }
};
