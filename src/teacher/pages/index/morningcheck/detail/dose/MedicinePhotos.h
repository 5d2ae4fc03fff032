#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionView.h"

#include <memory>
#include <string>
#include <vector>

// The numbered strip of medicine photos: one row of square slots. With
// captions on it always shows nine slots, the photos first and captioned
// placeholders after them; a tap on a photo opens the full-screen viewer.
class MedicinePhotos : public ui::CollectionView,
                       public ui::CollectionViewDataSource,
                       public ui::CollectionViewDelegate {
public:
    static constexpr int kSlots = 9;

    static std::shared_ptr<MedicinePhotos> initWithFrame(const ui::Rect& frame);
    explicit MedicinePhotos(const ui::Rect& frame);
    std::string className() const override { return "MedicinePhotos"; }

    // Shows the photos: with `clear` a copy of the list's records, without
    // it the list's records themselves (no list: the slots stay as they are).
    void setupPhotos(const DataItemArrayPtr& list, bool clear);
    void setShowTips(bool showTips);
    bool showTips() const { return showTips_; }
    void setAutoScroll(bool autoScroll) { autoScroll_ = autoScroll; }

    const DataItemArrayPtr& photoItems() const { return photoItems_; }
    int realCount() const { return realCount_; }
    // The viewer was asked to open at this slot (tests); -1 before.
    int lastOpenedSlot() const { return lastOpenedSlot_; }

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;

    static const std::vector<std::string>& tipsArray();

private:
    void setUp();
    ui::Size sizeForCell() const;

    DataItemArrayPtr photoItems_;
    int realCount_ = 0;
    bool showTips_ = false;
    bool autoScroll_ = false;
    int lastOpenedSlot_ = -1;
};
