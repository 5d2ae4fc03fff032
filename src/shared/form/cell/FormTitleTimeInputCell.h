#pragma once

#include "FormTitleDateInputCell.h"

// Cell type 13: a time of day picked on the wheel, stored as "HH:mm"; every
// time of the day is offered. A stored "HH:mm" (or "HH/mm") value opens the
// wheel at that time today.
class FormTitleTimeInputCell : public FormTitleDateInputCell {
public:
    std::string className() const override { return "FormTitleTimeInputCell"; }

    void bindCellView() override;
    void setupDatePickerValue() override;

protected:
    std::string valueFormat() const override { return "HH:mm"; }
    std::optional<Date> dateFromValue(const std::string& value) const override;
    std::shared_ptr<ui::TextField> makeInput() const override;
};
