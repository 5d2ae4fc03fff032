#pragma once

#include "FormMultiEditCell.h"

// Cell type 18: the one row of the full-page input, a text area as large as
// its list, without title or star.
class FormMultiInputViewCell : public FormMultiEditCell {
public:
    std::string className() const override { return "FormMultiInputViewCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellData() override;
    void layoutSubviews() override;
};
