/*
 * Shows a scrolling list of sections and rows, holding cells for the rows on screen and pooling
 * the rest. rebuildLayout turns the answers of the data source and delegate into sections_, whose
 * row tops then settle every rectangle and hit test; tile compares them with the bounds and swaps
 * cells. Setters that change geometry mark the table, and the next layoutSubviews reloads it. With
 * estimated heights, settleEstimatedRows measures rows near the screen before tile picks cells.
 * Row inserts and deletes wait for the outermost endUpdates, which carries cells, selection and
 * heights over, or reloads if the data source's counts disagree.
 */
#include "TableView.h"

#include "Button.h"
#include "GestureRecognizer.h"
#include "Label.h"

#include "platform/os/WeakSelf.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

namespace {

constexpr double kPlainTitleHeaderHeight = 22;
constexpr double kGroupedTitleHeight = 38;
// Space for a grouped header or footer that has no title, so neighbouring sections stay apart.
constexpr double kGroupedGap = 10;
constexpr double kDeleteButtonWidth = 74;
constexpr double kIndexWidth = 15;

} // namespace

// The column of section index titles at the right edge; a touch jumps to a section.
class TableView::SectionIndex final : public View {
public:
    explicit SectionIndex(TableView* table)
        : table_(table)
    {
        setBackgroundColor(Color::clear());
    }
    std::string className() const override { return "TableSectionIndex"; }

    // Label i must stand for title i, because jump hands the label's position to the table as the
    // title's index; so the labels are rebuilt whole and in order.
    void setTitles(const std::vector<std::string>& titles)
    {
        for (auto& l : labels_)
            l->removeFromSuperview();
        labels_.clear();
        for (auto& t : titles) {
            auto l = Label::create();
            l->setText(t);
            l->setFont(Font::boldSystemFont(11));
            l->setTextColor(table_->tintColor());
            l->setTextAlignment(TextAlignment::Center);
            addSubview(l);
            labels_.push_back(l);
        }
        setNeedsLayout();
    }
    void layoutSubviews() override
    {
        Rect b = bounds();
        double h = 14;
        // The block of labels is centred: 26 titles in a height of 480 take 364 and start at 58.
        // With 40 titles top becomes -40, so both ends run out of the column evenly.
        double top = (b.height() - h * double(labels_.size())) / 2;
        for (std::size_t i = 0; i < labels_.size(); ++i)
            labels_[i]->setFrame({ 0, top + h * double(i), b.width(), h });
    }
    // Beginning and moving both jump, so a finger dragged along the column runs through the
    // sections.
    void touchesBegan(const TouchList& touches, const Event&) override { jump(*touches.front()); }
    void touchesMoved(const TouchList& touches, const Event&) override { jump(*touches.front()); }
    void touchesEnded(const TouchList&, const Event&) override { }
    void touchesCancelled(const TouchList&, const Event&) override { }

private:
    void jump(const Touch& touch)
    {
        // Only y is compared, so a finger may drift sideways off the column and still jump. A y on
        // the border of two labels belongs to the lower one, and a y beyond the labels does
        // nothing.
        Point p = touch.locationIn(this);
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            Rect f = labels_[i]->frame();
            if (p.y >= f.minY() && p.y < f.maxY()) {
                table_->jumpToIndexTitle(int(i));
                return;
            }
        }
    }
    // Not an owner: the table holds this view through indexView_, and a strong pointer back would
    // keep both alive.
    TableView* table_;
    std::vector<std::shared_ptr<Label>> labels_;
};

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame)
    , style_(style)
{
    setBackgroundColor(style == TableViewStyle::Grouped ? Color::rgb(239, 239, 244) : Color::white());
    setAlwaysBounceVertical(true);
    // Captures plain this: the table is not yet owned by a shared pointer while its constructor
    // runs, so neither a shared nor a weak one can be taken here.
    auto swipe
        = std::make_shared<SwipeGestureRecognizer>([this](GestureRecognizer& g) { onSwipe(g.locationInView(this)); });
    swipe->setDirection(SwipeGestureRecognizer::Left);
    addGestureRecognizer(swipe);
}

std::shared_ptr<TableView> TableView::create(const Rect& frame, TableViewStyle style)
{
    // The table has to live in a shared pointer, because selectFromTouch calls sharedFromThis.
    return std::make_shared<TableView>(frame, style);
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setTableDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    // The delegate supplies heights, header views and footer views, so the layout made with the
    // former one no longer holds and is rebuilt at the next layout.
    tableDelegate_ = delegate;
    setDelegate(delegate);
    needsReload_ = true;
    setNeedsLayout();
}

int TableView::numberOfRowsInSection(int section) const
{
    // Counts the rows of the current layout, not those of the data source; applyUpdates relies on
    // that to compare the state before a change with the state after it. An unknown section has 0
    // rows, so range checks built on this reject it.
    return section >= 0 && section < int(sections_.size()) ? sections_[std::size_t(section)].rows() : 0;
}

std::size_t TableView::cellsInPools() const
{
    std::size_t n = 0;
    for (auto& [id, pool] : pools_)
        n += pool.size();
    return n;
}

// --- Layout model

void TableView::rebuildLayout(bool keepRowHeights)
{
    // One walk downwards with y as the running edge: header, rows, footer, next section. rowTops
    // holds one entry more than there are rows, so the height of row r is rowTops[r + 1] -
    // rowTops[r], and the last entry is where the footer starts. A header of 22 and three rows of
    // 44 from y = 0 give 22, 66, 110, 154.
    auto ds = dataSource();
    auto d = tableDelegate();
    int count = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    // The row vectors are reused: a long table lays out again without allocating.
    std::vector<Section> old = std::move(sections_);
    sections_.assign(std::size_t(count), {});
    headerTop_ = tableHeader_ ? tableHeader_->frame().height() : 0;
    double y = headerTop_;
    bool grouped = style_ == TableViewStyle::Grouped;
    for (int s = 0; s < count; ++s) {
        Section& sec = sections_[std::size_t(s)];
        sec.top = y;
        // The first answer wins: the delegate's height, then the table's fixed height unless it is
        // negative, then the height of the delegate's own view, then a default that depends on
        // whether there is a title. A delegate height below zero counts as zero, so y cannot run
        // backwards.
        auto height = [&](bool header) -> double {
            std::optional<double> h = d
                ? (header ? d->heightForHeaderInSection(*this, s) : d->heightForFooterInSection(*this, s))
                : std::nullopt;
            if (h)
                return std::max(0.0, *h);
            double fixed = header ? headerHeight_ : footerHeight_;
            if (fixed >= 0)
                return fixed;
            std::shared_ptr<View> custom
                = d ? (header ? d->viewForHeaderInSection(*this, s) : d->viewForFooterInSection(*this, s)) : nullptr;
            if (custom) {
                (header ? headers_ : footers_)[s] = custom;
                return custom->frame().height();
            }
            bool titled
                = ds && (header ? ds->titleForHeaderInSection(*this, s) : ds->titleForFooterInSection(*this, s));
            if (grouped)
                return titled ? kGroupedTitleHeight : kGroupedGap;
            return titled ? kPlainTitleHeaderHeight : 0;
        };
        sec.header = height(true);
        y += sec.header;
        // ds cannot be null here: without a data source count is 0 and the loop does not run.
        int rows = std::max(0, ds->numberOfRowsInSection(*this, s));
        Section* before = std::size_t(s) < old.size() ? &old[std::size_t(s)] : nullptr;
        if (before)
            sec.rowTops = std::move(before->rowTops);
        sec.rowTops.resize(std::size_t(rows) + 1);
        if (!estimatesRowHeights_) {
            for (int r = 0; r < rows; ++r) {
                sec.rowTops[std::size_t(r)] = y;
                std::optional<double> h = d ? d->heightForRowAtIndexPath(*this, { s, r }) : std::nullopt;
                y += std::max(0.0, h.value_or(rowHeight_));
            }
        } else {
            if (before) {
                sec.heights = std::move(before->heights);
                sec.measured = std::move(before->measured);
            }
            // Old heights carry over only when asked for and when both lists already have one
            // entry per row. applyUpdates edits the lists to the new row count first for this
            // reason. NaN marks a row that has no height yet.
            if (!keepRowHeights || sec.heights.size() != std::size_t(rows)
                || sec.measured.size() != std::size_t(rows)) {
                sec.heights.assign(std::size_t(rows), std::nan(""));
                sec.measured.assign(std::size_t(rows), 0);
            }
            for (int r = 0; r < rows; ++r) {
                auto at = std::size_t(r);
                sec.rowTops[at] = y;
                // Only rows marked NaN get an estimate, so rows measured earlier keep their true
                // height and their measured flag.
                if (std::isnan(sec.heights[at])) {
                    std::optional<double> h = d ? d->estimatedHeightForRowAtIndexPath(*this, { s, r }) : std::nullopt;
                    sec.heights[at] = std::max(0.0, h.value_or(rowHeight_));
                    sec.measured[at] = 0;
                }
                y += sec.heights[at];
            }
        }
        sec.rowTops[std::size_t(rows)] = y;
        sec.footer = height(false);
        y += sec.footer;
    }
    // Kept apart from the content size, so that layoutSubviews can set a new width without laying
    // out the rows again.
    contentHeight_ = y + (tableFooter_ ? tableFooter_->frame().height() : 0);
    setContentSize({ bounds().width(), contentHeight_ });
}

void TableView::setEstimatesRowHeights(bool on)
{
    if (on == estimatesRowHeights_)
        return;
    estimatesRowHeights_ = on;
    needsReload_ = true;
    setNeedsLayout();
}

bool TableView::isRowHeightMeasured(IndexPath ip) const
{
    if (ip.section < 0 || ip.section >= numberOfSections() || ip.row < 0 || ip.row >= numberOfRowsInSection(ip.section))
        return false;
    const Section& s = sections_[std::size_t(ip.section)];
    // Without estimates every valid row counts as measured, since rebuildLayout has asked for its
    // real height.
    return !estimatesRowHeights_ || (std::size_t(ip.row) < s.measured.size() && s.measured[std::size_t(ip.row)] != 0);
}

// Replaces estimates with real heights for rows from up to but not including to, then moves all
// that lies below. With tops 0, 44, 88, 132 and the first two rows measured at 60 and 50, shift
// becomes 16 and then 22, and the tops become 0, 60, 110, 154. The scroll offset is left to the
// caller.
void TableView::measureRows(int section, int from, int to)
{
    if (!estimatesRowHeights_ || section < 0 || section >= numberOfSections())
        return;
    auto d = tableDelegate();
    Section& s = sections_[std::size_t(section)];
    from = std::max(0, from);
    to = std::min(to, s.rows());
    // Each row moves by what the rows above it in the range gained.
    double shift = 0;
    for (int r = from; r < to; ++r) {
        auto at = std::size_t(r);
        double top = s.rowTops[at];
        // Both tops are read before this row is moved; the next entry still holds its old value,
        // so the difference is the old height.
        double estimated = s.rowTops[at + 1] - top;
        s.rowTops[at] = top + shift;
        if (s.measured[at])
            continue;
        s.measured[at] = 1;
        std::optional<double> h = d ? d->heightForRowAtIndexPath(*this, { section, r }) : std::nullopt;
        s.heights[at] = std::max(0.0, h.value_or(rowHeight_));
        shift += s.heights[at] - estimated;
    }
    // Rows inside the range already have their new tops; with no net gain nothing below them
    // moves.
    if (shift == 0)
        return;
    // This includes the last entry, the end of the rows, so the section's footer moves too. The
    // section's own top lies above the change and stays.
    for (std::size_t r = std::size_t(std::max(from, to)); r < s.rowTops.size(); ++r)
        s.rowTops[r] += shift;
    for (std::size_t t = std::size_t(section) + 1; t < sections_.size(); ++t) {
        sections_[t].top += shift;
        for (double& top : sections_[t].rowTops)
            top += shift;
    }
    contentHeight_ += shift;
    setContentSize({ bounds().width(), contentHeight_ });
}

// Each pass finds the unmeasured rows near the screen, measures them and moves the offset by as
// much as the anchor row moved, so the reader sees no jump. Rows estimated at 44 but measured at
// 20 leave room for more rows, which the next pass picks up. It ends at the first pass that finds
// nothing to measure; whatever four passes leave is taken up by a later tile.
void TableView::settleEstimatedRows()
{
    // A few passes: rows measured shorter than their estimate pull more rows near.
    for (int pass = 0; pass < 4; ++pass) {
        const Rect visible = bounds();
        // Rows are measured half a screen before they show.
        const double margin = visible.height() / 2;
        const double nearTop = visible.minY() - margin;
        const double nearBottom = visible.maxY() + margin;
        struct Span {
            int section, from, to;
        };
        std::vector<Span> spans;
        // The rows on screen keep their place: the first one measured before
        // this pass, else (after a jump or a reload) the first one on screen.
        std::optional<IndexPath> anchor;
        std::optional<IndexPath> firstOnScreen;
        for (int si = 0; si < numberOfSections(); ++si) {
            const Section& s = sections_[std::size_t(si)];
            if (s.rows() == 0 || s.rowTops.back() <= nearTop || s.rowTops.front() >= nearBottom)
                continue;
            // upper_bound finds the first top beyond nearTop, and the row before it is the one
            // that spans nearTop. With tops 0, 44, 88, 132 and nearTop 50 it stops at index 2, so
            // from is 1. The max covers a section that starts below nearTop.
            auto first = std::upper_bound(s.rowTops.begin(), s.rowTops.end(), nearTop);
            int from = std::max(0, int(first - s.rowTops.begin()) - 1);
            int to = from;
            bool unmeasured = false;
            for (; to < s.rows() && s.rowTops[std::size_t(to)] < nearBottom; ++to) {
                auto at = std::size_t(to);
                bool onScreen = s.rowTops[at + 1] > visible.minY() && s.rowTops[at] < visible.maxY();
                if (onScreen && !firstOnScreen)
                    firstOnScreen = IndexPath { si, to };
                if (onScreen && !anchor && s.measured[at])
                    anchor = IndexPath { si, to };
                unmeasured = unmeasured || !s.measured[at];
            }
            // Spans are collected first and measured afterwards, because measuring moves the tops
            // this search reads. They hold row numbers, which stay valid when the tops move.
            if (unmeasured)
                spans.push_back({ si, from, to });
        }
        if (spans.empty())
            return;
        if (!anchor)
            anchor = firstOnScreen;
        // The limits, the offset and the anchor's top are taken before measuring, which changes
        // the content size and with it the limits.
        const double lowest = minimumContentOffset().y;
        const double highest = maximumContentOffset().y;
        const double y = contentOffset().y;
        // A reader pulling past an edge is left alone; one resting at the end stays there.
        const bool inRange = y >= lowest - 0.5 && y <= highest + 0.5;
        // Content too short to scroll does not count as resting at the end.
        const bool atEnd = highest > lowest && y >= highest - 0.5;
        const double anchorTop = anchor ? rectForRowAtIndexPath(*anchor).y() : 0;
        for (const Span& span : spans)
            measureRows(span.section, span.from, span.to);
        double target = y;
        // At the end the offset follows the new end. Otherwise it moves with the anchor: if the
        // anchor's top goes from 500 to 530, the offset grows by 30 and the row stays at the same
        // height on screen.
        if (atEnd)
            target = maximumContentOffset().y;
        else if (anchor)
            target = y + rectForRowAtIndexPath(*anchor).y() - anchorTop;
        // The limits are read again since the content size may have changed. An offset that was
        // out of range is not clamped, as that would cut a pull past the edge short.
        if (inRange)
            target = std::clamp(target, minimumContentOffset().y, maximumContentOffset().y);
        shiftContentOffset(target - y);
    }
}

void TableView::reloadData()
{
    // The cells go to the pools before tile asks for new ones, so the data source can dequeue them
    // again.
    for (auto& [ip, cell] : visible_)
        enqueue(cell);
    visible_.clear();
    for (auto& [s, v] : headers_)
        v->removeFromSuperview();
    for (auto& [s, v] : footers_)
        v->removeFromSuperview();
    // Emptied before rebuildLayout, which puts the delegate's new header and footer views into
    // these maps.
    headers_.clear();
    footers_.clear();
    hideDeleteButton();
    rebuildLayout();
    // Cleared before tile and before the next layout pass, which would otherwise reload again
    // instead of just tiling.
    needsReload_ = false;
    // The selection is kept by position, not by content: it survives as long as a row still exists
    // at that path.
    if (selected_
        && (selected_->section >= numberOfSections() || selected_->row >= numberOfRowsInSection(selected_->section)))
        selected_.reset();

    auto ds = dataSource();
    indexTitles_ = ds ? ds->sectionIndexTitlesForTableView(*this) : std::vector<std::string> {};
    if (indexTitles_.empty()) {
        if (indexView_)
            indexView_->removeFromSuperview();
        indexView_.reset();
    } else {
        if (!indexView_) {
            indexView_ = std::make_shared<SectionIndex>(this);
            addSubview(indexView_);
        }
        static_cast<SectionIndex&>(*indexView_).setTitles(indexTitles_);
    }
    setNeedsLayout();
    // Tiling at once means that cellForRowAtIndexPath and visibleCells answer for the new data as
    // soon as this returns.
    tile();
}

Rect TableView::rectForRowAtIndexPath(IndexPath ip) const
{
    if (ip.section < 0 || ip.section >= numberOfSections() || ip.row < 0 || ip.row >= numberOfRowsInSection(ip.section))
        return {};
    const Section& s = sections_[std::size_t(ip.section)];
    double top = s.rowTops[std::size_t(ip.row)];
    return { 0, top, bounds().width(), s.rowTops[std::size_t(ip.row) + 1] - top };
}

Rect TableView::rectForSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section& s = sections_[std::size_t(section)];
    return { 0, s.top, bounds().width(), s.bottom() - s.top };
}

// The header's place in the flow of the content. A plain header pinned to the top is moved from
// here by placeHeadersAndFooters, so its view may be elsewhere.
Rect TableView::rectForHeaderInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section& s = sections_[std::size_t(section)];
    return { 0, s.top, bounds().width(), s.header };
}

Rect TableView::rectForFooterInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section& s = sections_[std::size_t(section)];
    return { 0, s.rowTops.back(), bounds().width(), s.footer };
}

// Only y counts, and a point on a header, a footer or the table header gives nothing. A row owns
// its top edge but not its bottom edge. Rows without height are passed over: with tops 0, 44, 44,
// 88 a y of 44 makes upper_bound stop at index 3, so the answer is row 2 and not the empty row 1.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const
{
    for (int si = 0; si < numberOfSections(); ++si) {
        const Section& s = sections_[std::size_t(si)];
        if (p.y < s.rowTops.front() || p.y >= s.rowTops.back())
            continue;
        auto it = std::upper_bound(s.rowTops.begin(), s.rowTops.end(), p.y);
        int row = int(it - s.rowTops.begin()) - 1;
        if (row >= 0 && row < s.rows())
            return IndexPath { si, row };
    }
    return std::nullopt;
}

// --- Cells

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    // Null means that no cell is waiting and the caller has to make one. The cell pooled last
    // comes out first, and it is reset here, on its way out, not when it is pooled.
    auto it = pools_.find(identifier);
    if (it == pools_.end() || it->second.empty())
        return nullptr;
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

// A cell without a reuse identifier is let go instead of pooled. The entry in visible_ is not
// touched, so the caller has to erase it or replace the map.
void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell)
{
    cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty())
        pools_[cell->reuseIdentifier()].push_back(cell);
}

// Null for a row without a cell, which is the usual case off screen. A cell kept because it holds
// the focus is still found here after it has scrolled away.
std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath ip) const
{
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const
{
    // The map is ordered by index path, so the cells come out from top to bottom.
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto& [ip, cell] : visible_)
        out.push_back(cell);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> out;
    for (auto& [ip, cell] : visible_)
        out.push_back(ip);
    return out;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (auto& [ip, c] : visible_) {
        if (c.get() == cell)
            return ip;
    }
    return std::nullopt;
}

// Runs for new cells and, on every tile, again for those that stay, so frame, separator, selection
// and editing state follow changes made in between. The path must exist in the current layout,
// since the section is looked up without a check.
void TableView::configureCell(TableViewCell& cell, IndexPath ip)
{
    const Section& s = sections_[std::size_t(ip.section)];
    bool lastInSection = ip.row + 1 == s.rows();
    bool separator = separatorStyle_ == TableViewCellSeparatorStyle::SingleLine;
    // The last row of a grouped section gets a line over the full width; other rows have it inset
    // by 15.
    cell.setSeparator(separator, separatorColor_, style_ == TableViewStyle::Grouped && lastInSection ? 0 : 15);
    cell.setFrame(rectForRowAtIndexPath(ip));
    cell.setSelected(selected_ && *selected_ == ip);
    cell.setEditing(editing_);
}

void TableView::tile()
{
    auto ds = dataSource();
    if (!ds)
        return;
    // Has to come before the bounds are read, because settling may move the content offset and
    // with it the visible rectangle.
    if (estimatesRowHeights_)
        settleEstimatedRows();
    Rect visible = bounds();
    // Rows on screen now.
    std::vector<IndexPath> wanted;
    // Paths are added by section and then by row, so wanted is sorted, as the binary_search below
    // requires.
    for (int si = 0; si < numberOfSections(); ++si) {
        const Section& s = sections_[std::size_t(si)];
        if (s.rows() == 0 || s.rowTops.back() <= visible.minY() || s.rowTops.front() >= visible.maxY())
            continue;
        auto first = std::upper_bound(s.rowTops.begin(), s.rowTops.end(), visible.minY());
        int row = std::max(0, int(first - s.rowTops.begin()) - 1);
        for (; row < s.rows() && s.rowTops[std::size_t(row)] < visible.maxY(); ++row) {
            // A row without height gets no cell, though it lies in the visible range.
            if (s.rowTops[std::size_t(row) + 1] > s.rowTops[std::size_t(row)])
                wanted.push_back({ si, row });
        }
    }
    // Cells that left go back to their pools before new ones are asked for,
    // except the one holding the focus: it stays (out of sight) until the
    // focus leaves it, so an input scrolled away or covered while it edits
    // keeps editing, and its picker stays.
    auto* focused = dynamic_cast<View*>(Responder::currentFirstResponder());
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (!std::binary_search(wanted.begin(), wanted.end(), it->first)
            && !(focused && focused->isDescendantOf(it->second.get()))) {
            // The delete button belongs to this row, so it goes when the row's cell goes.
            if (swiped_ && *swiped_ == it->first)
                hideDeleteButton();
            enqueue(it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    auto d = tableDelegate();
    for (const IndexPath& ip : wanted) {
        auto it = visible_.find(ip);
        if (it != visible_.end()) {
            configureCell(*it->second, ip);
            continue;
        }
        // A data source that returns null gets a plain empty cell, so the row still has a view and
        // the code below has something to configure.
        auto cell = ds->cellForRowAtIndexPath(*this, ip);
        if (!cell)
            cell = std::make_shared<TableViewCell>();
        configureCell(*cell, ip);
        // Goes in at the back, so a new cell cannot cover headers, the index column or the delete
        // button.
        insertSubview(cell, 0);
        visible_[ip] = cell;
        // Told once per cell brought in, not on every tile. The cell is already in visible_ and
        // has its frame, so the delegate can look it up from inside the call.
        if (d)
            d->willDisplayCell(*this, *cell, ip);
    }
    placeHeadersAndFooters(visible);
    if (tableHeader_) {
        Rect f = tableHeader_->frame();
        tableHeader_->setFrame({ 0, 0, bounds().width(), f.height() });
    }
    if (tableFooter_) {
        Rect f = tableFooter_->frame();
        // Without sections the footer follows the table header directly, which matches the content
        // height computed in rebuildLayout.
        double top = sections_.empty() ? headerTop_ : sections_.back().bottom();
        tableFooter_->setFrame({ 0, top, bounds().width(), f.height() });
    }
    if (indexView_) {
        // The bounds move with the scroll offset, so placing the column at the visible edge on
        // every tile makes it seem to stand still while the rows scroll.
        indexView_->setFrame({ visible.maxX() - kIndexWidth, visible.minY(), kIndexWidth, visible.height() });
        bringSubviewToFront(indexView_.get());
    }
}

namespace {

// The table's own header or footer, holding the section's title; views the
// delegate supplies are laid out by their owner and left alone.
class SectionTitleView : public View {
public:
    std::string className() const override { return "View"; }
};

} // namespace

std::shared_ptr<View> TableView::makeSectionView(int section, bool header)
{
    // Without a title the view is a bare background. With one, the label must be the first
    // subview, because placeHeadersAndFooters lays out whatever it finds there.
    auto ds = dataSource();
    auto title = ds
        ? (header ? ds->titleForHeaderInSection(*this, section) : ds->titleForFooterInSection(*this, section))
        : std::nullopt;
    auto v = std::make_shared<SectionTitleView>();
    bool grouped = style_ == TableViewStyle::Grouped;
    v->setBackgroundColor(grouped ? Color::clear() : Color::rgb(247, 247, 247));
    if (title) {
        auto l = Label::create();
        l->setText(*title);
        l->setFont(grouped ? Font::systemFont(13) : Font::boldSystemFont(14));
        l->setTextColor(grouped ? Color::rgb(109, 109, 114) : Color::black());
        l->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        v->addSubview(l);
    }
    return v;
}

// Places the headers and footers that are on screen and takes the others off. It runs after the
// cells are in place, and those shown are brought to the front so that rows pass beneath them.
void TableView::placeHeadersAndFooters(const Rect& visible)
{
    auto d = tableDelegate();
    bool plain = style_ == TableViewStyle::Plain;
    double pinTop = visible.minY() + contentInset().top;
    for (int si = 0; si < numberOfSections(); ++si) {
        const Section& s = sections_[std::size_t(si)];
        for (bool header : { true, false }) {
            double h = header ? s.header : s.footer;
            auto& views = header ? headers_ : footers_;
            Rect r = header ? rectForHeaderInSection(si) : rectForFooterInSection(si);
            // For a header of 22 in a section that starts at 100 and whose rows end at 400: with
            // pinTop 50 it stays at 100, with 250 it is pinned at 250, and with 390 it stops at
            // 378, pushed up by the end of its section.
            if (header && plain) {
                // A plain header stays at the top while its section scrolls under it.
                double y = std::max(r.y(), std::min(pinTop, s.rowTops.back() - h));
                r.origin.y = y;
            }
            bool onScreen = h > 0 && r.maxY() > visible.minY() && r.minY() < visible.maxY();
            auto it = views.find(si);
            if (!onScreen) {
                // Off screen the view leaves the table but stays in the map, so it comes back
                // without asking the delegate again. headerViewForSection tells the two states
                // apart by the superview.
                if (it != views.end())
                    it->second->removeFromSuperview();
                continue;
            }
            if (it == views.end()) {
                // Reached when rebuildLayout stored no view, for example because the delegate or a
                // fixed height already settled the height.
                std::shared_ptr<View> v = d
                    ? (header ? d->viewForHeaderInSection(*this, si) : d->viewForFooterInSection(*this, si))
                    : nullptr;
                it = views.emplace(si, v ? v : makeSectionView(si, header)).first;
            }
            View& v = *it->second;
            Rect f = r;
            if (dynamic_cast<SectionTitleView*>(&v) && !v.subviews().empty()) {
                auto& title = v.subviews().front();
                // A plain title fills the height of its header. A grouped one is 20 high and ends
                // 6 above the bottom: in a height of 38 it runs from 12 to 32.
                title->setFrame(plain ? Rect { 15, 0, f.width() - 30, h } : Rect { 15, h - 26, f.width() - 30, 20 });
            }
            v.setFrame(f);
            if (v.superview() != this)
                addSubview(it->second);
            else
                bringSubviewToFront(&v);
        }
    }
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // A reload also tiles, so nothing is left to do in this pass.
    if (needsReload_) {
        reloadData();
        return;
    }
    // Only the width has changed here, so the stored height is used and the rows are not laid out
    // again.
    if (std::fabs(contentSize().width - bounds().width()) > 0.01)
        setContentSize({ bounds().width(), contentHeight_ });
    tile();
    // After tile, because settling estimated heights can move the row, and a new table width moves
    // its right edge.
    if (swiped_ && deleteButton_) {
        Rect r = rectForRowAtIndexPath(*swiped_);
        deleteButton_->setFrame({ r.maxX() - kDeleteButtonWidth, r.y(), kDeleteButtonWidth, r.height() });
        bringSubviewToFront(deleteButton_.get());
    }
}

Size TableView::sizeThatFits(Size size) const
{
    // Answers with the full content height whatever height is offered. The value dates from the
    // last layout, so a reload still pending is not counted.
    return { size.width > 0 ? size.width : bounds().width(), contentHeight_ };
}

std::string TableView::debugState() const
{
    std::string s = ScrollView::debugState();
    if (selected_)
        s += " selected=" + std::to_string(selected_->section) + "." + std::to_string(selected_->row);
    return s;
}

void TableView::setRowHeight(double h)
{
    // The fallback for rows to which the delegate gives no height, measured or estimated.
    rowHeight_ = h;
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double h)
{
    // A negative value hands the choice back to the delegate's view or the title; zero hides the
    // headers unless the delegate gives a height.
    headerHeight_ = h;
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double h)
{
    footerHeight_ = h;
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    // No reload is needed: tiling configures the cells again and that applies the style.
    separatorStyle_ = style;
    setNeedsLayout();
}

void TableView::setSeparatorColor(const Color& color)
{
    separatorColor_ = color;
    setNeedsLayout();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    if (tableHeader_)
        tableHeader_->removeFromSuperview();
    tableHeader_ = std::move(view);
    if (tableHeader_)
        addSubview(tableHeader_);
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (tableFooter_)
        tableFooter_->removeFromSuperview();
    tableFooter_ = std::move(view);
    if (tableFooter_)
        addSubview(tableFooter_);
    needsReload_ = true;
    setNeedsLayout();
}

std::shared_ptr<View> TableView::headerViewForSection(int section) const
{
    auto it = headers_.find(section);
    // A header that has scrolled off is still in the map but has no superview, and it is reported
    // as null.
    return it == headers_.end() || !it->second->superview() ? nullptr : it->second;
}

// --- Scrolling and selection

void TableView::scrollToRowAtIndexPath(IndexPath ip, TableViewScrollPosition position, bool animated)
{
    // A pending reload comes first, otherwise the path would be looked up in an outdated layout.
    if (needsReload_)
        reloadData();
    if (estimatesRowHeights_ && ip.section >= 0 && ip.section < numberOfSections() && ip.row >= 0
        && ip.row < numberOfRowsInSection(ip.section)) {
        // A screen of rows either side is measured first, so the row lands where asked.
        const Section& s = sections_[std::size_t(ip.section)];
        double reach = bounds().height();
        int from = ip.row;
        int to = ip.row + 1;
        // Walks outwards until a screen's height lies between the row and the end of the range.
        // With a height of 480 and rows of 44 that is 11 rows on either side, since 11 * 44 = 484.
        while (from > 0 && s.rowTops[std::size_t(ip.row)] - s.rowTops[std::size_t(from)] < reach)
            --from;
        while (to < s.rows() && s.rowTops[std::size_t(to)] - s.rowTops[std::size_t(ip.row) + 1] < reach)
            ++to;
        measureRows(ip.section, from, to);
    }
    Rect r = rectForRowAtIndexPath(ip);
    // A path outside the table yields an empty rectangle at 0 and ends here, which also keeps the
    // lookup in sections_ below within range.
    if (r.isEmpty() && r.y() == 0)
        return;
    double visibleHeight = bounds().height() - contentInset().top - contentInset().bottom;
    // Rows scrolled to the top stay clear of their pinned header.
    double pinned = style_ == TableViewStyle::Plain ? sections_[std::size_t(ip.section)].header : 0;
    Point o = contentOffset();
    switch (position) {
    case TableViewScrollPosition::Top:
        // With the row at 440, a header of 22 and a top inset of 64 the offset is 354, so the row
        // shows at 86, just below the inset and the pinned header.
        o.y = r.y() - pinned - contentInset().top;
        break;
    case TableViewScrollPosition::Middle:
        // With a height of 480 and a top inset of 64, 416 are free. A row centred on 462 gives an
        // offset of 190 and shows its middle at 272, halfway down the free area.
        o.y = r.midY() - visibleHeight / 2 - contentInset().top;
        break;
    case TableViewScrollPosition::Bottom:
        o.y = r.maxY() - visibleHeight - contentInset().top;
        break;
    case TableViewScrollPosition::None:
        scrollRectToVisible(r, animated);
        layoutIfNeeded();
        return;
    }
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // Rows near either end cannot reach the place asked for; the offset stops at the edge of the
    // content.
    o.y = std::clamp(o.y, lo.y, hi.y);
    setContentOffset(o, animated);
    layoutIfNeeded();
}

void TableView::selectRowAtIndexPath(std::optional<IndexPath> ip, bool animated, TableViewScrollPosition position)
{
    // One row is selected at a time, so the former one is cleared first. The delegate is not told
    // here; selectFromTouch makes those calls. A row without a cell is just remembered in
    // selected_, and configureCell marks its cell when it appears.
    if (selected_ && (!ip || *selected_ != *ip)) {
        if (auto cell = cellForRowAtIndexPath(*selected_))
            cell->setSelected(false, animated);
    }
    selected_ = ip;
    if (!ip)
        return;
    if (auto cell = cellForRowAtIndexPath(*ip))
        cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(*ip, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath ip, bool animated)
{
    if (auto cell = cellForRowAtIndexPath(ip))
        cell->setSelected(false, animated);
    if (selected_ && *selected_ == ip)
        selected_.reset();
}

void TableView::selectFromTouch(IndexPath ip)
{
    // The delegate may drop the last reference to the table during these calls, so this holds it
    // until the method returns.
    auto keep = sharedFromThis();
    auto d = tableDelegate();
    // The delegate may refuse with an empty answer or name another row, and from here on that row
    // is the one used.
    std::optional<IndexPath> target = d ? d->willSelectRowAtIndexPath(*this, ip) : ip;
    if (!target)
        return;
    if (selected_ && *selected_ != *target) {
        // Copied, because deselectRowAtIndexPath clears selected_ and the delegate still needs the
        // path afterwards.
        IndexPath old = *selected_;
        deselectRowAtIndexPath(old, false);
        if (d)
            d->didDeselectRowAtIndexPath(*this, old);
    }
    selectRowAtIndexPath(target, false, TableViewScrollPosition::None);
    // Comes last, with selected_ already set, so a delegate that deselects the row from inside
    // this call finds it selected. Tapping the selected row again gets here too, without a
    // deselect call.
    if (d)
        d->didSelectRowAtIndexPath(*this, *target);
}

void TableView::touchesBegan(const TouchList& touches, const Event&)
{
    touchSwallowed_ = false;
    pressed_.reset();
    if (swiped_) {
        // A touch anywhere else first puts the delete button away.
        hideDeleteButton();
        // Marks the whole touch as used up, so lifting the finger does not select the row beneath
        // it.
        touchSwallowed_ = true;
        return;
    }
    if (!allowsSelection_ || editing_ || touches.empty())
        return;
    auto ip = indexPathForRowAtPoint(touches.front()->locationIn(this));
    if (!ip)
        return;
    auto d = tableDelegate();
    // Refusing the highlight also rules out selection, because touchesEnded acts only on a pressed
    // row.
    if (d && !d->shouldHighlightRowAtIndexPath(*this, *ip))
        return;
    pressed_ = ip;
    if (auto cell = cellForRowAtIndexPath(*ip))
        cell->setHighlighted(true);
}

// Moving does not drop the press; touchesEnded compares the row under the finger with the pressed
// one.
void TableView::touchesMoved(const TouchList&, const Event&)
{
}

void TableView::touchesEnded(const TouchList& touches, const Event&)
{
    if (!pressed_ || touchSwallowed_)
        return;
    IndexPath ip = *pressed_;
    // The press is over before the delegate hears of a selection, and the highlight goes even if
    // the finger is lifted over another row.
    pressed_.reset();
    if (auto cell = cellForRowAtIndexPath(ip))
        cell->setHighlighted(false);
    auto now = indexPathForRowAtPoint(touches.front()->locationIn(this));
    if (now && *now == ip)
        selectFromTouch(ip);
}

void TableView::touchesCancelled(const TouchList&, const Event&)
{
    if (pressed_) {
        if (auto cell = cellForRowAtIndexPath(*pressed_))
            cell->setHighlighted(false);
    }
    pressed_.reset();
}

void TableView::jumpToIndexTitle(int index)
{
    auto ds = dataSource();
    if (!ds || index < 0 || index >= int(indexTitles_.size()))
        return;
    // The data source maps titles to sections, so there may be fewer titles than sections.
    int section = ds->sectionForSectionIndexTitle(*this, indexTitles_[std::size_t(index)], index);
    if (section < 0 || section >= numberOfSections())
        return;
    Rect r = rectForSection(section);
    // A section near the end may be too short to reach the top, so the jump stops at the last
    // offset there is.
    Point o { contentOffset().x, std::clamp(r.y(), minimumContentOffset().y, maximumContentOffset().y) };
    setContentOffset(o);
    layoutIfNeeded();
}

// --- Editing

void TableView::setEditing(bool editing, bool animated)
{
    // Cells brought in later take this value in configureCell; the loop below covers those already
    // here.
    editing_ = editing;
    hideDeleteButton();
    for (auto& [ip, cell] : visible_)
        cell->setEditing(editing, animated);
}

void TableView::onSwipe(Point location)
{
    auto ds = dataSource();
    auto ip = indexPathForRowAtPoint(location);
    // The path is checked before it is dereferenced. While editing_ is set no button appears, and
    // setEditing removes one that is showing.
    if (!ds || !ip || editing_ || !ds->canEditRowAtIndexPath(*this, *ip))
        return;
    showDeleteButton(*ip);
}

void TableView::showDeleteButton(IndexPath ip)
{
    // At most one row shows a button. This also clears swiped_, so swiped_ is set further down.
    hideDeleteButton();
    auto d = tableDelegate();
    std::string title
        = (d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, ip) : std::nullopt).value_or("Delete");
    deleteButton_ = Button::create(ButtonType::Custom);
    deleteButton_->setTitle(title);
    deleteButton_->setTitleColor(Color::white());
    deleteButton_->setBackgroundColor(Color::rgb(255, 59, 48));
    deleteButton_->titleLabel().setFont(Font::systemFont(15));
    // Bound weakly, since the table owns the button and a strong reference would close a cycle.
    // The path is captured by value because hideDeleteButton clears swiped_. The table does not
    // remove the row itself; the data source changes its data and then has to ask for the
    // deletion.
    deleteButton_->addTarget(ControlEvent::TouchUpInside, os::bindWeak(this, [ip](TableView& self) {
        self.hideDeleteButton();
        if (auto ds = self.dataSource())
            ds->commitEditingStyle(self, TableViewCellEditingStyle::Delete, ip);
    }));
    swiped_ = ip;
    Rect r = rectForRowAtIndexPath(ip);
    deleteButton_->setFrame({ r.maxX() - kDeleteButtonWidth, r.y(), kDeleteButtonWidth, r.height() });
    addSubview(deleteButton_);
}

// The button and swiped_ are cleared together, as touchesBegan takes swiped_ as the sign that a
// button is showing.
void TableView::hideDeleteButton()
{
    if (deleteButton_)
        deleteButton_->removeFromSuperview();
    deleteButton_.reset();
    swiped_.reset();
}

// --- Row updates

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& ips, TableViewRowAnimation)
{
    // Rows are numbered as they stand after the whole update, deletes included. Outside
    // beginUpdates the change applies at once.
    pendingInserts_.insert(pendingInserts_.end(), ips.begin(), ips.end());
    if (updateDepth_ == 0)
        endUpdates();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& ips, TableViewRowAnimation)
{
    // Rows are numbered as they stood before the update, whatever is inserted in the same batch.
    pendingDeletes_.insert(pendingDeletes_.end(), ips.begin(), ips.end());
    if (updateDepth_ == 0)
        endUpdates();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& ips, TableViewRowAnimation)
{
    // Taking the cells out of visible_ makes tile ask the data source for them anew. This happens
    // at once, even between beginUpdates and endUpdates.
    for (const IndexPath& ip : ips) {
        auto it = visible_.find(ip);
        if (it == visible_.end())
            continue;
        enqueue(it->second);
        visible_.erase(it);
    }
    if (!estimatesRowHeights_) {
        rebuildLayout();
    } else {
        // Only the reloaded rows are estimated again.
        for (const IndexPath& ip : ips) {
            if (ip.section >= 0 && ip.section < numberOfSections() && ip.row >= 0
                && ip.row < numberOfRowsInSection(ip.section))
                sections_[std::size_t(ip.section)].heights[std::size_t(ip.row)] = std::nan("");
        }
        rebuildLayout(true);
    }
    tile();
}

void TableView::beginUpdates()
{
    ++updateDepth_;
}

void TableView::endUpdates()
{
    // In nested updates the depth goes from 2 to 1 and returns, then from 1 to 0 and applies. A
    // single insert or delete calls this with depth 0 and falls straight through.
    if (updateDepth_ > 0 && --updateDepth_ > 0)
        return;
    // Both lists are emptied before they are applied, so a call coming back from the data source
    // starts a new batch.
    auto deletes = std::move(pendingDeletes_);
    auto inserts = std::move(pendingInserts_);
    pendingDeletes_.clear();
    pendingInserts_.clear();
    applyUpdates(std::move(deletes), std::move(inserts));
}

void TableView::applyUpdates(std::vector<IndexPath> deletes, std::vector<IndexPath> inserts)
{
    // Rows come mostly in order already: those are not sorted again.
    if (!std::is_sorted(deletes.begin(), deletes.end()))
        std::sort(deletes.begin(), deletes.end());
    // A path given twice counts once; otherwise the comparison of row counts below would fail.
    deletes.erase(std::unique(deletes.begin(), deletes.end()), deletes.end());
    if (!std::is_sorted(inserts.begin(), inserts.end()))
        std::sort(inserts.begin(), inserts.end());
    inserts.erase(std::unique(inserts.begin(), inserts.end()), inserts.end());
    // The row under the button may be moved or deleted, and swiped_ would then name the wrong one.
    hideDeleteButton();

    // The data source must agree with the change; otherwise everything reloads.
    auto ds = dataSource();
    bool consistent = ds && ds->numberOfSectionsInTableView(*this) == numberOfSections();
    // A section of 10 rows with 2 deleted and 1 inserted must now report 9. Deletes outside the
    // old layout are not counted.
    for (int s = 0; consistent && s < numberOfSections(); ++s) {
        int removed = int(std::count_if(deletes.begin(), deletes.end(),
            [&](auto& ip) { return ip.section == s && ip.row >= 0 && ip.row < numberOfRowsInSection(s); }));
        int added = int(std::count_if(inserts.begin(), inserts.end(), [&](auto& ip) { return ip.section == s; }));
        consistent = ds->numberOfRowsInSection(*this, s) == numberOfRowsInSection(s) - removed + added;
    }
    if (!consistent) {
        reloadData();
        return;
    }
    // Translates a path from before the update to its place after it, or to nothing if the row was
    // deleted. With rows 1 and 3 deleted and one inserted at 0, old row 4 first drops to 2 and
    // then rises to 3. The inserts must be in ascending order, because each one that counts
    // changes the row the next is compared with.
    auto moved = [&](IndexPath ip) -> std::optional<IndexPath> {
        auto after = std::lower_bound(deletes.begin(), deletes.end(), ip);
        if (after != deletes.end() && *after == ip)
            return std::nullopt;
        // The deleted rows of its section above it, counted in the sorted list.
        auto first = std::lower_bound(deletes.begin(), after, IndexPath { ip.section, INT_MIN });
        int row = ip.row - int(after - first);
        for (auto& in : inserts) {
            if (in.section == ip.section && in.row <= row)
                ++row;
        }
        return IndexPath { ip.section, row };
    };
    std::map<IndexPath, std::shared_ptr<TableViewCell>> next;
    // Built as a new map, because renaming keys in place could overwrite a neighbour not yet
    // moved. Inserted rows have no entry, so tile asks for their cells.
    for (auto& [ip, cell] : visible_) {
        if (auto to = moved(ip))
            next[*to] = cell;
        else
            enqueue(cell);
    }
    visible_ = std::move(next);
    // A row that stays may now stand first or last among its neighbours.
    for (auto& [ip, cell] : visible_)
        cell->setNeedsLayout();
    // The selection follows its row, and it is cleared without a call to the delegate if that row
    // was deleted.
    if (selected_)
        selected_ = moved(*selected_);
    if (!estimatesRowHeights_) {
        rebuildLayout();
    } else {
        // Rows that stay keep their heights; inserted rows are estimated.
        for (std::size_t si = 0; si < sections_.size(); ++si) {
            Section& s = sections_[si];
            // The deleted rows go in one pass, however many there are.
            std::vector<bool> gone;
            for (const auto& d : deletes) {
                if (d.section != int(si) || d.row < 0 || d.row >= s.rows())
                    continue;
                if (gone.empty())
                    gone.assign(std::size_t(s.rows()), false);
                gone[std::size_t(d.row)] = true;
            }
            if (!gone.empty()) {
                std::size_t kept = 0;
                // Moves the kept rows forward over the gaps: heights 44, 60, 50 with row 1 gone
                // become 44, 50. Flags move along, so each height stays with its own flag.
                for (std::size_t row = 0; row < gone.size(); ++row) {
                    if (gone[row])
                        continue;
                    s.heights[kept] = s.heights[row];
                    s.measured[kept] = s.measured[row];
                    ++kept;
                }
                s.heights.resize(kept);
                s.measured.resize(kept);
            }
            for (auto& ip : inserts) {
                if (ip.section != int(si))
                    continue;
                // The inserts are sorted, so by the time one is placed those above it are in and
                // its row number fits. A row beyond the end is appended.
                auto at = std::size_t(std::clamp(ip.row, 0, int(s.heights.size())));
                s.heights.insert(s.heights.begin() + std::ptrdiff_t(at), std::nan(""));
                s.measured.insert(s.measured.begin() + std::ptrdiff_t(at), 0);
            }
        }
        // The lists now have the row counts the data source reported, so rebuildLayout keeps them
        // and estimates the rows marked NaN.
        rebuildLayout(true);
    }
    Point hi = maximumContentOffset();
    // Fewer rows may leave the offset beyond the new end; it is pulled back before tile decides
    // which rows show.
    if (contentOffset().y > hi.y)
        setContentOffset({ contentOffset().x, hi.y });
    tile();
}

} // namespace ui
