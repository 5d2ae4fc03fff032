#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionView.h"

#include <functional>
#include <memory>

// The photo editor's strip: every photo of the list, a tap picks the one to edit.
class NewCropGridView : public ui::CollectionView,
                        public ui::CollectionViewDataSource,
                        public ui::CollectionViewDelegate {
public:
    explicit NewCropGridView(const ui::Rect& frame);
    static std::shared_ptr<NewCropGridView> create(const ui::Rect& frame);
    std::string className() const override { return "NewCropGridView"; }

    void setupWithItems(const DataResultPtr& items);
    const DataResultPtr& mediaItems() const { return mediaItems_; }
    bool hasWebImage() const { return hasWebImage_; }
    void setHasWebImage(bool on) { hasWebImage_ = on; }
    // The editor's tap callback with the tile's index.
    void setOnTap(std::function<void(long index)> onTap) { onTap_ = std::move(onTap); }

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath indexPath) override;

private:
    DataResultPtr mediaItems_;
    bool hasWebImage_ = false;
    std::function<void(long index)> onTap_;
};
