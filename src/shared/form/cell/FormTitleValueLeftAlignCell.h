#pragma once

#include "FormTitleValueCell.h"

// Cell type 10: the title and value row with a title five characters wide
// and a left-aligned value.
class FormTitleValueLeftAlignCell : public FormTitleValueCell {
public:
    std::string className() const override { return "FormTitleValueLeftAlignCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

protected:
    void adjustTitleLabelSize() override;
    bool leftAligned() const override { return true; }
};
