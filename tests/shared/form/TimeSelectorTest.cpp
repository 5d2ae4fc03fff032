// The stand-alone date and time field: its defaults when editing begins, the
// text in each mode, and its day at the small hours.
#include "shared/form/view/TimeSelector.h"

#include "platform/os/DateFormatter.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TextInputTraits.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <chrono>

namespace {

using Date = TimeSelector::Date;

double secondsOf(Date date)
{
    return std::chrono::duration<double>(date.time_since_epoch()).count();
}

class Listener : public TimeSelectorDelegate {
public:
    void onTimeSelectorChanged(TimeSelector& selector) override { texts.push_back(selector.text()); }
    std::vector<std::string> texts;
};

class TimeSelectorTest : public testing_support::EnvironmentTest {
protected:
    TimeSelectorTest()
    {
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        selector_ = TimeSelector::initWithFrame({ 10, 100, 200, 44 });
        selector_->setTsDelegate(listener_);
        window_->addSubview(selector_);
    }

    static std::string dayOf(Date date) { return os::DateFormatter("yyyy-MM-dd").format(date); }
    static Date localMidnight(double seconds)
    {
        os::DateFormatter day("yyyy-MM-dd");
        return *day.parse(day.format(os::DateFormatter::fromMillis(seconds * 1000)));
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<TimeSelector> selector_;
    std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
};

TEST_F(TimeSelectorTest, GetDateIsMidnightOfTheLocalDay)
{
    double now = os::Environment::current().runLoop().wallTime();
    EXPECT_EQ(TimeSelector::getDate(0), localMidnight(now));
    EXPECT_EQ(TimeSelector::getDate(-604800), localMidnight(now - 604800));
    // Any moment of a day answers that day, the small hours included.
    Date midnight = localMidnight(now);
    double intoTheDay = now - secondsOf(midnight);
    EXPECT_EQ(TimeSelector::getDate(3 * 3600 - intoTheDay), midnight);
    EXPECT_EQ(TimeSelector::getDate(23 * 3600 - intoTheDay), midnight);
}

TEST_F(TimeSelectorTest, EditingBeginsAtTodayWithAWeekBackAndAYearAhead)
{
    ASSERT_TRUE(selector_->becomeFirstResponder());
    double now = os::Environment::current().runLoop().wallTime();
    EXPECT_EQ(selector_->text(), dayOf(localMidnight(now)));
    ASSERT_TRUE(selector_->minDate() && selector_->maxDate());
    EXPECT_EQ(*selector_->minDate(), localMidnight(now - 604800));
    EXPECT_EQ(*selector_->maxDate(), localMidnight(now + 31536000));
    EXPECT_DOUBLE_EQ(*selector_->datePicker()->minimumDate(), secondsOf(*selector_->minDate()));
    EXPECT_EQ(selector_->selectDate(), localMidnight(now));
    EXPECT_EQ(listener_->texts, (std::vector<std::string> { dayOf(localMidnight(now)) }));
    EXPECT_EQ(selector_->inputView(), selector_->datePicker());
    EXPECT_FALSE(selector_->canPerformAction(ui::EditAction::Paste));
    ui::testing::typeText(*selector_, "x");
    EXPECT_EQ(selector_->text(), dayOf(localMidnight(now))) << "nothing can be typed";
}

TEST_F(TimeSelectorTest, TheWheelWritesTheTextOfTheMode)
{
    ASSERT_TRUE(selector_->becomeFirstResponder());
    Date picked = *selector_->selectDate() + std::chrono::hours(34) + std::chrono::minutes(5);
    struct Case {
        int mode;
        const char* pattern;
    };
    for (const Case& c : { Case { 0, "HH:mm" }, Case { 1, "yyyy-MM-dd" }, Case { 2, "yyyy-MM-dd HH:mm" } }) {
        selector_->setDatePickerMode(c.mode);
        selector_->datePicker()->setDate(secondsOf(picked));
        selector_->datePicker()->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
        EXPECT_EQ(selector_->text(), os::DateFormatter(c.pattern).format(picked)) << c.mode;
        EXPECT_EQ(listener_->texts.back(), selector_->text());
        EXPECT_EQ(selector_->selectDate(), picked);
    }
    // Editing again starts from the date the text holds.
    selector_->resignFirstResponder();
    ASSERT_TRUE(selector_->becomeFirstResponder());
    EXPECT_EQ(selector_->selectDate(), picked);
}

} // namespace
