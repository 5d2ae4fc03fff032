#pragma once

#include "ImageGridCell.h"

#include "platform/ui/CollectionView.h"

#include <functional>
#include <memory>
#include <vector>

// The album multi-picker's grid: four photos a row and, unless photos may
// not be taken, a camera tile after the last one. Ticks are kept in the order
// they were made, up to `max`.
class ImageGridView : public ui::CollectionView,
                      public ui::CollectionViewDataSource,
                      public ui::CollectionViewDelegate {
public:
    static std::shared_ptr<ImageGridView> create(const ui::Rect& frame);
    explicit ImageGridView(const ui::Rect& frame);
    std::string className() const override { return "ImageGridView"; }
    // Told when a chosen file is not a picture.
    static constexpr const char* kNotAPicture = "所选文件不是图片，请重新选择";

    void setMax(long max) { max_ = max; }
    long max() const { return max_; }
    void setCannotTakePhotos(bool on) { cannotTakePhotos_ = on; }
    // The number of ticked photos, after every change.
    void setOnSelected(std::function<void(long)> handler) { onSelected_ = std::move(handler); }
    void setOnCamera(std::function<void()> handler) { onCamera_ = std::move(handler); }

    void setupData(const std::vector<services::PhotoAlbum::Asset>& assets);
    // A new photo at the end, ticked while there is room.
    void addPhoto(const services::PhotoAlbum::Asset& asset);
    // Toggles the tick of the photo at `index`.
    void onTouch(std::size_t index);
    void show();

    const std::vector<ImageItem>& allItems() const { return allItems_; }
    // Indexes into allItems, in ticking order.
    const std::vector<std::size_t>& selectedItems() const { return selectedItems_; }

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath indexPath) override;

private:
    long max_ = 0;
    bool cannotTakePhotos_ = false;
    std::vector<ImageItem> allItems_;
    std::vector<std::size_t> selectedItems_;
    std::function<void(long)> onSelected_;
    std::function<void()> onCamera_;
};
