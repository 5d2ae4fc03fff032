#pragma once

#include "ImageTakeGridCell.h"

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionView.h"

#include <memory>

// What the multi-shot camera hears from its strip: type 0 delete the record,
// type 1 view it.
class ImageMultiGridViewSelectDelegate {
public:
    virtual ~ImageMultiGridViewSelectDelegate() = default;
    virtual void selectItem(const DataItemPtr& item, int type) = 0;
};

// The multi-shot camera's strip: one tile per photo, left to right; the first
// carries the cover label unless the caller's list held uploaded pictures.
class ImageMultiGridView : public ui::CollectionView,
                           public ui::CollectionViewDataSource,
                           public ui::CollectionViewDelegate,
                           public ImageTakeGridCellDelegate {
public:
    explicit ImageMultiGridView(const ui::Rect& frame);
    static std::shared_ptr<ImageMultiGridView> create(const ui::Rect& frame);
    std::string className() const override { return "ImageMultiGridView"; }

    void setupWithItems(const DataResultPtr& items);
    const DataResultPtr& mediaItems() const { return mediaItems_; }
    bool hasWebImage() const { return hasWebImage_; }
    void setHasWebImage(bool on) { hasWebImage_ = on; }
    void setSelectDelegate(std::weak_ptr<ImageMultiGridViewSelectDelegate> delegate)
    {
        selectDelegate_ = std::move(delegate);
    }
    // Scrolls to the last tile when the tiles are wider than the strip.
    void scrollToEndIfNeeded();

    void selectItem(const DataItemPtr& item, int type) override;

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;

private:
    DataResultPtr mediaItems_;
    bool hasWebImage_ = false;
    std::weak_ptr<ImageMultiGridViewSelectDelegate> selectDelegate_;
};
