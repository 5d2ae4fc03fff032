#include "DateInputCell.h"

#include "kit/category/NSString+Misc.h"
#include "platform/os/Text.h"
#include "platform/ui/DatePicker.h"

#include <algorithm>

void DateInputCell::bindCellView()
{
    FormTitleDateInputCell::bindCellView();
    datePicker()->setDatePickerMode(ui::DatePickerMode::DateAndTime);
}

std::optional<DateInputCell::Date> DateInputCell::dateFromValue(const std::string& value) const
{
    if (os::utf16Length(value) <= 1)
        return std::nullopt;
    std::string text = value;
    std::replace(text.begin(), text.end(), '/', '-');
    os::DateFormatter::Options options;
    options.rootLocale = true;
    options.lenient = false;
    return os::DateFormatter(valueFormat(), options).parse(text);
}

void DateInputCell::setupDatePickerValue()
{
    FormTitleDateInputCell::setupDatePickerValue();
}

DateInputCell::Date DateInputCell::getDatePickerMinDate() const
{
    return now();
}

void DateInputCell::datePickerValueChange()
{
    FormTitleDateInputCell::datePickerValueChange();
}
