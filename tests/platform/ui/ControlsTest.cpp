/*
 * Drives the richer controls as a user would and checks the values they settle on, the events they
 * report and the timers they leave running. Touches go through a plain root view, while the
 * spinner needs a visible window because it rests when it cannot be seen. Date tests set the
 * process time zone before they build a picker, since its rows are local calendar dates. The
 * collection view test feeds a grid from a small data source that also logs taps, then reuses the
 * same grid for a large count and a paged strip.
 */
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

namespace {

using namespace ui;
namespace uit = ui::testing;

class ControlsTest : public testing_support::EnvironmentTest {
protected:
    std::shared_ptr<View> root = View::create({ 0, 0, 320, 480 });
};

TEST_F(ControlsTest, SwitchSliderAndPageControlReportUserChanges)
{
    auto sw = std::make_shared<Switch>(Rect { 10, 10, 51, 31 });
    auto slider = std::make_shared<Slider>(Rect { 10, 60, 228, 30 });
    auto pages = std::make_shared<PageControl>(Rect { 10, 100, 300, 37 });
    root->addSubview(sw);
    root->addSubview(slider);
    root->addSubview(pages);
    int switched = 0, slid = 0, paged = 0;
    sw->addTarget(ControlEvent::ValueChanged, [&] { ++switched; });
    slider->addTarget(ControlEvent::ValueChanged, [&] { ++slid; });
    pages->addTarget(ControlEvent::ValueChanged, [&] { ++paged; });

    uit::tap(*sw);
    EXPECT_TRUE(sw->isOn());
    sw->setOn(false); // in code: no event
    EXPECT_EQ(switched, 1);

    // The track starts at x = 10, so at value 0 the thumb's centre is at 10 + 14 = 24. Moving it
    // 100 of the 200 points gives 0.5, with one event for each of the four steps.
    uit::drag(*root, { 24, 75 }, { 124, 75 }, 4, 0.2); // thumb 28 wide: 200 points of travel
    EXPECT_NEAR(slider->value(), 0.5, 0.01);
    EXPECT_EQ(slid, 4);
    // When not continuous, the slider reports once for the whole drag, so the count rises from 4
    // to 5. The drag starts where the thumb was left and runs far past the end, where the value
    // stops at 1.
    slider->setContinuous(false);
    uit::drag(*root, { 124, 75 }, { 500, 75 }, 4, 0.2);
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(slid, 5);

    pages->setNumberOfPages(3);
    // A tap in the right half moves one page on. Three pages allow two such moves, so the third
    // tap changes nothing and sends no event.
    uit::tap(*pages, Point { 250, 18 });
    uit::tap(*pages, Point { 250, 18 });
    uit::tap(*pages, Point { 250, 18 }); // no page after the last
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(paged, 2);
    pages->setHidesForSinglePage(true);
    pages->setNumberOfPages(1);
    EXPECT_TRUE(pages->isHidden());
}

TEST_F(ControlsTest, DatePickerStaysWithinItsRange)
{
    // In UTC a calendar day is 86400 seconds, so limits and results can be written as multiples of
    // a day.
    setenv("TZ", "UTC", 1);
    tzset();
    auto picker = std::make_shared<DatePicker>(Rect { 0, 0, 320, 216 });
    picker->setDatePickerMode(DatePickerMode::Date);
    const double day = 86400;
    const double dec14 = 1765670400; // 2025-12-14
    picker->setMinimumDate(dec14 - 10 * day);
    picker->setMaximumDate(dec14 + 10 * day);
    picker->setDate(dec14 + 100 * day);
    // A date beyond the maximum is pulled back to it, here from 100 days ahead to 10.
    EXPECT_EQ(picker->date(), dec14 + 10 * day);
    int changes = 0;
    picker->addTarget(ControlEvent::ValueChanged, [&] { ++changes; });

    PickerView& columns = picker->pickerView();
    ASSERT_EQ(columns.numberOfComponents(), 3);
    // The columns are year, month and day; component 1 is the month.
    EXPECT_EQ(columns.titleForRow(columns.selectedRowInComponent(1), 1), "12月");
    // Choosing the 2nd of December is before the minimum: it turns back to it.
    // What a turn of a column does: select, then tell the delegate.
    const auto userSelected = [&](int row, int component) {
        columns.selectRow(row, component, true);
        columns.delegate()->didSelectRow(columns, columns.selectedRowInComponent(component), component);
    };
    // Day rows count from 0, so row 1 is the 2nd. The minimum is the 4th, so both the date and the
    // day column move to it (row 3), and the correction adds no second event.
    userSelected(1, 2);
    EXPECT_EQ(picker->date(), dec14 - 10 * day);
    EXPECT_EQ(columns.selectedRowInComponent(2), 3); // the 4th
    EXPECT_EQ(changes, 1);

    picker->setDatePickerMode(DatePickerMode::Time);
    // The limits are lifted so that the time column is tested without them.
    picker->setMinimumDate(std::nullopt);
    picker->setMaximumDate(std::nullopt);
    userSelected(9, 0);
    // In this mode column 0 holds the hours, and the date stood at midnight, so the remainder of
    // the day is exactly nine hours. The casts are needed because % does not take doubles.
    EXPECT_EQ(std::int64_t(picker->date()) % std::int64_t(day), 9 * 3600);
}

// The date-and-time picker's day column lists each date once, also across
// the days the clocks go forward and back, and a day row picks its date.
TEST_F(ControlsTest, DayRowsAreCalendarDaysAcrossClockChanges)
{
    // The value is copied at once because a later setenv may invalidate the pointer; afterwards
    // the pointer only tells whether the variable existed.
    const char* saved = getenv("TZ");
    const std::string before = saved ? saved : "";
    struct Case {
        const char* zone;
        double date; // late on the day before the clocks go forward, early on the day before they go back
        int hour;
        const char* titles[4];
    };
    // Each time is chosen so that steps of 24 hours would fail. From 23:30 on 28 March in Berlin,
    // 24 hours later is 00:30 on the 30th, and the 29th is skipped. From 00:30 on 24 October, 48
    // hours later is 23:30 on the 25th, which would then be listed twice.
    const Case cases[] = {
        { "Europe/Berlin", 1774737000, 23, { "3月28日", "3月29日", "3月30日", "3月31日" } },
        { "Europe/Berlin", 1792794600, 0, { "10月24日", "10月25日", "10月26日", "10月27日" } },
        { "America/New_York", 1772944200, 23, { "3月7日", "3月8日", "3月9日", "3月10日" } },
        { "America/New_York", 1793421000, 0, { "10月31日", "11月1日", "11月2日", "11月3日" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        setenv("TZ", c.zone, 1);
        // Makes the C library read the new zone before the picker works out its rows.
        tzset();
        auto picker = std::make_shared<DatePicker>(Rect { 0, 0, 320, 216 });
        picker->setDatePickerMode(DatePickerMode::DateAndTime);
        picker->setDate(c.date);
        PickerView& columns = picker->pickerView();
        // Rows are addressed relative to the selected one, so the test does not depend on where
        // the column begins.
        const int today = columns.selectedRowInComponent(0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(columns.titleForRow(today + i, 0), c.titles[i]) << i;
        // Two rows on lies beyond the clock change in every case. The picked date must still show
        // the local hour and minute it started with, though the elapsed time is not 48 hours.
        columns.selectRow(today + 2, 0, false);
        columns.delegate()->didSelectRow(columns, today + 2, 0);
        const std::time_t picked = std::time_t(picker->date());
        std::tm tm {};
        localtime_r(&picked, &tm);
        EXPECT_EQ(std::to_string(tm.tm_mon + 1) + "月" + std::to_string(tm.tm_mday) + "日", c.titles[2]);
        EXPECT_EQ(tm.tm_hour, c.hour);
        EXPECT_EQ(tm.tm_min, 30);
    }
    // The zone belongs to the whole process, so later tests would inherit it. The loop uses EXPECT
    // checks, which let execution reach this point even after a failure; an ASSERT would return
    // before it.
    if (saved)
        setenv("TZ", before.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(ControlsTest, ToolbarSpacesAndSpinner)
{
    auto toolbar = std::make_shared<Toolbar>(Rect { 0, 0, 320, 44 });
    int taps = 0;
    auto done = BarButtonItem::withSystemItem(BarButtonSystemItem::Done, [&](BarButtonItem&) { ++taps; });
    auto back = BarButtonItem::withTitle("上一步");
    toolbar->setItems({ back, BarButtonItem::fixedSpace(10), BarButtonItem::flexibleSpace(), done });
    root->addSubview(toolbar);
    toolbar->layoutIfNeeded();
    auto doneView = toolbar->viewForItem(done.get());
    ASSERT_TRUE(doneView);
    // The toolbar keeps 12 points free at both ends: 320 - 12 = 308 here, and x = 12 for the first
    // item.
    EXPECT_NEAR(doneView->frame().maxX(), 308, 0.01); // the flexible space pushes it right
    EXPECT_NEAR(toolbar->viewForItem(back.get())->frame().x(), 12, 0.01);
    ASSERT_TRUE(uit::tap(*doneView));
    EXPECT_EQ(taps, 1);
    done->setEnabled(false);
    uit::tap(*toolbar->viewForItem(done.get()));
    EXPECT_EQ(taps, 1);

    auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_EQ(spinner->frame().size, (Size { 37, 37 }));
    // Until it is started, the spinner hides itself, and stopping hides it again.
    EXPECT_TRUE(spinner->isHidden());
    auto window = Window::create();
    window->setHidden(false);
    window->addSubview(spinner);
    spinner->startAnimating();
    advance(0.25);
    // Twelve steps a second make three in 0.25 seconds.
    EXPECT_EQ(spinner->phase(), 3);
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
}

// A spinner out of sight rests instead of waking the app twelve times a
// second, and turns again once it can be seen.
TEST_F(ControlsTest, SpinnerTurnsOnlyWhileItCanBeSeen)
{
    auto window = Window::create();
    window->setHidden(false);
    auto box = View::create({ 0, 100, 320, 100 });
    window->addSubview(box);
    auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::Gray);
    box->addSubview(spinner);
    spinner->startAnimating();
    advance(0.25);
    ASSERT_TRUE(spinner->isTurning());
    int phase = spinner->phase();
    EXPECT_EQ(phase, 3);

    struct Case {
        const char* name;
        std::function<void()> hide;
        std::function<void()> show;
    };
    // Each pair hides the spinner in one way and undoes it, so every row starts from a visible,
    // turning spinner. The test's own pointer keeps the box alive while it is out of the window.
    const Case cases[] = {
        { "a hidden superview", [&] { box->setHidden(true); }, [&] { box->setHidden(false); } },
        { "a transparent superview", [&] { box->setAlpha(0); }, [&] { box->setAlpha(1); } },
        { "off its window",
            [&] {
                box->setFrame({ 0, 900, 320, 100 });
            },
            [&] {
                box->setFrame({ 0, 100, 320, 100 });
            } },
        { "in no window", [&] { box->removeFromSuperview(); }, [&] { window->addSubview(box); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hide();
        // Gives a step that was already scheduled time to run and find the spinner out of sight;
        // the phase is recorded after that.
        advance(0.1);
        EXPECT_FALSE(spinner->isTurning());
        phase = spinner->phase();
        advance(2);
        EXPECT_EQ(spinner->phase(), phase) << "it rests out of sight";
        EXPECT_FALSE(loop().hasPending()) << "nothing is left to wake the app";
        EXPECT_TRUE(spinner->isAnimating()) << "it still animates for its owner";
        c.show();
        // Seen again: moving into a window turns it at once, drawing it does otherwise.
        uit::renderPng(*window, "controls/spinner-seen-again");
        EXPECT_TRUE(spinner->isTurning());
        advance(0.2);
        // 0.2 seconds at twelve steps a second is 2.4, so two whole steps. The phase wraps at 12:
        // from 11 it would go to 1.
        EXPECT_EQ(spinner->phase(), (phase + 2) % 12);
    }
    spinner->stopAnimating();
    EXPECT_FALSE(loop().hasPending());
}

// Serves as data source and delegate at once and logs taps in order. Changing count alone does not
// tell the view anything; reloadData has to follow.
class Grid : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int count = 100;
    std::vector<std::string> log;
    int numberOfItemsInSection(CollectionView&, int) override { return count; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& c, IndexPath ip) override
    {
        // Cells come from the view's reuse pool under one identifier, which lets the test count
        // how many were made.
        return c.dequeueReusableCell("tile", ip);
    }
    void didSelectItemAtIndexPath(CollectionView&, IndexPath ip) override
    {
        log.push_back("item " + std::to_string(ip.row));
    }
    void didTapEmptySpace(CollectionView&, Point) override { log.push_back("empty"); }
};

TEST_F(ControlsTest, CollectionViewFlowsReusesAndTaps)
{
    CollectionViewFlowLayout flow;
    flow.itemSize = { 70, 70 };
    flow.minimumInteritemSpacing = 10;
    flow.minimumLineSpacing = 10;
    flow.sectionInset = { 10, 10, 10, 10 };
    auto grid = CollectionView::create({ 0, 0, 320, 480 }, flow);
    auto source = std::make_shared<Grid>();
    source->count = 7;
    grid->setDataSource(source);
    grid->setCollectionDelegate(source);
    root->addSubview(grid);
    grid->layoutIfNeeded();
    // Three fit per 300-point line (70 + 10 + 70 + 10 + 70 = 230); full lines spread out.
    EXPECT_EQ(grid->frameForItemAtIndexPath({ 0, 1 }), Rect(125, 10, 70, 70));
    EXPECT_EQ(grid->frameForItemAtIndexPath({ 0, 2 }), Rect(240, 10, 70, 70));
    EXPECT_EQ(grid->frameForItemAtIndexPath({ 0, 4 }), Rect(125, 90, 70, 70));
    EXPECT_EQ(grid->frameForItemAtIndexPath({ 0, 6 }), Rect(10, 170, 70, 70)); // the last line starts left
    // The third line ends at 170 + 70 = 240, and the bottom inset adds 10.
    EXPECT_EQ(grid->contentSize(), (Size { 320, 250 }));

    ASSERT_TRUE(uit::tap(*grid->cellForItemAtIndexPath({ 0, 4 })));
    // The content ends at y = 250, so this point is below all items. The tap is logged as empty
    // and leaves item 4 selected.
    uit::tap(*grid, Point { 200, 400 });
    EXPECT_EQ(source->log, (std::vector<std::string> { "item 4", "empty" }));
    EXPECT_EQ(grid->indexPathForSelectedItem(), (IndexPath { 0, 4 }));

    source->count = 3000;
    grid->reloadData();
    // Scrolls screen by screen and lays out each time, so that cells leaving the view can be used
    // again for those coming in.
    for (double y = 0; y < grid->contentSize().height - 480; y += 480) {
        grid->setContentOffset({ 0, y });
        grid->layoutIfNeeded();
    }
    // Lines are 80 points apart, so 480 points show parts of at most seven; one more line of three
    // is allowed as spare. Without reuse the count would grow with the 3000 items.
    EXPECT_LE(grid->cellsMadeForIdentifier("tile"), 7 * 3 + 3);

    // A horizontal strip with paging.
    flow.scrollDirection = ScrollDirection::Horizontal;
    // Items fill the view, with no insets or spacing, so page n starts at exactly 320 x n; any gap
    // would push items off the page boundaries.
    flow.sectionInset = {};
    flow.itemSize = { 320, 480 };
    flow.minimumLineSpacing = 0;
    grid->setFlowLayout(flow);
    grid->setPagingEnabled(true);
    // The earlier loop left the view scrolled far down, so it goes back to the first page before
    // the swipe.
    grid->setContentOffset({ 0, 0 });
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->contentSize(), (Size { 320.0 * 3000, 480 }));
    // The finger moves only a quarter of the width, yet paging carries the view on to the next
    // full page.
    uit::swipe(*grid, -80, 0);
    EXPECT_EQ(grid->contentOffset(), (Point { 320, 0 }));
    EXPECT_TRUE(grid->cellForItemAtIndexPath({ 0, 1 }));
}

} // namespace
