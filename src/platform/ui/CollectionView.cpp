/*
 * Shows a scrolling grid by giving cells only to items whose frames meet the visible bounds.
 * Changing the data source, delegate or layout marks the data stale, and the next layout pass then
 * runs reloadData, which pools the cells, recounts the items, has the flow layout compute their
 * frames and tiles. Tiling sends cells that left the bounds back to their pools and asks the data
 * source for the missing ones, which it can take from dequeueReusableCell. Touches are matched
 * against the same frames and end in selection changes and delegate calls.
 */
#include "CollectionView.h"

#include <algorithm>

namespace ui {

CollectionView::CollectionView(const Rect& frame, CollectionViewFlowLayout layout)
    : ScrollView(frame)
    , layout_(std::move(layout))
{
    setBackgroundColor(Color::clear());
}

std::shared_ptr<CollectionView> CollectionView::create(const Rect& frame, CollectionViewFlowLayout layout)
{
    return std::make_shared<CollectionView>(frame, std::move(layout));
}

std::string CollectionView::debugState() const
{
    std::string s = ScrollView::debugState();
    if (selected_)
        s += " selected=" + std::to_string(selected_->section) + "." + std::to_string(selected_->row);
    return s;
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    needsReload_ = true;
    setNeedsLayout();
}

void CollectionView::setCollectionDelegate(std::weak_ptr<CollectionViewDelegate> delegate)
{
    delegate_ = delegate;
    setDelegate(delegate);
    // The delegate can supply item sizes, so the frames must be worked out again.
    needsReload_ = true;
    setNeedsLayout();
}

void CollectionView::setFlowLayout(CollectionViewFlowLayout layout)
{
    layout_ = std::move(layout);
    needsReload_ = true;
    setNeedsLayout();
}

void CollectionView::registerCell(const std::string& id, std::function<std::shared_ptr<CollectionViewCell>()> factory)
{
    factories_[id] = std::move(factory);
}

// Takes the cell pooled last, or makes one with the registered factory. Without a factory, or when
// it returns null, a plain cell is made.
std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& id, IndexPath)
{
    auto& pool = pools_[id];
    if (!pool.empty()) {
        auto cell = std::move(pool.back());
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto it = factories_.find(id);
    std::shared_ptr<CollectionViewCell> cell = it != factories_.end() && it->second ? it->second() : nullptr;
    if (!cell)
        cell = std::make_shared<CollectionViewCell>();
    // Cells are pooled under their own identifier, so a new one must carry the id it was asked for
    // or it would not be found again.
    cell->setReuseIdentifier(id);
    ++made_[id];
    return cell;
}

int CollectionView::cellsMadeForIdentifier(const std::string& id) const
{
    auto it = made_.find(id);
    return it == made_.end() ? 0 : it->second;
}

int CollectionView::numberOfItemsInSection(int section) const
{
    return section >= 0 && section < numberOfSections() ? counts_[std::size_t(section)] : 0;
}

// Caches the counts and frames. Without a data source there are no sections, and negative counts
// are taken as zero. Cells are left alone, so callers tile afterwards.
void CollectionView::rebuild()
{
    auto ds = dataSource_.lock();
    auto d = collectionDelegate();
    int sections = ds ? std::max(0, ds->numberOfSectionsInCollectionView(*this)) : 0;
    counts_.assign(std::size_t(sections), 0);
    for (int s = 0; s < sections; ++s)
        counts_[std::size_t(s)] = std::max(0, ds->numberOfItemsInSection(*this, s));
    // Kept so that layoutSubviews can tell when a resize has made the frames stale.
    laidOutFor_ = bounds().size;
    frames_ = layout_.layout(laidOutFor_, counts_, [&](IndexPath ip) {
        auto size = d ? d->sizeForItemAtIndexPath(*this, ip) : std::nullopt;
        return size.value_or(layout_.itemSize);
    });
    setContentSize(frames_.contentSize);
}

void CollectionView::reloadData()
{
    // Every visible cell goes back to its pool first, so tile asks the data source afresh for each
    // item.
    for (auto& [ip, cell] : visible_) {
        cell->removeFromSuperview();
        pools_[cell->reuseIdentifier()].push_back(cell);
    }
    visible_.clear();
    rebuild();
    needsReload_ = false;
    // The selection is kept by position only: with three items left in its section, row 2 stays
    // selected and row 3 is dropped.
    if (selected_
        && (selected_->section >= numberOfSections() || selected_->row >= numberOfItemsInSection(selected_->section)))
        selected_.reset();
    tile();
}

Rect CollectionView::frameForItemAtIndexPath(IndexPath ip) const
{
    if (ip.section < 0 || ip.section >= int(frames_.items.size()))
        return {};
    const auto& items = frames_.items[std::size_t(ip.section)];
    return ip.row >= 0 && ip.row < int(items.size()) ? items[std::size_t(ip.row)] : Rect {};
}

// Searches item by item in section and row order; where frames overlap, the earlier item wins.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point p) const
{
    for (std::size_t s = 0; s < frames_.items.size(); ++s) {
        const auto& items = frames_.items[s];
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].contains(p))
                return IndexPath { int(s), int(i) };
        }
    }
    return std::nullopt;
}

// Null for an item without a cell, such as one scrolled out of view.
std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(IndexPath ip) const
{
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const
{
    std::vector<std::shared_ptr<CollectionViewCell>> out;
    for (auto& [ip, cell] : visible_)
        out.push_back(cell);
    return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    std::vector<IndexPath> out;
    for (auto& [ip, cell] : visible_)
        out.push_back(ip);
    return out;
}

void CollectionView::tile()
{
    auto ds = dataSource_.lock();
    if (!ds)
        return;
    // The bounds are in the same coordinates as the item frames, so intersecting the two picks the
    // items on screen.
    Rect visible = bounds();
    std::vector<IndexPath> wanted;
    for (std::size_t s = 0; s < frames_.items.size(); ++s) {
        const auto& items = frames_.items[s];
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].intersects(visible))
                wanted.push_back({ int(s), int(i) });
        }
    }
    // Cells that left are pooled before new ones are asked for, so one scroll step can reuse them
    // at once. The binary search needs a sorted list, which holds because the loop above went by
    // section and then row, the order IndexPath must compare in.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (!std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            it->second->removeFromSuperview();
            pools_[it->second->reuseIdentifier()].push_back(it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    for (const IndexPath& ip : wanted) {
        auto it = visible_.find(ip);
        std::shared_ptr<CollectionViewCell> cell;
        if (it != visible_.end()) {
            cell = it->second;
        } else {
            cell = ds->cellForItemAtIndexPath(*this, ip);
            if (!cell)
                cell = std::make_shared<CollectionViewCell>();
            // Index 0 puts the cell behind the subviews already there.
            insertSubview(cell, 0);
            visible_[ip] = cell;
        }
        // Kept cells get their frame again too, since a rebuild may have moved it.
        cell->setFrame(frameForItemAtIndexPath(ip));
        // The view owns the selection, so a cell that comes into view learns of it here.
        cell->setSelected(selected_ && *selected_ == ip);
    }
}

// A pending reload wins. Otherwise a changed size recomputes the frames and keeps the cells, and
// an unchanged one only tiles.
void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (needsReload_) {
        reloadData();
        return;
    }
    if (!(laidOutFor_ == bounds().size))
        rebuild();
    tile();
}

void CollectionView::scrollToItemAtIndexPath(IndexPath ip, CollectionViewScrollPosition position, bool animated)
{
    // Reload first, or the offset would come from outdated frames.
    if (needsReload_)
        reloadData();
    Rect r = frameForItemAtIndexPath(ip);
    Size b = bounds().size;
    Point o = contentOffset();
    // With bounds 400 high and an item at y 500 that is 100 high, Top gives 500,
    // CenteredVertically 550 - 200 = 350 and Bottom 600 - 400 = 200.
    switch (position) {
    case CollectionViewScrollPosition::Top:
        o.y = r.y();
        break;
    case CollectionViewScrollPosition::CenteredVertically:
        o.y = r.midY() - b.height / 2;
        break;
    case CollectionViewScrollPosition::Bottom:
        o.y = r.maxY() - b.height;
        break;
    case CollectionViewScrollPosition::Left:
        o.x = r.x();
        break;
    case CollectionViewScrollPosition::CenteredHorizontally:
        o.x = r.midX() - b.width / 2;
        break;
    case CollectionViewScrollPosition::Right:
        o.x = r.maxX() - b.width;
        break;
    case CollectionViewScrollPosition::None:
        scrollRectToVisible(r, animated);
        layoutIfNeeded();
        return;
    }
    // Items near an end cannot always reach the wanted position: with a maximum of 300, an offset
    // of 350 becomes 300.
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    setContentOffset({ std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y) }, animated);
    layoutIfNeeded();
}

// Moves the selection without telling the delegate; nullopt clears it. An item without a cell is
// marked by tile once it gets one.
void CollectionView::selectItemAtIndexPath(std::optional<IndexPath> ip, bool)
{
    if (selected_) {
        if (auto cell = cellForItemAtIndexPath(*selected_))
            cell->setSelected(false);
    }
    selected_ = ip;
    if (ip) {
        if (auto cell = cellForItemAtIndexPath(*ip))
            cell->setSelected(true);
    }
}

void CollectionView::deselectItemAtIndexPath(IndexPath ip, bool)
{
    if (auto cell = cellForItemAtIndexPath(ip))
        cell->setSelected(false);
    if (selected_ && *selected_ == ip)
        selected_.reset();
}

// Remembers the item under the finger, so that touchesEnded can check that the lift is on the same
// one.
void CollectionView::touchesBegan(const TouchList& touches, const Event&)
{
    pressed_ = indexPathForItemAtPoint(touches.front()->locationIn(this));
    if (pressed_) {
        if (auto cell = cellForItemAtIndexPath(*pressed_))
            cell->setHighlighted(true);
    }
}

// Does nothing, so the pressed item stays highlighted until the touch ends or is cancelled.
void CollectionView::touchesMoved(const TouchList&, const Event&)
{
}

void CollectionView::touchesEnded(const TouchList& touches, const Event&)
{
    // The delegate may drop the last other owner of the view; this reference holds it until the
    // method returns.
    auto keep = sharedFromThis();
    Point p = touches.front()->locationIn(this);
    auto now = indexPathForItemAtPoint(p);
    // Taken out first, so that no early return below leaves a press or a highlight behind.
    auto pressed = pressed_;
    pressed_.reset();
    if (pressed) {
        if (auto cell = cellForItemAtIndexPath(*pressed))
            cell->setHighlighted(false);
    }
    auto d = collectionDelegate();
    if (!now) {
        if (d)
            d->didTapEmptySpace(*this, p);
        return;
    }
    // A tap counts when press and lift hit the same item; a drag to another one selects nothing.
    if (!pressed || *pressed != *now || !allowsSelection_)
        return;
    if (d && !d->shouldSelectItemAtIndexPath(*this, *now))
        return;
    // The old item is deselected and reported before the new one is selected. A tap on the item
    // already selected skips this step and still reports didSelect.
    if (selected_ && *selected_ != *now) {
        IndexPath old = *selected_;
        deselectItemAtIndexPath(old, false);
        if (d)
            d->didDeselectItemAtIndexPath(*this, old);
    }
    selectItemAtIndexPath(now, false);
    if (d)
        d->didSelectItemAtIndexPath(*this, *now);
}

void CollectionView::touchesCancelled(const TouchList&, const Event&)
{
    if (pressed_) {
        if (auto cell = cellForItemAtIndexPath(*pressed_))
            cell->setHighlighted(false);
    }
    pressed_.reset();
}

} // namespace ui
