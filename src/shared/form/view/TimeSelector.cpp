#include "TimeSelector.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Color.h"
#include "platform/ui/DatePicker.h"

#include <chrono>
#include <string>

namespace {

constexpr double kWeekBack = -604800;
constexpr double kYearAhead = 31536000;

double secondsOf(TimeSelector::Date date)
{
    return std::chrono::duration<double>(date.time_since_epoch()).count();
}

TimeSelector::Date dateOf(double seconds)
{
    return os::DateFormatter::fromMillis(seconds * 1000);
}

os::DateFormatter::Options fixedDigits()
{
    os::DateFormatter::Options options;
    options.rootLocale = true;
    options.lenient = false;
    return options;
}

ui::DatePickerMode pickerMode(int mode)
{
    switch (mode) {
    case 0:
        return ui::DatePickerMode::Time;
    case 1:
        return ui::DatePickerMode::Date;
    default:
        return ui::DatePickerMode::DateAndTime;
    }
}

} // namespace

std::shared_ptr<TimeSelector> TimeSelector::initWithFrame(const ui::Rect& frame)
{
    auto selector = std::make_shared<TimeSelector>(frame);
    selector->setDelegate(selector);
    std::weak_ptr<TimeSelector> weak = selector;
    selector->datePicker_->addTarget(ui::ControlEvent::ValueChanged, [weak] {
        if (auto self = weak.lock())
            self->datePickerValueChange();
    });
    return selector;
}

TimeSelector::TimeSelector(const ui::Rect& frame)
    : ui::TextField(frame)
{
    datePicker_ = std::make_shared<ui::DatePicker>(ui::Rect { 0, 0, 320, 216 });
    datePicker_->setBackgroundColor(ui::Color::fromHexString("#f0f0f0").value_or(ui::Color::white()));
    setDatePickerMode(2);
    setInputView(datePicker_);
}

void TimeSelector::setDatePickerMode(int mode)
{
    datePickerMode_ = mode;
    datePicker_->setDatePickerMode(pickerMode(mode));
}

const char* TimeSelector::formatForMode(int mode)
{
    switch (mode) {
    case 0:
        return "HH:mm";
    case 1:
        return "yyyy-MM-dd";
    default:
        return "yyyy-MM-dd HH:mm";
    }
}

TimeSelector::Date TimeSelector::getDate(double offsetSeconds)
{
    // The day is the user's own: midnight of the local calendar day, so
    // the early hours of a day still answer that day.
    double now = os::Environment::current().runLoop().wallTime() + offsetSeconds;
    os::DateFormatter day("yyyy-MM-dd", fixedDigits());
    if (auto midnight = day.parse(day.format(dateOf(now))))
        return *midnight;
    return dateOf(now);
}

std::optional<TimeSelector::Date> TimeSelector::dateInText() const
{
    std::string value = text();
    for (char& c : value)
        if (c == '/')
            c = '-';
    if (value.size() < 2)
        return std::nullopt;
    if (auto date = os::DateFormatter(formatForMode(datePickerMode_), fixedDigits()).parse(value))
        return date;
    return os::DateFormatter("yyyy-MM-dd", fixedDigits()).parse(value);
}

void TimeSelector::setupDatePickerValue()
{
    Date start = dateInText().value_or(getDate(0));
    if (!minDate_)
        minDate_ = getDate(kWeekBack);
    if (!maxDate_)
        maxDate_ = getDate(kYearAhead);
    datePicker_->setMaximumDate(secondsOf(*maxDate_));
    datePicker_->setMinimumDate(secondsOf(*minDate_));
    datePicker_->setDate(secondsOf(start));
    setText(os::DateFormatter("yyyy-MM-dd", fixedDigits()).format(start));
    selectDate_ = start;
    tellDelegate();
}

void TimeSelector::datePickerValueChange()
{
    Date picked = dateOf(datePicker_->date());
    selectDate_ = picked;
    setText(os::DateFormatter(formatForMode(datePickerMode_), fixedDigits()).format(picked));
    tellDelegate();
}

void TimeSelector::tellDelegate()
{
    if (auto delegate = tsDelegate_.lock())
        delegate->onTimeSelectorChanged(*this);
}

bool TimeSelector::textFieldShouldBeginEditing(ui::TextField&)
{
    setupDatePickerValue();
    setInputView(datePicker_);
    reloadInputViews();
    setTextColor(ui::Color::rgb(0, 122, 255));
    return true;
}

void TimeSelector::textFieldDidEndEditing(ui::TextField&)
{
    setTextColor(ui::Color::fromHexString("#787878").value_or(ui::Color::gray()));
}
