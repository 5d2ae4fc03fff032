#pragma once

#include "TimeSelectorDelegate.h"

#include "platform/os/DateFormatter.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <optional>

namespace ui {
class DatePicker;
}

// A stand-alone field that edits a date, a time or both with the wheel in
// place of the keyboard, and tells its delegate of each change. Nothing can
// be typed, selected or copied in it. Modes: 0 time ("HH:mm"), 1 date
// ("yyyy-MM-dd"), 2 date and time ("yyyy-MM-dd HH:mm").
class TimeSelector : public ui::TextField, public ui::TextFieldDelegate {
public:
    using Date = os::DateFormatter::Date;

    static std::shared_ptr<TimeSelector> initWithFrame(const ui::Rect& frame);
    explicit TimeSelector(const ui::Rect& frame);
    std::string className() const override { return "TimeSelector"; }

    int datePickerMode() const { return datePickerMode_; }
    // Sets the field's mode and the wheel's together.
    void setDatePickerMode(int mode);
    const std::optional<Date>& minDate() const { return minDate_; }
    void setMinDate(std::optional<Date> date) { minDate_ = date; }
    const std::optional<Date>& maxDate() const { return maxDate_; }
    void setMaxDate(std::optional<Date> date) { maxDate_ = date; }
    const std::optional<Date>& selectDate() const { return selectDate_; }
    void setSelectDate(std::optional<Date> date) { selectDate_ = date; }
    std::shared_ptr<TimeSelectorDelegate> tsDelegate() const { return tsDelegate_.lock(); }
    void setTsDelegate(std::weak_ptr<TimeSelectorDelegate> delegate) { tsDelegate_ = std::move(delegate); }
    const std::shared_ptr<ui::DatePicker>& datePicker() const { return datePicker_; }

    void datePickerValueChange();
    void setupDatePickerValue();
    // Midnight (local time) of the day in which now + `offsetSeconds` falls.
    static Date getDate(double offsetSeconds);
    // The text pattern of a mode.
    static const char* formatForMode(int mode);

    bool canPerformAction(ui::EditAction) const override { return false; }
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharactersInRange(ui::TextField&, ui::TextRange, const std::string&) override { return false; }
    void textFieldDidEndEditing(ui::TextField& field) override;

private:
    // The date the text shows, read in the mode's pattern or as a plain date.
    std::optional<Date> dateInText() const;
    void tellDelegate();

    std::shared_ptr<ui::DatePicker> datePicker_;
    std::optional<Date> minDate_;
    std::optional<Date> maxDate_;
    std::optional<Date> selectDate_;
    int datePickerMode_ = 2;
    std::weak_ptr<TimeSelectorDelegate> tsDelegate_;
};
