#pragma once

#include "FormMultiEditCell.h"

// Cell type 21: the multi-line cell with a one-line (44-point) text area.
class FormMultiEditOtherCell : public FormMultiEditCell {
public:
    std::string className() const override { return "FormMultiEditOtherCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

protected:
    double textAreaHeight() const override { return 44; }
};
