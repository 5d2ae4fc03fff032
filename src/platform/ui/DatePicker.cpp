/*
 * Shows one moment, held in seconds, as picker columns and turns a picked row back into a moment.
 * The mode decides which columns there are, and the nested data source computes their rows, titles
 * and resulting dates on demand. Setters and picks alike pass the new date through the limits,
 * store it and select the matching rows again. Only a pick goes on to send an event.
 */
#include "DatePicker.h"

#include "PickerView.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#include <algorithm>
#include <ctime>

namespace ui {

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;
// The date-and-time mode lists days a year either side of the date.
constexpr int kDaySpan = 366;

std::tm local(double t)
{
    std::time_t s = std::time_t(t);
    std::tm out {};
    localtime_r(&s, &out);
    return out;
}

double fromLocal(std::tm tm)
{
    // A copied flag may belong to the other season once the month has changed; -1 makes mktime
    // work out daylight saving for the new date.
    tm.tm_isdst = -1;
    return double(std::mktime(&tm));
}

// The local date `offset` days from the day of `anchor`, counted on the
// calendar: a day the clocks change on is 23 or 25 hours long, so adding
// 86,400 seconds would skip a date or list one twice.
std::tm localDayFrom(double anchor, int offset)
{
    std::tm tm = local(anchor);
    tm.tm_mday += offset;
    // Noon stays clear of clock changes around midnight, which could push the result onto a
    // neighbouring date.
    tm.tm_hour = 12;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    // Called for its effect on `tm`: it carries a day outside the month, so 31 January plus 1, day
    // 32, becomes 1 February.
    std::mktime(&tm);
    return tm;
}

// `month` counts from 0, as tm_mon does, and must be within 0 to 11. Century years are leap only
// when divisible by 400: 2000 has a 29 February, 1900 has not.
int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 1 && leap ? 29 : kDays[month];
}

std::string two(int v)
{
    return (v < 10 ? "0" : "") + std::to_string(v);
}

} // namespace

// The columns of the current mode, as the picker's data source and delegate.
class DatePicker::Columns final : public PickerViewDataSource, public PickerViewDelegate {
public:
    explicit Columns(DatePicker* owner)
        : owner_(owner)
    {
    }
    enum Kind { Year, Month, Day, DayOfYear, Hour, Minute };

    // The position in this list is the component number that the other methods look up, so order
    // here is order on screen.
    std::vector<Kind> kinds() const
    {
        switch (owner_->mode_) {
        case DatePickerMode::Date:
            return { Year, Month, Day };
        case DatePickerMode::Time:
        case DatePickerMode::CountDownTimer:
            return { Hour, Minute };
        case DatePickerMode::DateAndTime:
            return { DayOfYear, Hour, Minute };
        }
        return {};
    }
    int numberOfComponentsInPickerView(PickerView&) override { return int(kinds().size()); }
    int numberOfRowsInComponent(PickerView&, int c) override
    {
        switch (kinds()[std::size_t(c)]) {
        case Year:
            return kLastYear - kFirstYear + 1;
        case Month:
            return 12;
        case Day:
            // Always 31 rows, whatever the month; dateFor brings a day too many back to the
            // month's last.
            return 31;
        case DayOfYear:
            return 2 * kDaySpan + 1;
        case Hour:
            return 24;
        case Minute:
            // An interval of 15 gives four rows: 00, 15, 30 and 45.
            return 60 / std::max(1, owner_->minuteInterval_);
        }
        return 0;
    }
    std::optional<std::string> titleForRow(PickerView&, int row, int c) override
    {
        switch (kinds()[std::size_t(c)]) {
        case Year:
            return std::to_string(kFirstYear + row) + "年";
        case Month:
            return std::to_string(row + 1) + "月";
        case Day:
            return std::to_string(row + 1) + "日";
        case DayOfYear: {
            std::tm tm = localDayFrom(anchor_, row - kDaySpan);
            return std::to_string(tm.tm_mon + 1) + "月" + std::to_string(tm.tm_mday) + "日";
        }
        case Hour:
            return two(row);
        case Minute:
            return two(row * std::max(1, owner_->minuteInterval_));
        }
        return std::nullopt;
    }
    void didSelectRow(PickerView&, int row, int c) override { owner_->pickedRow(row, c); }

    // Rows for `date`, and the date for a row change.
    void show(PickerView& picker, double date)
    {
        std::tm tm = local(date);
        if (owner_->mode_ == DatePickerMode::DateAndTime)
            anchor_ = date;
        auto k = kinds();
        for (std::size_t c = 0; c < k.size(); ++c) {
            int row = 0;
            switch (k[c]) {
            case Year:
                // tm_year counts from 1900, so 2024 is stored as 124 and lands on row 124.
                row = tm.tm_year + 1900 - kFirstYear;
                break;
            case Month:
                row = tm.tm_mon;
                break;
            case Day:
                row = tm.tm_mday - 1;
                break;
            case DayOfYear:
                // The shown date is the anchor itself, hence the middle row, with 366 days on
                // either side.
                row = kDaySpan;
                break;
            case Hour:
                row = tm.tm_hour;
                break;
            case Minute:
                // Rounds down: at an interval of 15, 14:37 selects row 2, titled 30, while the
                // stored date keeps its 37 minutes.
                row = tm.tm_min / std::max(1, owner_->minuteInterval_);
                break;
            }
            picker.selectRow(row, int(c), false);
        }
    }
    // Starts from the present date and replaces just what the picked column stands for, so the
    // other parts, seconds included, carry over.
    double dateFor(double date, int row, int c) const
    {
        std::tm tm = local(date);
        switch (kinds()[std::size_t(c)]) {
        case Year:
            tm.tm_year = kFirstYear + row - 1900;
            tm.tm_mday = std::min(tm.tm_mday, daysInMonth(tm.tm_year + 1900, tm.tm_mon));
            break;
        case Month:
            tm.tm_mon = row;
            // Without this limit, 31 January moved to February 2023 would be normalised by mktime
            // to 3 March; it becomes 28 February.
            tm.tm_mday = std::min(tm.tm_mday, daysInMonth(tm.tm_year + 1900, tm.tm_mon));
            break;
        case Day:
            tm.tm_mday = std::min(row + 1, daysInMonth(tm.tm_year + 1900, tm.tm_mon));
            break;
        case DayOfYear: {
            // Day, month and year are taken together because the list may run across a year's end;
            // the time of day stays.
            std::tm day = localDayFrom(anchor_, row - kDaySpan);
            tm.tm_year = day.tm_year;
            tm.tm_mon = day.tm_mon;
            tm.tm_mday = day.tm_mday;
            break;
        }
        case Hour:
            tm.tm_hour = row;
            break;
        case Minute:
            tm.tm_min = row * std::max(1, owner_->minuteInterval_);
            break;
        }
        return fromLocal(tm);
    }

private:
    // Not owned: the DatePicker holds this object and detaches it from the picker when destroyed.
    DatePicker* owner_;
    // The date that the middle day row stands for; it moves with each show in date-and-time mode.
    double anchor_ = 0;
};

DatePicker::DatePicker()
    : DatePicker(Rect { 0, 0, 320, 216 })
{
}

DatePicker::DatePicker(const Rect& frame)
    : Control(frame)
    , picker_(std::make_shared<PickerView>(Rect { 0, 0, frame.width(), frame.height() }))
    , columns_(std::make_shared<Columns>(this))
{
    setBackgroundColor(Color::white());
    // Whole seconds only. Without an environment the date stays 0, the start of 1970 in UTC.
    if (os::Environment::exists())
        date_ = double(std::int64_t(os::Environment::current().runLoop().wallTime()));
    picker_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(picker_);
    picker_->setDataSource(columns_);
    picker_->setDelegate(columns_);
    showDate();
}

// The picker is shared and may outlive this object; unhooking the columns keeps it from calling
// through their plain owner pointer.
DatePicker::~DatePicker()
{
    picker_->setDataSource({});
    picker_->setDelegate({});
}

std::string DatePicker::debugState() const
{
    std::string s = View::debugState();
    std::tm tm = local(date_);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return s + (s.empty() ? "" : " ") + "date=" + buf;
}

void DatePicker::setDatePickerMode(DatePickerMode mode)
{
    mode_ = mode;
    // The mode changes the number and meaning of columns, so they are reloaded before rows are
    // selected in them.
    picker_->reloadAllComponents();
    showDate();
}

// The maximum is applied last, so it wins if the two limits cross.
double DatePicker::clamp(double date) const
{
    if (min_ && date < *min_)
        date = *min_;
    if (max_ && date > *max_)
        date = *max_;
    return date;
}

void DatePicker::setDate(double date, bool)
{
    date_ = clamp(date);
    showDate();
}

void DatePicker::setMinimumDate(std::optional<double> date)
{
    min_ = date;
    // Applies the new limit to the current date at once; lifting a limit does not bring an earlier
    // date back.
    setDate(date_);
}

void DatePicker::setMaximumDate(std::optional<double> date)
{
    max_ = date;
    setDate(date_);
}

void DatePicker::setMinuteInterval(int minutes)
{
    minuteInterval_ = std::clamp(minutes, 1, 30);
    picker_->reloadAllComponents();
    showDate();
}

void DatePicker::showDate()
{
    columns_->show(*picker_, date_);
}

void DatePicker::pickedRow(int row, int component)
{
    // Must come before showDate, which moves the anchor that the picked day row is counted from.
    double picked = columns_->dateFor(date_, row, component);
    double kept = clamp(picked);
    date_ = kept;
    // A choice outside the range turns back to the nearest allowed date.
    showDate();
    // Sent last, so targets that ask for the date get the new one, already within the limits.
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void DatePicker::layoutSubviews()
{
    picker_->setFrame(bounds());
}

} // namespace ui
