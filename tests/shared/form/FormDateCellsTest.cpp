// The date, time and date-and-time cells: where the wheel opens, what it
// writes, the default bounds, and that the boxes cannot be typed into.
#include "FormTestSupport.h"

#include "kit/category/NSDate+CustomInterval.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/os/DateFormatter.h"
#include "platform/os/TextPattern.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "shared/form/cell/DateInputCell.h"
#include "shared/form/cell/FormTitleDateInputCell.h"
#include "shared/form/cell/FormTitleTimeInputCell.h"

#include <chrono>

namespace {

using namespace DataItemFormData;
using form_testing::FormListTest;
using Date = FormTitleDateInputCell::Date;
using Heard = std::vector<std::string>;
namespace uit = ui::testing;

double secondsOf(Date date)
{
    return std::chrono::duration<double>(date.time_since_epoch()).count();
}

Date localDate(const std::string& text, const std::string& pattern)
{
    return os::DateFormatter(pattern).parse(text).value();
}

std::string localText(double seconds, const std::string& pattern)
{
    return os::DateFormatter(pattern).format(os::DateFormatter::fromMillis(seconds * 1000));
}

class FormDateCellsTest : public FormListTest {
protected:
    // Moves the wheel as the user does: a new date, then value-changed.
    static void turnWheel(ui::DatePicker& picker, Date date)
    {
        picker.setDate(secondsOf(date));
        picker.sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    }
};

// Each kind of date row, tapped: its wheel shows in the window in place of
// the keyboard, and a finger turning the first column writes the row.
TEST_F(FormDateCellsTest, EachDateRowShowsItsWheelWhichAFingerTurns)
{
    struct Case {
        int cellType;
        const char* pattern;
    };
    int row = 0;
    for (const Case& c : { Case { 12, R"(^\d{4}-\d{2}-\d{2}$)" }, Case { 13, R"(^\d{2}:\d{2}$)" },
             Case { 22, R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}$)" } }) {
        SCOPED_TRACE(c.cellType);
        const std::string key = "when" + std::to_string(c.cellType);
        addRow(key, "时间", c.cellType);
        reload();
        auto cell = cellAt<FormTitleDateInputCell>(row++);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(uit::tap(*cell->input()));
        ASSERT_TRUE(cell->input()->isFirstResponder());
        auto& picker = *cell->datePicker();
        EXPECT_EQ(picker.window(), window_.get()) << "the wheel is on screen";
        EXPECT_TRUE(uit::isVisible(picker));
        EXPECT_EQ(picker.convertRectTo(picker.bounds(), window_.get()), ui::Rect(0, 451, 375, 216));

        ui::Rect first = picker.pickerView().rectForComponent(0);
        ui::Point from = picker.pickerView().convertPointTo({ first.midX(), 140 }, window_.get());
        uit::drag(*window_, from, { from.x, from.y - 32 });
        const std::string written = form().getFormValue(key);
        EXPECT_TRUE(os::TextPattern(c.pattern).matches(written)) << written;
        EXPECT_EQ(cell->input()->text(), written);
        window_->endEditing(true);
        uit::advance(1);
        EXPECT_EQ(picker.window(), nullptr);
    }
}

TEST_F(FormDateCellsTest, ASlashedDateOpensThereAndKeepsItsTextUntilTheWheelMoves)
{
    auto row = addRow("birthday", "出生日期", 12);
    form().setString("2016/05/03", "birthday");
    reload();
    auto cell = cellAt<FormTitleDateInputCell>(0);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->input()->becomeFirstResponder());
    EXPECT_EQ(localText(cell->datePicker()->date(), "yyyy-MM-dd"), "2016-05-03");
    EXPECT_EQ(cell->datePicker()->datePickerMode(), ui::DatePickerMode::Date);
    EXPECT_EQ(form().getFormValue("birthday"), "2016/05/03");
    EXPECT_EQ(cell->input()->inputView(), cell->datePicker());

    turnWheel(*cell->datePicker(), localDate("2016-05-04", "yyyy-MM-dd"));
    EXPECT_EQ(form().getFormValue("birthday"), "2016-05-04");
    EXPECT_EQ(cell->input()->text(), "2016-05-04");
    EXPECT_EQ(page_->heard, (Heard { "changed:2016-05-04" }));
    (void)row;
}

TEST_F(FormDateCellsTest, WithoutValueOrDefaultNothingIsWrittenUntilTheWheelMoves)
{
    form().bindKey("startDate", "请选择开始日期");
    addRow("startDate", "开始日期", 12);
    reload();
    auto cell = cellAt<FormTitleDateInputCell>(0);
    ASSERT_TRUE(cell->input()->becomeFirstResponder());
    double now = secondsOf(FormTitleDateInputCell::now());
    EXPECT_NEAR(cell->datePicker()->date(), now, 1.0);
    EXPECT_NEAR(*cell->datePicker()->maximumDate(), now + 31536000, 1.0);
    EXPECT_NEAR(
        *cell->datePicker()->minimumDate(), secondsOf(NSDateCustomInterval::dateWithYearIntervalSinceNow(-60)), 1.0);
    cell->input()->resignFirstResponder();
    EXPECT_EQ(form().getFormValue("startDate"), "");
    EXPECT_TRUE(form().hasEmptyValue());
    ASSERT_NE(UIConfirmView::currentConfirm(), nullptr);
    EXPECT_EQ(UIConfirmView::currentConfirm()->message(), "请选择开始日期");
}

TEST_F(FormDateCellsTest, ADefaultDateIsWrittenTheMomentEditingBegins)
{
    auto row = addRow("endDate", "结束日期", 12);
    setCellDefaultDate(*row, localDate("2020-01-02", "yyyy-MM-dd"));
    auto earliest = localDate("2019-12-01", "yyyy-MM-dd");
    auto latest = localDate("2020-02-01", "yyyy-MM-dd");
    setCellMinimumDate(*row, earliest);
    setCellMaximumDate(*row, latest);
    reload();
    auto cell = cellAt<FormTitleDateInputCell>(0);
    ASSERT_TRUE(cell->input()->becomeFirstResponder());
    EXPECT_EQ(form().getFormValue("endDate"), "2020-01-02");
    EXPECT_EQ(cell->input()->text(), "2020-01-02");
    EXPECT_EQ(page_->heard, (Heard { "changed:2020-01-02" }));
    EXPECT_EQ(*cell->datePicker()->minimumDate(), secondsOf(earliest));
    EXPECT_EQ(*cell->datePicker()->maximumDate(), secondsOf(latest));
    page_->heard.clear();
    cell->input()->resignFirstResponder();
    EXPECT_EQ(page_->heard, (Heard { "changed:2020-01-02", "ended:2020-01-02" }));
}

TEST_F(FormDateCellsTest, AnImpossibleDateCountsAsNoValue)
{
    addRow("d", "日期", 12);
    form().setString("2016-02-31", "d");
    reload();
    auto cell = cellAt<FormTitleDateInputCell>(0);
    ASSERT_TRUE(cell->input()->becomeFirstResponder());
    EXPECT_NEAR(cell->datePicker()->date(), secondsOf(FormTitleDateInputCell::now()), 1.0);
    EXPECT_EQ(form().getFormValue("d"), "2016-02-31");
}

TEST_F(FormDateCellsTest, TheBoxRefusesTypingAndEditActions)
{
    addRow("d", "日期", 12);
    form().setString("2016-05-03", "d");
    reload();
    auto cell = cellAt<FormTitleDateInputCell>(0);
    ASSERT_TRUE(ui::testing::typeText(*cell->input(), "1999"));
    EXPECT_EQ(cell->input()->text(), "2016-05-03");
    EXPECT_FALSE(cell->input()->paste("x"));
    for (auto action : { ui::EditAction::Cut, ui::EditAction::Copy, ui::EditAction::Paste, ui::EditAction::Select,
             ui::EditAction::SelectAll })
        EXPECT_FALSE(cell->input()->canPerformAction(action));
    EXPECT_EQ(form().getFormValue("d"), "2016-05-03");
}

TEST_F(FormDateCellsTest, ADisabledDateRowCannotBeOpened)
{
    auto row = addRow("d", "日期", 12);
    setDisabled(*row, true);
    reload();
    auto cell = cellAt<FormTitleDateInputCell>(0);
    EXPECT_FALSE(cell->input()->becomeFirstResponder());
    EXPECT_DOUBLE_EQ(cell->contentView().alpha(), 0.5);
    EXPECT_FALSE(cell->isUserInteractionEnabled());
}

TEST_F(FormDateCellsTest, TheTimeCellWritesAndReadsHoursAndMinutes)
{
    addRow("time", "时间", 13);
    reload();
    auto cell = cellAt<FormTitleTimeInputCell>(0);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->input()->becomeFirstResponder());
    EXPECT_EQ(cell->datePicker()->datePickerMode(), ui::DatePickerMode::Time);
    EXPECT_FALSE(cell->datePicker()->minimumDate().has_value());
    EXPECT_FALSE(cell->datePicker()->maximumDate().has_value());
    turnWheel(*cell->datePicker(), localDate("2020-01-02 07:05", "yyyy-MM-dd HH:mm"));
    EXPECT_EQ(form().getFormValue("time"), "07:05");
    cell->input()->resignFirstResponder();

    form().setString("18/30", "time");
    reload();
    ASSERT_TRUE(cell->input()->becomeFirstResponder());
    EXPECT_EQ(localText(cell->datePicker()->date(), "HH:mm"), "18:30") << "a stored time is read back";
    EXPECT_EQ(localText(cell->datePicker()->date(), "yyyy-MM-dd"),
        localText(secondsOf(FormTitleDateInputCell::now()), "yyyy-MM-dd"));
}

TEST_F(FormDateCellsTest, TheDateAndTimeCellReadsAndWritesMinutes)
{
    auto withValue = addRow("start", "开始时间", 22);
    form().setString("2016/05/03 09:30", "start");
    auto withDefault = addRow("due", "完成时间", 22);
    setCellDefaultDate(*withDefault, localDate("2030-06-01 08:00", "yyyy-MM-dd HH:mm"));
    form().setString("2030-06-01", "due");
    reload();

    auto cell = cellAt<DateInputCell>(0);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->input()->becomeFirstResponder());
    EXPECT_EQ(cell->datePicker()->datePickerMode(), ui::DatePickerMode::DateAndTime);
    EXPECT_NEAR(*cell->datePicker()->minimumDate(), secondsOf(FormTitleDateInputCell::now()), 1.0)
        << "from now on by default";
    EXPECT_EQ(form().getFormValue("start"), "2016/05/03 09:30") << "kept until the wheel moves";
    auto inTenDays
        = std::chrono::time_point_cast<std::chrono::minutes>(FormTitleDateInputCell::now() + std::chrono::hours(240));
    turnWheel(*cell->datePicker(), inTenDays);
    EXPECT_EQ(form().getFormValue("start"), localText(secondsOf(inTenDays), "yyyy-MM-dd HH:mm"));
    cell->input()->resignFirstResponder();

    auto due = cellAt<DateInputCell>(1);
    ASSERT_TRUE(due->input()->becomeFirstResponder());
    EXPECT_EQ(form().getFormValue("due"), "2030-06-01 08:00") << "a date without a time gives way to the default";
    (void)withValue;
}

} // namespace
