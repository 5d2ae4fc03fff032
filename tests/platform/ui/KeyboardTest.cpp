// The keyboard of a desktop: no keys are drawn, a focused input's picker and
// toolbar show in a panel at the bottom of its window (turned by a finger,
// the arrow keys), the notifications carry what is drawn, and tab, shift-tab
// and escape move and end the focus.
#include "platform/ui/Keyboard.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/KeyboardPanel.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"

#include "platform/os/NotificationCenter.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <any>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

namespace uit = ui::testing;

// Base of the keyboard tests: a key window with a single-line and a multi-line input, and a record
// of the four keyboard notifications. names and infos are filled together, so equal indexes
// describe the same notification; a test that reads infos[0] after a later step has to clear both
// lists first. The expected frames all rest on a window 375 points wide and 667 high.
class KeyboardTest : public testing_support::EnvironmentTest {
protected:
    KeyboardTest()
    {
        window->makeKeyAndVisible();
        field->setFrame({ 10, 100, 200, 30 });
        other->setFrame({ 10, 140, 200, 100 });
        window->addSubview(field);
        window->addSubview(other);
        // One observer per notification name, all writing to the same two lists, so the lists keep
        // the order of posting across the four names. any_cast to a value throws when the payload
        // has another type, so a notification without a KeyboardInfo fails the test.
        for (const char* name : { ui::Keyboard::kWillShowNotification, ui::Keyboard::kDidShowNotification,
                 ui::Keyboard::kWillHideNotification, ui::Keyboard::kDidHideNotification })
            tokens.push_back(env().notificationCenter().addObserver(name, nullptr, [this](const os::Notification& n) {
                names.push_back(n.name);
                infos.push_back(std::any_cast<ui::KeyboardInfo>(n.userInfo));
            }));
    }

    ui::Keyboard& keyboard() { return ui::Keyboard::shared(); }
    // Being created is not enough: the panel counts as shown only while it hangs in this test's
    // window. A null panel, or one taken out of the window, gives false.
    bool panelShown() { return keyboard().panel() && keyboard().panel()->window() == window.get(); }

    // A date field as the forms make it: the picker is its input view.
    std::shared_ptr<ui::DatePicker> giveDatePicker(ui::TextField& input)
    {
        // The frame is 320 wide on purpose of the checks below, which expect the panel to stretch
        // it to 375. The start date is set before the handler is added, so it does not reach the
        // input: the text stays empty until the picker is first turned.
        auto picker = std::make_shared<ui::DatePicker>(ui::Rect { 0, 0, 320, 216 });
        picker->setDatePickerMode(ui::DatePickerMode::Date);
        picker->setDate(double(kDec14));
        input.setInputView(picker);
        // The handler is stored in the picker, so it holds the picker by raw pointer; a shared one
        // would be a cycle that keeps the picker alive. The input is held by reference and must
        // outlive every turn of the picker. The text is made in UTC, which is why tests that
        // compare it set TZ to UTC before turning.
        picker->addTarget(ui::ControlEvent::ValueChanged, [&input, p = picker.get()] {
            std::time_t t = std::time_t(p->date());
            std::tm tm {};
            gmtime_r(&t, &tm);
            // Ten characters for a date such as 2025-12-14 and the closing null fit in 16.
            char text[16];
            std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
            input.setText(text);
        });
        return picker;
    }

    static constexpr std::int64_t kDec14 = 1765670400; // 2025-12-14 00:00 UTC

    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::shared_ptr<ui::TextField> field = std::make_shared<ui::TextField>();
    std::shared_ptr<ui::TextView> other = std::make_shared<ui::TextView>();
    std::vector<os::NotificationCenter::Token> tokens;
    std::vector<std::string> names;
    std::vector<ui::KeyboardInfo> infos;
};

TEST_F(KeyboardTest, APlainInputDrawsNothingAndTheFrameIsEmptyAtTheBottom)
{
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_EQ(names, std::vector<std::string> { "UIKeyboardWillShowNotification" });
    // Zero height at y 667 is the window's bottom edge: a page that makes room by the frame's
    // height gives up nothing.
    EXPECT_EQ(infos[0].frameEnd, ui::Rect(0, 667, 375, 0));
    EXPECT_EQ(infos[0].frameBegin, ui::Rect(0, 667, 375, 0));
    EXPECT_DOUBLE_EQ(infos[0].animationDuration, 0.25);
    EXPECT_EQ(infos[0].animationCurve, ui::AnimationCurve::EaseInOut);
    EXPECT_TRUE(keyboard().isVisible());
    EXPECT_EQ(keyboard().input(), field.get());
    EXPECT_FALSE(panelShown()) << "a physical keyboard types; no blank keys cover the page";
    // 0.3 seconds is past the 0.25 second animation, after which the "did" notification is due.
    advance(0.3);
    EXPECT_EQ(names.back(), "UIKeyboardDidShowNotification");

    names.clear();
    infos.clear();
    ASSERT_TRUE(field->resignFirstResponder());
    // Hiding is announced at the end of the turn, not inside resignFirstResponder, so the test has
    // to let the turn end; advance(0) does so without reaching the end of the animation.
    advance(0);
    ASSERT_EQ(names, std::vector<std::string> { "UIKeyboardWillHideNotification" });
    EXPECT_EQ(infos[0].frameEnd, ui::Rect(0, 667, 375, 0));
    advance(0.3);
    EXPECT_EQ(names.back(), "UIKeyboardDidHideNotification");
    EXPECT_FALSE(keyboard().isVisible());
}

// The first input gives up the focus while the second takes it. Only a new pair of show
// notifications may come of that; a hide in between would make pages jump down and up again.
// Ending the editing for the whole window then gives the hide pair.
TEST_F(KeyboardTest, MovingTheFocusKeepsTheKeyboardUp)
{
    field->becomeFirstResponder();
    advance(1);
    names.clear();
    ASSERT_TRUE(other->becomeFirstResponder());
    advance(1);
    EXPECT_EQ(names, (std::vector<std::string> { "UIKeyboardWillShowNotification", "UIKeyboardDidShowNotification" }));
    EXPECT_EQ(keyboard().input(), other.get());

    names.clear();
    window->endEditing(true);
    advance(1);
    EXPECT_EQ(names, (std::vector<std::string> { "UIKeyboardWillHideNotification", "UIKeyboardDidHideNotification" }));
}

TEST_F(KeyboardTest, AnInputViewShowsInThePanelAndAFingerTurnsIt)
{
    // Set before the picker is made and turned, so that the picker's days and the UTC text written
    // by giveDatePicker agree whatever zone the machine is in.
    setenv("TZ", "UTC", 1);
    tzset();
    uit::useQtText();
    auto picker = giveDatePicker(*field);
    ASSERT_TRUE(uit::tap(*field));
    ASSERT_TRUE(field->isFirstResponder());
    ASSERT_FALSE(infos.empty());
    // 667 - 216 = 451 is the panel's top. The beginning frame has the same size but lies just
    // below the window, as nothing was shown before and the panel comes up from the edge.
    EXPECT_EQ(infos.back().frameEnd, ui::Rect(0, 451, 375, 216));
    EXPECT_EQ(infos.back().frameBegin, ui::Rect(0, 667, 375, 216));
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(keyboard().panel()->frame(), ui::Rect(0, 451, 375, 216));
    EXPECT_EQ(picker->superview(), keyboard().panel().get());
    EXPECT_EQ(picker->frame(), ui::Rect(0, 0, 375, 216)) << "as wide as the screen";
    EXPECT_TRUE(uit::isVisible(*picker));

    // The picture shows the wheel where the keys were.
    advance(0.3);
    auto shot = uit::snapshot(*window);
    EXPECT_GT(uit::inkIn(*shot, { 10, 470, 355, 180 }, ui::Color::white()), 400) << "years, months and days";
    EXPECT_FALSE(uit::renderPng(*window, "keyboard/date_picker").empty());

    // The day column, dragged up by two rows, moves the date two days on.
    ui::Rect day = picker->pickerView().rectForComponent(2);
    // Columns count from 0: year, month, day. The point is converted to window coordinates because
    // the drag is sent to the window. Rows are 32 points high, so 64 points upwards are two rows
    // and the 14th becomes the 16th.
    ui::Point from = picker->pickerView().convertPointTo({ day.midX(), 150 }, window.get());
    uit::drag(*window, from, { from.x, from.y - 64 });
    EXPECT_EQ(field->text(), "2025-12-16");
    EXPECT_TRUE(field->isFirstResponder()) << "turning the wheel keeps the field editing";
    // A tap above the centre line moves one row back.
    ui::Rect month = picker->pickerView().rectForComponent(1);
    // The wheel's centre line is at 108, half of 216. One row of 32 points higher, at 76, lies the
    // month before, so December becomes November and the day and year stay.
    ASSERT_TRUE(uit::tap(picker->pickerView(), ui::Point { month.midX(), 108 - 32 }));
    EXPECT_EQ(field->text(), "2025-11-16");

    // A plain input next: the panel goes and the frame says so.
    names.clear();
    infos.clear();
    ASSERT_TRUE(other->becomeFirstResponder());
    ASSERT_EQ(names, std::vector<std::string> { "UIKeyboardWillShowNotification" });
    // The beginning frame is where the panel stood, the end frame has no height. No hide is sent,
    // so this show notification is what tells a page to take its full height back.
    EXPECT_EQ(infos[0].frameBegin, ui::Rect(0, 451, 375, 216));
    EXPECT_EQ(infos[0].frameEnd, ui::Rect(0, 667, 375, 0));
    EXPECT_FALSE(panelShown());

    // Back to the date field, then done: the picker leaves with the editing,
    // before the notifications at the end of the turn.
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(panelShown());
    names.clear();
    window->endEditing(true);
    EXPECT_FALSE(panelShown());
    // The panel is gone at once while the notifications wait for the end of the turn, so code that
    // runs between the two sees no panel and no notice of it yet.
    EXPECT_TRUE(names.empty());
    advance(1);
    EXPECT_EQ(names, (std::vector<std::string> { "UIKeyboardWillHideNotification", "UIKeyboardDidHideNotification" }));
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(picker->superview(), nullptr);
}

// Turns are relative and act on the current column, which starts at the year. The calls answer
// whether a picker was there to take them, so false before the focus and again once a plain input
// has it.
TEST_F(KeyboardTest, TheArrowKeysTurnTheShownPicker)
{
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_FALSE(keyboard().turnPicker(1)) << "no picker shown";
    giveDatePicker(*field);
    ASSERT_TRUE(field->becomeFirstResponder());
    // The first column at start: the year.
    EXPECT_TRUE(keyboard().turnPicker(1));
    EXPECT_EQ(field->text(), "2026-12-14");
    // Column 2 is the day, and three rows back turn the 14th into the 11th.
    EXPECT_TRUE(keyboard().moveToPickerColumn(2));
    EXPECT_TRUE(keyboard().turnPicker(-3));
    EXPECT_EQ(field->text(), "2026-12-11");
    // 5 is past the last column; the move still succeeds and is held at the day, which the next
    // turn proves by going from the 11th to the 12th.
    EXPECT_TRUE(keyboard().moveToPickerColumn(5)) << "stays on the last column";
    EXPECT_TRUE(keyboard().turnPicker(1));
    EXPECT_EQ(field->text(), "2026-12-12");

    ASSERT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(keyboard().turnPicker(1));
    EXPECT_EQ(field->text(), "2026-12-12");
}

TEST_F(KeyboardTest, AnAccessoryViewAloneIsAllThePanelShows)
{
    auto bar = std::make_shared<ui::Toolbar>(ui::Rect { 0, 0, 320, 44 });
    field->setInputAccessoryView(bar);
    ASSERT_TRUE(field->becomeFirstResponder());
    // 667 - 44 = 623: without an input view the panel is as high as the bar alone.
    EXPECT_EQ(infos.back().frameEnd, ui::Rect(0, 623, 375, 44));
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(bar->frame(), ui::Rect(0, 0, 375, 44));

    // Both: the bar rides on the picker.
    auto picker = std::make_shared<ui::DatePicker>(ui::Rect { 0, 0, 320, 216 });
    field->setInputView(picker);
    // The field is already editing, so no new focus will pick up the changed input view; the
    // reload does. The heights add up to 44 + 216 = 260 and the top is 667 - 260 = 407. The
    // beginning frame is the one the bar had alone, so a page can animate from 623 to 407.
    field->reloadInputViews();
    EXPECT_EQ(infos.back().frameEnd, ui::Rect(0, 407, 375, 260));
    EXPECT_EQ(infos.back().frameBegin, ui::Rect(0, 623, 375, 44));
    EXPECT_EQ(bar->frame(), ui::Rect(0, 0, 375, 44));
    EXPECT_EQ(picker->frame(), ui::Rect(0, 44, 375, 216));
}

TEST_F(KeyboardTest, ThePanelStaysAboveViewsAddedOverThePage)
{
    giveDatePicker(*field);
    ASSERT_TRUE(field->becomeFirstResponder());
    // As large as the window and added after the panel, the mask would normally be the topmost
    // subview. The panel has to be last again as soon as addSubview returns, as no time is
    // advanced before the check.
    auto mask = ui::View::create(window->bounds());
    window->addSubview(mask);
    EXPECT_EQ(window->subviews().back(), keyboard().panel());
}

// Fields placed out of tree order, one hidden, one disabled, one covered and
// one scrolled out of the window.
class TabOrderTest : public KeyboardTest {
protected:
    // Replaces the two base inputs by eight named ones. By position, top to bottom and then left
    // to right, the four usable ones are phone (y 100), password (160), captcha and code (both
    // 220, x 20 before x 200). Each of those pairs is added in the opposite order, so walking the
    // subviews would give another result.
    TabOrderTest()
    {
        field->removeFromSuperview();
        other->removeFromSuperview();
        for (auto [name, frame] : std::initializer_list<std::pair<const char*, ui::Rect>> {
                 { "password", { 20, 160, 300, 40 } }, { "phone", { 20, 100, 300, 40 } },
                 { "code", { 200, 220, 120, 40 } }, { "captcha", { 20, 220, 150, 40 } },
                 { "hidden", { 20, 280, 300, 40 } }, { "disabled", { 20, 330, 300, 40 } },
                 { "covered", { 20, 380, 300, 40 } }, { "below", { 20, 700, 300, 40 } } }) {
            auto input = ui::TextField::create(frame);
            input->setAccessibilityIdentifier(name);
            window->addSubview(input);
        }
        uit::findById(*window, "hidden")->setHidden(true);
        uit::findById<ui::TextField>(*window, "disabled")->setEnabled(false);
        // Added last, so it lies over the earlier views: it spans y 370 to 430 and covers the
        // whole of "covered" at 380 to 420. "below" needs no cover, as y 700 is under the window's
        // edge at 667.
        window->addSubview(ui::View::create({ 0, 370, 375, 60 }));
    }
    std::string focused()
    {
        // The cast gives null both for no responder and for one that is not a view; either reads
        // as an empty name.
        auto* view = dynamic_cast<ui::View*>(ui::Responder::currentFirstResponder());
        return view ? view->accessibilityIdentifier() : "";
    }
};

TEST_F(TabOrderTest, TabMovesInReadingOrderAndRoundAgain)
{
    std::vector<std::string> order;
    // Four inputs can take the focus, so the fifth step has to wrap round to the first. The
    // backward walk then starts on "phone" and wraps the other way, to "code".
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(keyboard().focusNextInput());
        order.push_back(focused());
    }
    EXPECT_EQ(order, (std::vector<std::string> { "phone", "password", "captcha", "code", "phone" }));

    order.clear();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(keyboard().focusNextInput(true));
        order.push_back(focused());
    }
    EXPECT_EQ(order, (std::vector<std::string> { "code", "captcha", "password" }));
}

TEST_F(TabOrderTest, TabWithoutFocusStartsAtEitherEndAndEscapeEndsEditing)
{
    ASSERT_TRUE(keyboard().focusNextInput(true));
    EXPECT_EQ(focused(), "code");
    advance(1);
    names.clear();
    keyboard().dismiss();
    advance(1);
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(names, (std::vector<std::string> { "UIKeyboardWillHideNotification", "UIKeyboardDidHideNotification" }));
    // Dismissing with nothing focused has to be harmless and leave no memory of the last input:
    // the next tab starts at "phone" again.
    keyboard().dismiss();
    ASSERT_TRUE(keyboard().focusNextInput());
    EXPECT_EQ(focused(), "phone");
}

TEST_F(TabOrderTest, AFieldUnderAShownPickerStaysWithinReach)
{
    auto phone = uit::findById<ui::TextField>(*window, "phone");
    giveDatePicker(*phone);
    // At y 600 to 640 this field lies wholly under the picker's panel, which begins at 451. Unlike
    // the covering view of the fixture, the panel must not take a field out of the order. Going
    // back from "phone", the first, wraps to this lowest one.
    auto low = ui::TextField::create({ 20, 600, 300, 40 });
    low->setAccessibilityIdentifier("low");
    window->addSubview(low);
    ASSERT_TRUE(phone->becomeFirstResponder());
    ASSERT_TRUE(keyboard().focusNextInput(true));
    EXPECT_EQ(focused(), "low");
    // Whatever the search does to look beneath the panel, the panel must not be left hidden by it.
    EXPECT_FALSE(keyboard().panel()->isHidden());
}

// A form as the pages build it: a list of 44-point rows, each with a date
// field whose picker takes the keyboard's place, and a page that shortens
// the list by the keyboard's height when it shows.
class FormListTest : public KeyboardTest {
protected:
    struct Rows : ui::TableViewDataSource {
        FormListTest* test = nullptr;
        // 14 rows of 44 points make 616, more than the list's 540, so the last row has no place on
        // screen at first.
        int numberOfRowsInSection(ui::TableView&, int) override { return 14; }
        std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override
        {
            return test->cellFor(table, ip);
        }
    };

    FormListTest()
    {
        field->removeFromSuperview();
        other->removeFromSuperview();
        // Has to be set before reloadData, as the rows reach the fixture's cellFor through this
        // pointer.
        rows->test = this;
        list->setDataSource(rows);
        window->addSubview(list);
        tokens.push_back(env().notificationCenter().addObserver(
            ui::Keyboard::kWillShowNotification, nullptr, [this](const os::Notification& n) {
                auto info = std::any_cast<ui::KeyboardInfo>(n.userInfo);
                // With the picker up the list is 540 - 216 = 324 high and ends at y 388, above the
                // panel's top at 451. The frame is set while the input is still taking the focus,
                // which is the moment a list could lose the focused cell. Hiding is not observed,
                // so the list stays short afterwards.
                list->setFrame({ 0, 64, 375, 540 - info.frameEnd.height() });
            }));
        list->reloadData();
        window->layoutIfNeeded();
    }
    // A new cell gets one input and one picker, which stay with it when it is reused for another
    // row.
    std::shared_ptr<ui::TableViewCell> cellFor(ui::TableView& table, ui::IndexPath ip)
    {
        auto cell = table.dequeueReusableCellWithIdentifier("date");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "date");
            auto input = ui::TextField::create({ 100, 0, 260, 44 });
            giveDatePicker(*input);
            cell->contentView().addSubview(input);
        }
        // Done for reused cells too: they still carry the name of their former row, and input()
        // finds rows by this name.
        uit::find<ui::TextField>(*cell)->setAccessibilityIdentifier("row" + std::to_string(ip.row));
        return cell;
    }
    std::shared_ptr<ui::TextField> input(int row)
    {
        // Cells exist only for rows the list has laid out, so the layout is brought up to date
        // before the search. A row scrolled out has no cell to find, so callers may get null.
        window->layoutIfNeeded();
        return uit::findById<ui::TextField>(*window, "row" + std::to_string(row));
    }
    // The input shows whole above the panel.
    bool inSight(ui::View& v)
    {
        // Both frames are compared in window coordinates, with half a point of slack for rounding.
        // The input must lie inside the list's visible part and above the panel, which has to
        // exist by then.
        ui::Rect r = v.convertRectTo(v.bounds(), window.get());
        ui::Rect shown = list->convertRectTo(list->bounds(), window.get());
        return v.window() && r.minY() >= shown.minY() - 0.5 && r.maxY() <= shown.maxY() + 0.5
            && r.maxY() <= keyboard().panel()->frame().minY() + 0.5;
    }
    std::shared_ptr<ui::TableView> list = std::make_shared<ui::TableView>(ui::Rect { 0, 64, 375, 540 });
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
};

TEST_F(FormListTest, ARowTheKeyboardWouldCoverKeepsTheFocusAndComesIntoSight)
{
    // At offset 0 row 8 spans y 416 to 460 and row 11 spans 548 to 592: on screen in the full
    // list, but below 388 where the shortened one ends.
    for (int row : { 8, 10, 11 }) {
        SCOPED_TRACE(row);
        keyboard().dismiss();
        advance(1);
        // Undoes the former round: dismissing does not give the list its height back, and the
        // scroll offset would still be that of the last row.
        list->setFrame({ 0, 64, 375, 540 });
        list->setContentOffset({ 0, 0 });
        auto target = input(row);
        ASSERT_TRUE(target) << "the row is on screen as the page opens";
        ASSERT_TRUE(uit::tap(*target));
        advance(1);
        window->layoutIfNeeded();
        EXPECT_TRUE(target->isFirstResponder()) << "the list shortened under it and it kept the focus";
        EXPECT_TRUE(panelShown());
        EXPECT_TRUE(inSight(*target));
        EXPECT_GT(list->contentOffset().y, 0) << "the list scrolled it above the picker";
    }
}

TEST_F(FormListTest, TabReachesTheNextRowPastTheBottomOfTheList)
{
    ASSERT_TRUE(uit::tap(*input(6)));
    advance(1);
    // The shortened list shows about seven rows, so later rows have no cell until the list is
    // scrolled to them; tab has to bring them in itself. Row 13 is the last, and from there
    // shift-tab goes to row 12.
    for (int row = 7; row < 14; ++row) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(keyboard().focusNextInput());
        advance(1);
        auto focused = dynamic_cast<ui::TextField*>(ui::Responder::currentFirstResponder());
        ASSERT_TRUE(focused);
        EXPECT_EQ(focused->accessibilityIdentifier(), "row" + std::to_string(row));
        window->layoutIfNeeded();
        EXPECT_TRUE(inSight(*focused));
    }
    ASSERT_TRUE(keyboard().focusNextInput(true));
    auto back = dynamic_cast<ui::TextField*>(ui::Responder::currentFirstResponder());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->accessibilityIdentifier(), "row12");
}

TEST_F(FormListTest, AFocusedRowScrolledAwayKeepsEditingUntilTheFocusLeaves)
{
    auto target = input(1);
    ASSERT_TRUE(target && target->becomeFirstResponder());
    advance(1);
    // Row 1 spans 44 to 88 in the content, and the end of the list is at offset 616 - 324 = 292,
    // so the focused row is well out of sight.
    list->setContentOffset({ 0, list->maximumContentOffset().y });
    window->layoutIfNeeded();
    EXPECT_TRUE(target->isFirstResponder());
    EXPECT_EQ(target->window(), window.get()) << "the cell is kept while its input edits";
    setenv("TZ", "UTC", 1);
    tzset();
    keyboard().turnPicker(1);
    EXPECT_EQ(target->text(), "2026-12-14") << "its picker still turns";
    keyboard().dismiss();
    advance(1);
    // One point short of the end is still far from row 1, but it is a new offset, so the list lays
    // out again and can let the cell go now that nothing in it edits.
    list->setContentOffset({ 0, list->maximumContentOffset().y - 1 });
    window->layoutIfNeeded();
    EXPECT_EQ(target->window(), nullptr) << "once the focus left, the cell goes back to its pool";
}

} // namespace
