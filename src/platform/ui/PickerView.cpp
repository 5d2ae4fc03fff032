/*
 * Shows columns of rows around a fixed centre line and turns touches into selections. Row counts
 * are cached per column next to the selected index, so a change in the data source shows only
 * after a reload, while titles, widths and heights are asked of the delegate whenever they are
 * needed. A touch settles its column when it begins, notes whether it moved, and on ending becomes
 * a row passed to userSelected, the route that informs the delegate. Data source and delegate are
 * held weakly and looked up at each use, so either may disappear.
 */
#include "PickerView.h"

#include "Painter.h"
#include "TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kRowHeight = 32;

} // namespace

PickerView::PickerView()
    : PickerView(Rect { 0, 0, 320, 216 })
{
}

PickerView::PickerView(const Rect& frame)
    : View(frame)
{
    setBackgroundColor(Color::white());
    setClipsToBounds(true);
}

std::string PickerView::debugState() const
{
    std::string s = View::debugState();
    s += s.empty() ? "selected=" : " selected=";
    for (std::size_t i = 0; i < selected_.size(); ++i)
        s += (i ? "," : "") + std::to_string(selected_[i]);
    return s;
}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    reloadAllComponents();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate)
{
    delegate_ = std::move(delegate);
    setNeedsDisplay();
}

void PickerView::reloadAllComponents()
{
    auto ds = dataSource_.lock();
    int n = ds ? std::max(0, ds->numberOfComponentsInPickerView(*this)) : 0;
    // Row counts start again from 0, but resize keeps the selections of columns that remain;
    // reloadComponent then fits each to its new row count. Without a data source there are no
    // columns left.
    rows_.assign(std::size_t(n), 0);
    selected_.resize(std::size_t(n), 0);
    for (int c = 0; c < n; ++c)
        reloadComponent(c);
    setNeedsDisplay();
}

void PickerView::reloadComponent(int c)
{
    auto ds = dataSource_.lock();
    if (!ds || c < 0 || c >= numberOfComponents())
        return;
    int n = std::max(0, ds->numberOfRowsInComponent(*this, c));
    rows_[std::size_t(c)] = n;
    // A selection past the new end moves to the last row: row 9 of a column cut to 4 rows becomes
    // 3. An empty column stores 0, which selectedRowInComponent reports as -1.
    selected_[std::size_t(c)] = std::clamp(selected_[std::size_t(c)], 0, std::max(0, n - 1));
    setNeedsDisplay();
}

int PickerView::numberOfRowsInComponent(int c) const
{
    return c >= 0 && c < numberOfComponents() ? rows_[std::size_t(c)] : 0;
}

int PickerView::selectedRowInComponent(int c) const
{
    return c >= 0 && c < numberOfComponents() && rows_[std::size_t(c)] > 0 ? selected_[std::size_t(c)] : -1;
}

void PickerView::selectRow(int row, int c, bool)
{
    if (c < 0 || c >= numberOfComponents() || rows_[std::size_t(c)] == 0)
        return;
    selected_[std::size_t(c)] = std::clamp(row, 0, rows_[std::size_t(c)] - 1);
    setNeedsDisplay();
}

void PickerView::userSelected(int row, int c)
{
    int before = selectedRowInComponent(c);
    selectRow(row, c, true);
    // The row is compared after clamping, so pushing against the first or last row, or touching an
    // empty column, sends no callback.
    if (selectedRowInComponent(c) == before)
        return;
    // Keeps the view alive until the callback returns, even if the delegate drops the last other
    // reference to it.
    auto keep = sharedFromThis();
    if (auto d = delegate())
        d->didSelectRow(*this, selectedRowInComponent(c), c);
}

std::string PickerView::titleForRow(int row, int c)
{
    auto d = delegate();
    return (d ? d->titleForRow(*this, row, c) : std::nullopt).value_or("?");
}

double PickerView::rowHeight(int c)
{
    auto d = delegate();
    // touchesEnded and draw divide by this height, so a delegate must answer with more than 0.
    return (d ? d->rowHeightForComponent(*this, c) : std::nullopt).value_or(kRowHeight);
}

Rect PickerView::rectForComponent(int c) const
{
    Rect b = bounds();
    int n = std::max(1, numberOfComponents());
    auto d = delegate_.lock();
    std::vector<double> widths;
    double fixed = 0;
    int flexible = 0;
    for (int i = 0; i < n; ++i) {
        auto w = d ? d->widthForComponent(const_cast<PickerView&>(*this), i) : std::nullopt;
        // -1 marks a column without a width from the delegate; such columns share what the fixed
        // ones leave.
        widths.push_back(w.value_or(-1));
        if (w)
            fixed += *w;
        else
            ++flexible;
    }
    // 10 points stay free at each side. In a 320 point view with three columns, one fixed at 100,
    // the other two get (320 - 20 - 100) / 2 = 100 each.
    double share = flexible ? std::max(0.0, b.width() - 20 - fixed) / flexible : 0;
    double x = b.x() + 10;
    for (int i = 0; i < c; ++i)
        x += widths[std::size_t(i)] >= 0 ? widths[std::size_t(i)] : share;
    double w = widths[std::size_t(std::clamp(c, 0, n - 1))];
    return { x, b.y(), w >= 0 ? w : share, b.height() };
}

int PickerView::componentAt(Point p) const
{
    for (int c = 0; c < numberOfComponents(); ++c) {
        Rect r = rectForComponent(c);
        // The right edge belongs to the next column, so touching columns never both match; a point
        // in the side margins gives -1.
        if (p.x >= r.minX() && p.x < r.maxX())
            return c;
    }
    return -1;
}

void PickerView::setActiveComponent(int c)
{
    active_ = std::clamp(c, 0, std::max(0, numberOfComponents() - 1));
    marksActive_ = true;
    setNeedsDisplay();
}

void PickerView::turnComponent(int c, int rows)
{
    if (c < 0 || c >= numberOfComponents() || numberOfRowsInComponent(c) == 0)
        return;
    active_ = c;
    // Goes through userSelected, as touches do, so an override in a subclass sees both.
    userSelected(std::clamp(selectedRowInComponent(c) + rows, 0, numberOfRowsInComponent(c) - 1), c);
}

void PickerView::touchesBegan(const TouchList& touches, const Event&)
{
    dragStart_ = touches.front()->locationIn(this);
    dragComponent_ = componentAt(dragStart_);
    if (dragComponent_ >= 0)
        active_ = dragComponent_;
    dragged_ = false;
}

void PickerView::touchesMoved(const TouchList& touches, const Event&)
{
    // Up to 5 points of vertical movement still count as a tap. Once set, the flag stays for the
    // whole touch, so a finger that returns to its start selects nothing new.
    if (std::fabs(touches.front()->locationIn(this).y - dragStart_.y) > 5)
        dragged_ = true;
}

void PickerView::touchesEnded(const TouchList& touches, const Event&)
{
    int c = dragComponent_;
    // Cleared before anything else, so the touch is finished whichever way the method leaves.
    dragComponent_ = -1;
    if (c < 0)
        return;
    Point p = touches.front()->locationIn(this);
    double h = rowHeight(c);
    int row = selectedRowInComponent(c);
    // Content follows the finger, hence the minus: dragging up 70 points with 32 point rows gives
    // -2.19, rounded to -2, and the selection moves on by two.
    if (dragged_)
        row -= int(std::lround((p.y - dragStart_.y) / h));
    else if (std::fabs(p.y - bounds().midY()) > h / 2)
        row += int(std::lround((p.y - bounds().midY()) / h));
    userSelected(std::clamp(row, 0, std::max(0, numberOfRowsInComponent(c) - 1)), c);
}

void PickerView::touchesCancelled(const TouchList&, const Event&)
{
    // Without a column a later touchesEnded returns early, so the selection stays as it was.
    dragComponent_ = -1;
}

void PickerView::draw(Painter& painter, const Rect&)
{
    Rect b = bounds();
    Font font = Font::systemFont(21);
    // A reload can leave active_ beyond the last column, hence the range check.
    if (marksActive_ && active_ < numberOfComponents()) {
        Rect col = rectForComponent(active_);
        painter.fillRoundedRect({ col.x() + 2, b.midY() - kRowHeight / 2, col.width() - 4, kRowHeight }, 4,
            Color::rgb(0, 122, 255).withAlpha(0.12));
    }
    for (int c = 0; c < numberOfComponents(); ++c) {
        Rect col = rectForComponent(c);
        double h = rowHeight(c);
        int sel = selectedRowInComponent(c);
        // Rows needed on each side to fill the height: 216 / 32 / 2 = 3.375, rounded up to 4.
        // Partly visible rows at the edges are thus included.
        int around = int(std::ceil(b.height() / h / 2));
        for (int row = std::max(0, sel - around); row < std::min(numberOfRowsInComponent(c), sel + around + 1); ++row) {
            double y = b.midY() - h / 2 + (row - sel) * h;
            std::string title = TextMetrics::truncateTail(titleForRow(row, c), font, col.width());
            double w = TextMetrics::width(title, font);
            double lh = TextMetrics::lineHeight(font);
            // Rows fade with distance from the selected one: 0.75, then 0.5, then 0.3 for the
            // third and all further ones.
            double fade = 1.0 - std::min(0.7, std::fabs(double(row - sel)) * 0.25);
            painter.drawText(
                title, { col.midX() - w / 2, y + (h - lh) / 2, w + 1, lh }, font, Color::black().withAlpha(fade));
        }
    }
    painter.fillRect({ b.x(), b.midY() - kRowHeight / 2, b.width(), 0.5 }, Color::rgb(200, 199, 204));
    painter.fillRect({ b.x(), b.midY() + kRowHeight / 2, b.width(), 0.5 }, Color::rgb(200, 199, 204));
}

} // namespace ui
