#pragma once

#include "FormTitleInputCell.h"

// Cell type 8: the single-line input with a title five characters wide and
// left-aligned text, so the inputs of a group line up.
class FormTitleInputLeftAlignCell : public FormTitleInputCell {
public:
    std::string className() const override { return "FormTitleInputLeftAlignCell"; }

protected:
    double titleWidth() const override;
    ui::TextAlignment inputAlignment() const override { return ui::TextAlignment::Left; }
};
