#pragma once

#include "FormTitleDateInputCell.h"

// Cell type 22: a date with a time of day, stored as "yyyy-MM-dd HH:mm"
// (dates written with "/" are read too). It offers moments from now on
// unless the row sets an earliest date, and keeps the date cell's look and
// editing. The activity and task editors use it for their times.
class DateInputCell : public FormTitleDateInputCell {
public:
    std::string className() const override { return "DateInputCell"; }

    void bindCellView() override;
    void setupDatePickerValue() override;
    Date getDatePickerMinDate() const override;
    void datePickerValueChange() override;

protected:
    std::string valueFormat() const override { return "yyyy-MM-dd HH:mm"; }
    std::optional<Date> dateFromValue(const std::string& value) const override;
};
