#pragma once

#include "IndexPath.h"
#include "ScrollView.h"
#include "TableViewCell.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

class Button;
class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewCellSeparatorStyle { None, SingleLine };

// Where a table's rows come from.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath indexPath) = 0;
    // Section titles for the plain default header and footer views.
    virtual std::optional<std::string> titleForHeaderInSection(TableView&, int) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooterInSection(TableView&, int) { return std::nullopt; }
    // The index down the right edge, and the section each title jumps to.
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView&) { return {}; }
    virtual int sectionForSectionIndexTitle(TableView&, const std::string&, int index) { return index; }
    // Swipe-to-delete is offered for rows answering true here.
    virtual bool canEditRowAtIndexPath(TableView&, IndexPath) { return false; }
    // The delete button was tapped: remove the item, then call `deleteRowsAtIndexPaths`.
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, IndexPath) { }
};

// Optional hooks of a table's delegate (also its scroll delegate).
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> heightForRowAtIndexPath(TableView&, IndexPath) { return std::nullopt; }
    // A cheap guess at a row's height, for tables that estimate heights
    // (nullopt: `rowHeight`). The closer the guess, the less the scroll bar
    // and the rows above the screen move once the row is measured.
    virtual std::optional<double> estimatedHeightForRowAtIndexPath(TableView&, IndexPath) { return std::nullopt; }
    virtual std::optional<double> heightForHeaderInSection(TableView&, int) { return std::nullopt; }
    virtual std::optional<double> heightForFooterInSection(TableView&, int) { return std::nullopt; }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) { }
    virtual bool shouldHighlightRowAtIndexPath(TableView&, IndexPath) { return true; }
    // Another row to select instead, or nullopt to refuse; the default keeps the row.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, IndexPath indexPath) { return indexPath; }
    virtual void didSelectRowAtIndexPath(TableView&, IndexPath) { }
    virtual void didDeselectRowAtIndexPath(TableView&, IndexPath) { }
    virtual void accessoryButtonTappedForRowWithIndexPath(TableView&, IndexPath) { }
    virtual std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, IndexPath)
    {
        return std::nullopt;
    }
};

// Rows in sections, tiled as they scroll into view: only visible rows have
// cells, and cells leaving the screen wait in a pool per reuse identifier.
// Heights come from the delegate (or `rowHeight`); plain-style section headers
// stay pinned at the top while their section scrolls. Touches on a row select
// it; a left swipe on an editable row shows its delete button.
class TableView : public ScrollView {
public:
    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    static std::shared_ptr<TableView> create(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    std::string className() const override { return "TableView"; }
    TableViewStyle style() const { return style_; }

    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    // Also the scroll delegate.
    void setTableDelegate(std::weak_ptr<TableViewDelegate> delegate);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }

    // Asks the data source again for everything; visible cells go back to the pools.
    void reloadData();
    int numberOfSections() const { return int(sections_.size()); }
    int numberOfRowsInSection(int section) const;
    // A waiting cell with `identifier`, prepared for reuse, or nullptr.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath indexPath) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    Rect rectForRowAtIndexPath(IndexPath indexPath) const;
    Rect rectForSection(int section) const;
    Rect rectForHeaderInSection(int section) const;
    Rect rectForFooterInSection(int section) const;
    std::shared_ptr<View> headerViewForSection(int section) const;

    void scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, bool animated);
    void selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(IndexPath indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }

    // Row changes; the data source must already hold the new rows. Batched
    // between begin and end: deletions in old positions, insertions in new.
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void beginUpdates();
    void endUpdates();

    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated);
    // The row showing its delete button after a swipe, and that button.
    std::optional<IndexPath> rowShowingDeleteButton() const { return swiped_; }
    std::shared_ptr<Button> deleteConfirmationButton() const { return deleteButton_; }
    void hideDeleteButton();

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h);
    // For long tables whose rows are costly to measure; off by default. Rows
    // far from the screen keep an estimated height and are measured (through
    // `heightForRowAtIndexPath`) as they come near the screen. Each correction
    // moves the content offset so that the rows on screen stay where they are,
    // and a table scrolled to its end stays at its end. Row updates keep the
    // heights already measured; a reload estimates every row again.
    bool estimatesRowHeights() const { return estimatesRowHeights_; }
    void setEstimatesRowHeights(bool on);
    // Whether a row's height is measured (always, in a table that does not estimate).
    bool isRowHeightMeasured(IndexPath indexPath) const;
    double sectionHeaderHeight() const { return headerHeight_; }
    void setSectionHeaderHeight(double h);
    double sectionFooterHeight() const { return footerHeight_; }
    void setSectionFooterHeight(double h);
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    const Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color);
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeader_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooter_; }
    void setTableFooterView(std::shared_ptr<View> view);
    // The section index down the right edge (nullptr without titles).
    std::shared_ptr<View> sectionIndexView() const { return indexView_; }

    // Cells made by the data source so far, for reuse checks.
    std::size_t cellsInPools() const;

    // The whole content: a table that does not scroll sizes to its rows.
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    std::string debugState() const override;

    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void touchesCancelled(const TouchList& touches, const Event& event) override;

private:
    struct Section {
        double top = 0;
        double header = 0;
        double footer = 0;
        std::vector<double> rowTops; // rows + 1 entries, absolute
        // Estimating tables: each row's height and whether it is measured (a
        // NaN height: estimate it at the next layout).
        std::vector<double> heights;
        std::vector<char> measured;
        int rows() const { return int(rowTops.size()) - 1; }
        double bottom() const { return rowTops.back() + footer; }
    };
    class SectionIndex;

    // `keepRowHeights`: an estimating table keeps the row heights it holds
    // (rows whose height is NaN are estimated); otherwise every row is asked.
    void rebuildLayout(bool keepRowHeights = false);
    // Measures the estimated rows of `section` in [from, to) and moves the rows below.
    void measureRows(int section, int from, int to);
    // Measures the rows near the screen, keeping the rows on screen in place.
    void settleEstimatedRows();
    void tile();
    void placeHeadersAndFooters(const Rect& visible);
    std::shared_ptr<View> makeSectionView(int section, bool header);
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    void configureCell(TableViewCell& cell, IndexPath indexPath);
    void applyUpdates(std::vector<IndexPath> deletes, std::vector<IndexPath> inserts);
    void onSwipe(Point location);
    void showDeleteButton(IndexPath indexPath);
    void selectFromTouch(IndexPath indexPath);
    void jumpToIndexTitle(int index);

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    std::vector<Section> sections_;
    double headerTop_ = 0; // height of the table header view
    double contentHeight_ = 0;
    bool needsReload_ = true;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pools_;
    std::map<int, std::shared_ptr<View>> headers_;
    std::map<int, std::shared_ptr<View>> footers_;
    std::shared_ptr<View> tableHeader_;
    std::shared_ptr<View> tableFooter_;
    std::shared_ptr<View> indexView_;
    std::vector<std::string> indexTitles_;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> pressed_;
    bool allowsSelection_ = true;
    bool editing_ = false;
    bool touchSwallowed_ = false;
    int updateDepth_ = 0;
    std::vector<IndexPath> pendingDeletes_;
    std::vector<IndexPath> pendingInserts_;
    std::optional<IndexPath> swiped_;
    std::shared_ptr<Button> deleteButton_;
    double rowHeight_ = 44;
    bool estimatesRowHeights_ = false;
    double headerHeight_ = -1; // -1: the style's default
    double footerHeight_ = -1;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::rgb(200, 199, 204);
};

} // namespace ui
