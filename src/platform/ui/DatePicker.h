#pragma once

#include "Control.h"

#include <memory>
#include <optional>

namespace ui {

class PickerView;

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

// Picks a date, a time or both in columns (local time). `date` is seconds
// since 1970; the choice stays within the minimum and maximum dates. A user
// change sends value-changed; setting the date in code does not.
class DatePicker : public Control {
public:
    DatePicker();
    explicit DatePicker(const Rect& frame);
    ~DatePicker() override;
    std::string className() const override { return "DatePicker"; }
    std::string debugState() const override;

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode mode);
    double date() const { return date_; }
    void setDate(double date, bool animated = false);
    const std::optional<double>& minimumDate() const { return min_; }
    void setMinimumDate(std::optional<double> date);
    const std::optional<double>& maximumDate() const { return max_; }
    void setMaximumDate(std::optional<double> date);
    int minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(int minutes);

    // The columns (tests pick rows through them).
    PickerView& pickerView() { return *picker_; }

    Size sizeThatFits(Size size) const override { return { bounds().width(), 216 }; }
    void layoutSubviews() override;

private:
    class Columns;
    friend class Columns;
    void showDate();
    void pickedRow(int row, int component);
    double clamp(double date) const;

    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    double date_ = 0;
    std::optional<double> min_;
    std::optional<double> max_;
    int minuteInterval_ = 1;
    std::shared_ptr<PickerView> picker_;
    std::shared_ptr<Columns> columns_;
};

} // namespace ui
