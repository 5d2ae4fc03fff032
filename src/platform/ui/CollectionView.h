/*
 * Declares a scrolling grid and the two interfaces it talks to: a data source that supplies counts
 * and cells, and a delegate that sizes items and hears about taps. The grid holds both weakly, so
 * somebody else must keep them alive. Counts and frames are cached, so after a change in the data
 * the caller has to run reloadData. Factories are registered per identifier before the data source
 * dequeues cells with it, or it gets plain cells.
 */
#pragma once

#include "CollectionViewCell.h"
#include "CollectionViewFlowLayout.h"
#include "IndexPath.h"
#include "ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace ui {

class CollectionView;

// Asked for counts on a reload or a size change, and for a cell when an item comes into view.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
    // A null return is replaced by a plain cell.
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, IndexPath indexPath) = 0;
};

// Optional hooks of a grid's delegate (also its scroll delegate).
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    // With nullopt the item takes the layout's itemSize.
    virtual std::optional<Size> sizeForItemAtIndexPath(CollectionView&, IndexPath) { return std::nullopt; }
    // This and the two hooks after it are called for taps, not when code calls
    // selectItemAtIndexPath or deselectItemAtIndexPath.
    virtual bool shouldSelectItemAtIndexPath(CollectionView&, IndexPath) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView&, IndexPath) { }
    virtual void didDeselectItemAtIndexPath(CollectionView&, IndexPath) { }
    // A tap that hit no item (`point` in content coordinates).
    virtual void didTapEmptySpace(CollectionView&, Point) { }
};

// Each value but None sets the offset on one axis and starts from the current offset on the other;
// None leaves the move to scrollRectToVisible.
enum class CollectionViewScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };

// A grid or strip of items in a flow layout, tiled like a table: only visible
// items have cells, and cells wait for reuse in pools per identifier.
class CollectionView : public ScrollView {
public:
    explicit CollectionView(const Rect& frame = {}, CollectionViewFlowLayout layout = {});
    static std::shared_ptr<CollectionView> create(const Rect& frame = {}, CollectionViewFlowLayout layout = {});
    std::string className() const override { return "CollectionView"; }
    std::string debugState() const override;

    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    void setCollectionDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return delegate_.lock(); }
    const CollectionViewFlowLayout& flowLayout() const { return layout_; }
    void setFlowLayout(CollectionViewFlowLayout layout);

    // Cells of `identifier` are made by `factory` when the pool is empty.
    void registerCell(const std::string& identifier, std::function<std::shared_ptr<CollectionViewCell>()> factory);
    // A pooled or new cell; never nullptr.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath);

    void reloadData();
    // As of the last count, without asking the data source again.
    int numberOfSections() const { return int(counts_.size()); }
    int numberOfItemsInSection(int section) const;
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(IndexPath indexPath) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point point) const;
    Rect frameForItemAtIndexPath(IndexPath indexPath) const;
    void scrollToItemAtIndexPath(IndexPath indexPath, CollectionViewScrollPosition position, bool animated);
    void selectItemAtIndexPath(std::optional<IndexPath> indexPath, bool animated);
    void deselectItemAtIndexPath(IndexPath indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedItem() const { return selected_; }
    bool allowsSelection() const { return allowsSelection_; }
    // Governs taps only; selectItemAtIndexPath works either way.
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    // Cells made so far for `identifier`.
    int cellsMadeForIdentifier(const std::string& identifier) const;

    void layoutSubviews() override;
    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void touchesCancelled(const TouchList& touches, const Event& event) override;

private:
    void rebuild();
    void tile();

    CollectionViewFlowLayout layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::vector<int> counts_;
    // Tiling, hit testing and scrolling to an item all read these frames, so they must match
    // counts_.
    CollectionViewFlowLayout::Result frames_;
    // The bounds size frames_ was computed for; another size leads to a rebuild in the next
    // layout.
    Size laidOutFor_;
    // Starts true so that the first layout loads the data.
    bool needsReload_ = true;
    // Being ordered, it makes visibleCells and indexPathsForVisibleItems list items by index path.
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
    // Cells taken off the grid, by reuse identifier.
    std::unordered_map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> pools_;
    std::unordered_map<std::string, std::function<std::shared_ptr<CollectionViewCell>()>> factories_;
    std::unordered_map<std::string, int> made_;
    // The cells' own flags follow this one, since a selected item may have no cell.
    std::optional<IndexPath> selected_;
    // Set from touchesBegan until the touch ends or is cancelled.
    std::optional<IndexPath> pressed_;
    bool allowsSelection_ = true;
};

} // namespace ui
