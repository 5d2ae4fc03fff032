/*
 * Checks a table view against a data source whose row names, heights and edit rules are set by
 * each case. One object acts as data source and delegate and logs what the table asks or reports,
 * while the fixtures lay out a 320 by 480 table and compare visible cells, row rectangles and
 * offsets. For row updates the stored names change first and the table is told afterwards, because
 * it checks its own count against the data source. The later cases use estimated heights, where
 * only rows near the screen are measured and correcting an estimate must not make the shown rows
 * jump.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using namespace ui;
namespace uit = ui::testing;

// Rows named "s.r" in sections of given sizes; even and odd rows use two cell kinds.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // Outer index is the section, inner index the row. Counts and cell texts are both read from
    // here, so a case edits this to change what the table sees next.
    std::vector<std::vector<std::string>> sections;
    // Cells built from scratch, by reuse identifier. A dequeued cell is not counted, which makes
    // this the measure of how well reuse works.
    std::map<std::string, int> created;
    std::vector<std::string> log;
    bool editable = false;
    // When false, a commit leaves the name in place but still tells the table to delete the row.
    bool removeOnCommit = true;
    // Left empty, the delegate answers with no value and the table falls back to its own row
    // height, 44 in these cases.
    std::function<double(IndexPath)> height;
    std::function<double(IndexPath)> estimate;
    // Counts questions, including those answered with no value. Cases compare it before and after
    // a step to see whether rows were measured again.
    int heightAsks = 0;
    std::vector<std::string> indexTitles;

    // A name records where a row started, so named(1, 2) gives "1.0" and "1.1". It stays with the
    // row through inserts and deletes, which lets a case tell a moved row from a new one.
    static std::vector<std::string> named(int section, int count)
    {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i)
            out.push_back(std::to_string(section) + "." + std::to_string(i));
        return out;
    }

    int numberOfSectionsInTableView(TableView&) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return int(sections[std::size_t(s)].size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath ip) override
    {
        std::string id = ip.row % 2 ? "odd" : "even";
        // Comes back null when no cell of this kind is free. The new cell must carry the same
        // identifier, or it could not be found again when it is reused.
        auto cell = table.dequeueReusableCellWithIdentifier(id);
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, id);
            ++created[id];
        }
        // Set on both paths, since a reused cell still shows the text of its former row.
        cell->textLabel().setText(sections[std::size_t(ip.section)][std::size_t(ip.row)]);
        return cell;
    }
    std::vector<std::string> sectionIndexTitlesForTableView(TableView&) override { return indexTitles; }
    bool canEditRowAtIndexPath(TableView&, IndexPath) override { return editable; }
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle, IndexPath ip) override
    {
        log.push_back("commit " + std::to_string(ip.row));
        if (removeOnCommit) {
            auto& rows = sections[std::size_t(ip.section)];
            // The data shrinks before the table is told. The other way round, the table would
            // expect one row fewer than the data source still reports.
            rows.erase(rows.begin() + ip.row);
        }
        table.deleteRowsAtIndexPaths({ ip }, TableViewRowAnimation::Fade);
    }
    std::optional<double> heightForRowAtIndexPath(TableView&, IndexPath ip) override
    {
        ++heightAsks;
        // The value is wrapped explicitly because a conditional expression cannot combine a plain
        // double with nullopt.
        return height ? std::optional<double>(height(ip)) : std::nullopt;
    }
    std::optional<double> estimatedHeightForRowAtIndexPath(TableView&, IndexPath ip) override
    {
        return estimate ? std::optional<double>(estimate(ip)) : std::nullopt;
    }
    std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, IndexPath) override
    {
        // The swipe-to-delete case finds the confirmation button by this exact text, so the two
        // must stay the same.
        return "删除";
    }
    void didSelectRowAtIndexPath(TableView&, IndexPath ip) override
    {
        log.push_back("select " + std::to_string(ip.row));
    }
    void didDeselectRowAtIndexPath(TableView&, IndexPath ip) override
    {
        log.push_back("deselect " + std::to_string(ip.row));
    }
};

class TableViewTest : public testing_support::EnvironmentTest {
protected:
    // Needs the rows object filled, or replaced, beforehand. The forced layout at the end makes
    // the visible cells exist by the time it returns.
    void show(TableViewStyle style = TableViewStyle::Plain)
    {
        table = TableView::create({ 0, 0, 320, 480 }, style);
        root->addSubview(table);
        table->setDataSource(rows);
        table->setTableDelegate(rows);
        table->layoutIfNeeded();
    }
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> out;
        for (auto& cell : table->visibleCells())
            out.push_back(cell->textLabel().text());
        return out;
    }
    std::shared_ptr<View> root = View::create({ 0, 0, 320, 480 });
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    // Null until show() or the case itself creates a table.
    std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, ScrollingTenThousandRowsReusesAHandfulOfCells)
{
    rows->sections = { Rows::named(0, 10000) };
    show();
    std::size_t mostVisible = table->visibleCells().size();
    // 480 / 44 is about 10.9, so ten whole rows and a cut eleventh are visible.
    EXPECT_EQ(mostVisible, 11u); // 480 / 44
    // Steps by whole screens, so nearly all cells leave at once and must serve new rows. 10000
    // rows of 44 make 440000 points; the last step is at 916 × 480 = 439680, and row 9999, which
    // starts at 439956, is in view from there.
    for (double y = 0; y < 440000; y += 480) {
        table->setContentOffset({ 0, y });
        table->layoutIfNeeded();
        mostVisible = std::max(mostVisible, table->visibleCells().size());
    }
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 9999 })->textLabel().text(), "0.9999");
    // Odd and even rows alternate, so each kind needs about half the visible cells, plus two
    // spare. With 11 visible that allows 11 / 2 + 2 = 7 of a kind, against 5000 rows of that kind.
    for (auto& [id, count] : rows->created)
        EXPECT_LE(std::size_t(count), mostVisible / 2 + 2) << id;
    EXPECT_EQ(table->contentSize().height, 440000);
}

TEST_F(TableViewTest, RowsAndHeadersComeFromTheDelegate)
{
    rows->sections = { Rows::named(0, 3), Rows::named(1, 2) };
    rows->height = [](IndexPath ip) { return ip.section == 0 ? 50.0 : 100.0; };
    table = TableView::create({ 0, 0, 320, 480 });
    // Set before the first layout, which is why this case builds its table by hand: show() would
    // have laid it out already.
    table->setSectionHeaderHeight(20);
    root->addSubview(table);
    table->setDataSource(rows);
    table->setTableDelegate(rows);
    table->layoutIfNeeded();
    // Section 0 takes a 20 point header and 3 × 50 of rows, up to 170. The next header ends at
    // 190, row (1, 0) at 290, and there row (1, 1) begins.
    EXPECT_EQ(table->rectForRowAtIndexPath({ 1, 1 }), Rect(0, 290, 320, 100));
    EXPECT_EQ(table->contentSize().height, 20 + 150 + 20 + 200);
    // 195 lies 5 points into row (1, 0), while 180 falls in the header between 170 and 190 and so
    // belongs to no row.
    EXPECT_EQ(table->indexPathForRowAtPoint({ 10, 195 }), (IndexPath { 1, 0 }));
    EXPECT_FALSE(table->indexPathForRowAtPoint({ 10, 180 })); // a header
    EXPECT_EQ(shownTexts(), (std::vector<std::string> { "0.0", "0.1", "0.2", "1.0", "1.1" }));

    // The header of the section being scrolled stays pinned at the top.
    table->setContentOffset({ 0, 220 });
    table->layoutIfNeeded();
    // Left in its natural place this header would be at 170. Frames are in content coordinates, so
    // being pinned shows as a y equal to the offset. The offset is accepted although the 390
    // points of content are shorter than the view.
    EXPECT_EQ(table->headerViewForSection(1)->frame(), Rect(0, 220, 320, 20));

    // Not scrolling, the table takes the height of its rows.
    table->setScrollEnabled(false);
    table->sizeToFit();
    EXPECT_EQ(table->frame().size, (Size { 320, 390 }));
}

TEST_F(TableViewTest, ScrollToRowPositions)
{
    rows->sections = { Rows::named(0, 100) };
    show();
    struct Case {
        TableViewScrollPosition position;
        int row;
        double offset;
    };
    // Row 50 spans 2200 to 2244. Middle puts its centre, 2222, at half the view height, giving
    // 1982; Bottom gives 1764. Row 99 at the top would need 4356, past the limit of 3920, and row
    // 0 at the bottom would need -436, so both are held at the ends.
    const Case cases[] = {
        { TableViewScrollPosition::Top, 50, 2200 },
        { TableViewScrollPosition::Middle, 50, 2200 + 22 - 240 },
        { TableViewScrollPosition::Bottom, 50, 2244 - 480 },
        { TableViewScrollPosition::Top, 99, 4400 - 480 }, // held at the end
        { TableViewScrollPosition::Bottom, 0, 0 },
    };
    for (const auto& c : cases) {
        table->scrollToRowAtIndexPath({ 0, c.row }, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.offset) << c.row;
        // Asked without an explicit layout: after an unanimated scroll the target row must already
        // have its cell.
        EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, c.row }));
    }
}

TEST_F(TableViewTest, TappingARowSelectsItAndDeselectsTheLastOne)
{
    rows->sections = { Rows::named(0, 5) };
    show();
    ASSERT_TRUE(uit::tap(*table->cellForRowAtIndexPath({ 0, 1 })));
    // Reaches the row through its text instead of its index path. The old row is reported as
    // deselected before the new one is reported as selected.
    ASSERT_TRUE(uit::tap(*uit::find<Label>(*table, "0.3")->superview()));
    EXPECT_EQ(rows->log, (std::vector<std::string> { "select 1", "deselect 1", "select 3" }));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath { 0, 3 }));
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, 3 })->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({ 0, 1 })->isSelected());

    // A button in a cell takes the tap; the row is not selected.
    auto button = Button::create(ButtonType::Custom, { 250, 5, 60, 30 });
    int pressed = 0;
    button->addTarget(ControlEvent::TouchUpInside, [&] { ++pressed; });
    table->cellForRowAtIndexPath({ 0, 0 })->contentView().addSubview(button);
    ASSERT_TRUE(uit::tap(*button));
    EXPECT_EQ(pressed, 1);
    // Still the three entries from before, so the tap on the button reached neither selection
    // callback.
    EXPECT_EQ(rows->log.size(), 3u);

    table->setAllowsSelection(false);
    // The result of the tap is left unchecked, because only the unchanged log matters here.
    uit::tap(*table->cellForRowAtIndexPath({ 0, 4 }));
    EXPECT_EQ(rows->log.size(), 3u);
}

TEST_F(TableViewTest, SwipeToDeleteRemovesTheRow)
{
    rows->sections = { Rows::named(0, 5) };
    show();
    uit::swipe(*table->cellForRowAtIndexPath({ 0, 2 }), -80, 0);
    EXPECT_FALSE(table->rowShowingDeleteButton()); // the data source does not allow editing

    rows->editable = true;
    uit::swipe(*table->cellForRowAtIndexPath({ 0, 2 }), -80, 0);
    // The swipe only reveals the button. The data source hears of the deletion when the button
    // itself is tapped.
    ASSERT_EQ(table->rowShowingDeleteButton(), (IndexPath { 0, 2 }));
    auto button = uit::find<Button>(*table, "删除");
    ASSERT_TRUE(button);
    ASSERT_TRUE(uit::tap(*button));
    EXPECT_EQ(rows->log, (std::vector<std::string> { "commit 2" }));
    EXPECT_FALSE(table->rowShowingDeleteButton());
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    // Names do not change with position, so the gap at "0.2" proves that the right row went, not
    // merely that one row is missing.
    EXPECT_EQ(shownTexts(), (std::vector<std::string> { "0.0", "0.1", "0.3", "0.4" }));
    // Index 2 now belongs to "0.3", which has moved up to 2 × 44 = 88.
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 2 })->frame().y(), 88);

    // A tap elsewhere only puts the button away.
    uit::swipe(*table->cellForRowAtIndexPath({ 0, 0 }), -80, 0);
    ASSERT_TRUE(table->rowShowingDeleteButton());
    uit::tap(*table->cellForRowAtIndexPath({ 0, 3 }));
    EXPECT_FALSE(table->rowShowingDeleteButton());
    // The log still holds just the earlier commit, so the tap that hid the button did not select
    // row 3 either.
    EXPECT_EQ(rows->log.size(), 1u);
}

TEST_F(TableViewTest, UpdatesThatDisagreeWithTheDataSourceReloadInstead)
{
    rows->sections = { Rows::named(0, 5) };
    show();
    table->selectRowAtIndexPath(IndexPath { 0, 4 }, false, TableViewScrollPosition::None);
    // The names become "0.1", "new", "0.2", "0.3", "0.4". The delete below uses the numbering from
    // before the change, the insert the numbering after it.
    rows->sections[0].erase(rows->sections[0].begin());
    rows->sections[0].insert(rows->sections[0].begin() + 1, "new");
    // Grouping lets the table compare counts once, with both changes in: 5 - 1 + 1 = 5. The delete
    // on its own would make it expect 4 rows while the data source already reports 5.
    table->beginUpdates();
    table->deleteRowsAtIndexPaths({ { 0, 0 } }, TableViewRowAnimation::Fade);
    table->insertRowsAtIndexPaths({ { 0, 1 } }, TableViewRowAnimation::Fade);
    table->endUpdates();
    EXPECT_EQ(shownTexts(), (std::vector<std::string> { "0.1", "new", "0.2", "0.3", "0.4" }));
    // The delete above moves the selection from 4 to 3 and the insert moves it back to 4, so the
    // same index still means the same row.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath { 0, 4 })); // still "0.4"

    rows->removeOnCommit = false;
    table->deleteRowsAtIndexPaths({ { 0, 0 } }, TableViewRowAnimation::Fade); // the data source kept it
    // One delete from 5 rows would leave 4, but the data source still reports 5. Its count wins,
    // and all five rows are shown again.
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    EXPECT_EQ(shownTexts().size(), 5u);
}

TEST_F(TableViewTest, SectionIndexJumpsToItsSection)
{
    rows->sections = { Rows::named(0, 20), Rows::named(1, 20), Rows::named(2, 20) };
    rows->indexTitles = { "A", "B", "C" };
    show();
    ASSERT_TRUE(table->sectionIndexView());
    auto index = table->sectionIndexView();
    // The tap point is the centre of the label's frame, so the label must be found inside the
    // index view that receives the tap.
    ASSERT_TRUE(uit::tap(*index, uit::find<Label>(*index, "B")->frame().center()));
    // Section 1 starts after 20 rows of 44 points. The end of the scroll range, 2640 - 480 = 2160,
    // is further down, so the jump is not cut short.
    EXPECT_EQ(table->contentOffset().y, 880);
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 1, 0 }));
}

TEST_F(TableViewTest, GroupedTablesHaveGapsAndTitledHeaders)
{
    struct Titled : Rows {
        std::optional<std::string> titleForHeaderInSection(TableView&, int s) override
        {
            return s == 1 ? std::optional<std::string>("设置") : std::nullopt;
        }
    };
    auto titled = std::make_shared<Titled>();
    titled->sections = { Rows::named(0, 1), Rows::named(1, 1) };
    // Must happen before show(), which hands whatever this member points to at that moment to the
    // table.
    rows = titled;
    show(TableViewStyle::Grouped);
    EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 0 }).y(), 10);
    // The first row ends at 54. Then come 10 points of gap and 38 for the titled header, which
    // puts the next row at 102; the untitled section above got only 10 points before its row.
    EXPECT_EQ(table->rectForRowAtIndexPath({ 1, 0 }).y(), 10 + 44 + 10 + 38);
    EXPECT_TRUE(uit::find<Label>(*table, "设置"));
}

TEST_F(TableViewTest, SuppliedHeaderViewsKeepTheirOwnLayout)
{
    // A delegate's header with a padded title, as the kit's list view makes it.
    struct Supplied : Rows {
        std::shared_ptr<View> viewForHeaderInSection(TableView&, int s) override
        {
            // Builds a new view on each call, with the title placed by hand at (12, 6). That
            // placement is what the table must leave alone.
            auto header = View::create({ 0, 0, 320, 30 });
            auto title = Label::create({ 12, 6, 200, 18 });
            title->setText("supplied " + std::to_string(s));
            header->addSubview(title);
            return header;
        }
    };
    for (auto style : { TableViewStyle::Plain, TableViewStyle::Grouped }) {
        auto supplied = std::make_shared<Supplied>();
        supplied->sections = { Rows::named(0, 2), Rows::named(1, 2) };
        rows = supplied;
        // A new root, table and data source for each style, so nothing laid out for the plain
        // table reaches the grouped one.
        root = View::create({ 0, 0, 320, 480 });
        table = TableView::create({ 0, 0, 320, 480 }, style);
        table->setSectionHeaderHeight(30);
        root->addSubview(table);
        table->setDataSource(rows);
        table->setTableDelegate(rows);
        table->layoutIfNeeded();
        for (int s : { 0, 1 }) {
            auto title = uit::find<Label>(*table, "supplied " + std::to_string(s));
            ASSERT_TRUE(title) << s;
            EXPECT_EQ(title->frame(), Rect(12, 6, 200, 18)) << s << " grouped " << (style == TableViewStyle::Grouped);
        }
    }
    // The table's own titled header still places its title.
    struct Titled : Rows {
        std::optional<std::string> titleForHeaderInSection(TableView&, int) override { return "标题"; }
    };
    auto titled = std::make_shared<Titled>();
    titled->sections = { Rows::named(0, 1) };
    rows = titled;
    root = View::create({ 0, 0, 320, 480 });
    show(TableViewStyle::Plain);
    // show() has already done a layout, so the new header height is followed by a reload and
    // another layout before the title's frame is read.
    table->setSectionHeaderHeight(30);
    table->reloadData();
    table->layoutIfNeeded();
    auto title = uit::find<Label>(*table, "标题");
    ASSERT_TRUE(title);
    // The table's own header insets its title by 15 points at both sides, 320 - 30 = 290, and
    // gives it the full header height.
    EXPECT_EQ(title->frame(), Rect(15, 0, 290, 30));
}

} // namespace

namespace {

// Rows of 40 to 120 points that the table guesses at 80 until they come near.
class EstimatedTableViewTest : public TableViewTest {
protected:
    // The factor makes the heights cycle through 40, 80, 120, 60 and 100. Five rows in a row add
    // up to 400, the same as five estimates of 80, so most single rows are guessed wrongly while
    // the total over a full cycle is right.
    static double trueHeight(IndexPath ip) { return 40.0 + double((ip.row * 37) % 5) * 20; }

    void showEstimated(int count)
    {
        rows->sections = { Rows::named(0, count) };
        rows->height = trueHeight;
        rows->estimate = [](IndexPath) { return 80.0; };
        table = TableView::create({ 0, 0, 320, 480 });
        // Switched on before the data source is attached, so that the first layout already works
        // with estimates.
        table->setEstimatesRowHeights(true);
        root->addSubview(table);
        table->setDataSource(rows);
        table->setTableDelegate(rows);
        table->layoutIfNeeded();
    }

    // Layout measures the rows that come near and may correct the offset while doing so. Callers
    // therefore read the offset back instead of relying on the value they passed.
    void scrollTo(double y)
    {
        table->setContentOffset({ 0, y });
        table->layoutIfNeeded();
    }

    // Where each shown row sits on the screen.
    std::map<int, double> onScreen() const
    {
        // Keyed by row number alone, which is enough because these tables have a single section.
        // Subtracting the offset makes two snapshots comparable even when heights above the screen
        // were corrected in between.
        std::map<int, double> out;
        for (auto ip : table->indexPathsForVisibleRows())
            out[ip.row] = table->rectForRowAtIndexPath(ip).y() - table->contentOffset().y;
        return out;
    }

    // Every shown row has its true height, and its cell its row's frame.
    void expectShownRowsMeasured() const
    {
        for (auto ip : table->indexPathsForVisibleRows()) {
            EXPECT_TRUE(table->isRowHeightMeasured(ip)) << ip.row;
            EXPECT_EQ(table->rectForRowAtIndexPath(ip).height(), trueHeight(ip)) << ip.row;
            EXPECT_EQ(table->cellForRowAtIndexPath(ip)->frame(), table->rectForRowAtIndexPath(ip)) << ip.row;
        }
    }
};

} // namespace

TEST_F(EstimatedTableViewTest, MeasuresOnlyTheRowsNearTheScreen)
{
    showEstimated(5000);
    // About six rows of the estimated height fill the screen. The bound leaves room for a margin
    // around it but fails if the table measures far ahead.
    EXPECT_LT(rows->heightAsks, 30);
    expectShownRowsMeasured();
    EXPECT_FALSE(table->isRowHeightMeasured({ 0, 4999 }));
    double measured = 0;
    int count = 0;
    // Walks from the top to the first unmeasured row, so it relies on the measured rows forming
    // one block from row 0. Row 4999 was just checked to be unmeasured, so the loop ends.
    for (int r = 0; table->isRowHeightMeasured({ 0, r }); ++r, ++count)
        measured += trueHeight({ 0, r });
    // Measured rows count with their true height and the rest with 80. A row measured anywhere
    // else with another height would break the sum.
    EXPECT_EQ(table->contentSize().height, measured + 80.0 * (5000 - count));

    // A table that does not estimate measures every row.
    TableView plain({ 0, 0, 320, 480 });
    EXPECT_FALSE(plain.estimatesRowHeights());
}

TEST_F(EstimatedTableViewTest, RowsMeasuredAboveTheScreenLeaveTheShownRowsInPlace)
{
    showEstimated(2000);
    // Jumps to about row 1000, leaving the rows passed over unmeasured, so the way back up runs
    // into estimates that have to be corrected.
    scrollTo(80000);
    expectShownRowsMeasured();
    // Scrolling up a little at a time: rows coming near from above are
    // measured, and the rows already shown move by the scroll alone.
    for (int step = 0; step < 60; ++step) {
        auto before = onScreen();
        // Starts from the offset the table holds now, not from a running total, because correcting
        // heights above the screen shifts that offset.
        scrollTo(table->contentOffset().y - 50);
        expectShownRowsMeasured();
        auto after = onScreen();
        int kept = 0;
        for (auto& [row, y] : after) {
            // Rows that have just come into view have no earlier position to compare with.
            if (!before.count(row))
                continue;
            ++kept;
            EXPECT_DOUBLE_EQ(y, before[row] + 50) << "row " << row << " at step " << step;
        }
        // Guards the comparison itself: if no row stayed on screen, the loop above would pass
        // without having checked anything.
        EXPECT_GT(kept, 0);
    }
}

TEST_F(EstimatedTableViewTest, ScrolledToTheEndLandsOnTheTrueLastRow)
{
    showEstimated(3000);
    // The end as the estimates put it: the last rows are measured on the way in.
    scrollTo(table->contentSize().height - 480);
    // The content size is read again on purpose. Measuring the last rows changed it, and the
    // offset must have moved along to stay at the end.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->contentSize().height - 480);
    ASSERT_TRUE(table->cellForRowAtIndexPath({ 0, 2999 }));
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({ 0, 2999 }).maxY(), table->contentOffset().y + 480);
    expectShownRowsMeasured();

    // Rows added at the end are measured as they come in, and the table stays at its end.
    rows->sections[0].push_back("0.3000");
    rows->sections[0].push_back("0.3001");
    // These indices are positions after the insert, directly behind the old last row 2999.
    table->insertRowsAtIndexPaths({ { 0, 3000 }, { 0, 3001 } }, TableViewRowAnimation::None);
    // The limit passed in still belongs to the moment before this layout. The expectations below
    // hold only if the table remains at its end while the new rows get their true heights.
    scrollTo(table->maximumContentOffset().y);
    ASSERT_TRUE(table->cellForRowAtIndexPath({ 0, 3001 }));
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({ 0, 3001 }).maxY(), table->contentOffset().y + 480);
    expectShownRowsMeasured();
}

TEST_F(EstimatedTableViewTest, RowUpdatesKeepTheHeightsMeasured)
{
    showEstimated(1000);
    scrollTo(40000);
    auto shown = onScreen();
    int asks = rows->heightAsks;

    // Far above the screen a row goes and another comes, and one goes far
    // below: the rows shown keep their places and heights, nothing is
    // measured again, and the inserted row waits for a measure.
    auto& names = rows->sections[0];
    // Erased from the back, so that index 100 still means the old row 100. The insert then uses
    // the numbering after both deletes, just as the table's calls below do.
    names.erase(names.begin() + 899);
    names.erase(names.begin() + 100);
    names.insert(names.begin() + 150, "new");
    table->beginUpdates();
    table->deleteRowsAtIndexPaths({ { 0, 100 }, { 0, 899 } }, TableViewRowAnimation::None);
    table->insertRowsAtIndexPaths({ { 0, 150 } }, TableViewRowAnimation::None);
    table->endUpdates();
    EXPECT_EQ(rows->heightAsks, asks);
    EXPECT_FALSE(table->isRowHeightMeasured({ 0, 150 }));
    // One row goes and one comes above the screen, so the shown rows keep even their numbers and
    // the two maps can be compared directly.
    EXPECT_EQ(onScreen(), shown);
    expectShownRowsMeasured();
    // Row 998 is the last of the 999 rows and does exist, but a row off the screen has no cell.
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 998 }), nullptr);
    EXPECT_EQ(table->numberOfRowsInSection(0), 999);

    // A reloaded row is measured again; a reload estimates every row again.
    auto ip = table->indexPathsForVisibleRows().front();
    table->reloadRowsAtIndexPaths({ ip }, TableViewRowAnimation::None);
    // Exactly one more question: the neighbours of the reloaded row keep the heights they already
    // had.
    EXPECT_EQ(rows->heightAsks, asks + 1);
    table->reloadData();
    // Row 0 was measured by the first layout, at the top of the table; the reload drops that
    // result along with the others.
    EXPECT_FALSE(table->isRowHeightMeasured({ 0, 0 }));
    expectShownRowsMeasured();
}

TEST_F(EstimatedTableViewTest, DeletingManyRowsInAnyOrderKeepsEachShownRowWithItsHeight)
{
    showEstimated(3000);
    scrollTo(100000);
    std::map<std::string, double> shownHeights;
    std::set<int> shownRows;
    for (auto ip : table->indexPathsForVisibleRows()) {
        // Keyed by text, because the row numbers are about to change and the names are not.
        shownHeights[table->cellForRowAtIndexPath(ip)->textLabel().text()] = table->rectForRowAtIndexPath(ip).height();
        shownRows.insert(ip.row);
    }
    ASSERT_FALSE(shownRows.empty());

    // Every third row off the screen, above and below it, named from the
    // last to the first, one of them twice, and a row past the end.
    std::vector<IndexPath> doomed;
    auto& names = rows->sections[0];
    // Going backwards keeps the remaining indices valid while names are erased, and yields the
    // table's list in old numbering, last row first.
    for (int row = int(names.size()) - 1; row >= 0; --row) {
        if (row % 3 != 0 || shownRows.count(row))
            continue;
        doomed.push_back({ 0, row });
        names.erase(names.begin() + row);
    }
    // Counting this row twice would take one too many from the table, and the check against the
    // number of names would catch it.
    doomed.push_back(doomed[7]);
    doomed.push_back({ 0, 5000 });
    table->deleteRowsAtIndexPaths(doomed, TableViewRowAnimation::None);

    EXPECT_EQ(table->numberOfRowsInSection(0), int(names.size()));
    // The rows measured before keep their heights at their new places.
    for (const auto& [text, height] : shownHeights) {
        auto at = std::find(names.begin(), names.end(), text);
        ASSERT_NE(at, names.end()) << text;
        // A row's number drops by one for each deleted row above it, so the new index is looked up
        // by name.
        IndexPath ip { 0, int(at - names.begin()) };
        EXPECT_TRUE(table->isRowHeightMeasured(ip)) << text;
        EXPECT_EQ(table->rectForRowAtIndexPath(ip).height(), height) << text;
    }
    for (auto ip : table->indexPathsForVisibleRows())
        EXPECT_EQ(table->cellForRowAtIndexPath(ip)->textLabel().text(), names[std::size_t(ip.row)]) << ip.row;
}

TEST_F(EstimatedTableViewTest, ScrollToARowPutsTheMeasuredRowWhereAsked)
{
    showEstimated(1000);
    struct Case {
        TableViewScrollPosition position;
        int row;
    };
    // The targets jump down, further down and back up, so rows are approached from both sides
    // through stretches that were never measured.
    const Case cases[] = { { TableViewScrollPosition::Top, 500 }, { TableViewScrollPosition::Bottom, 700 },
        { TableViewScrollPosition::Middle, 300 }, { TableViewScrollPosition::Top, 0 } };
    for (const auto& c : cases) {
        table->scrollToRowAtIndexPath({ 0, c.row }, c.position, false);
        // Read after the scroll, since measuring rows on the way changes where this one lies.
        // Estimates alone would put row 500 at 40000.
        Rect r = table->rectForRowAtIndexPath({ 0, c.row });
        double y = table->contentOffset().y;
        switch (c.position) {
        case TableViewScrollPosition::Top:
            EXPECT_DOUBLE_EQ(r.y(), y) << c.row;
            break;
        case TableViewScrollPosition::Bottom:
            EXPECT_DOUBLE_EQ(r.maxY(), y + 480) << c.row;
            break;
        // Stands for Middle, the one remaining position in the table above: the row's centre lies
        // half a screen, 240 points, below the offset.
        default:
            EXPECT_DOUBLE_EQ(r.midY(), y + 240) << c.row;
            break;
        }
        expectShownRowsMeasured();
    }
}
