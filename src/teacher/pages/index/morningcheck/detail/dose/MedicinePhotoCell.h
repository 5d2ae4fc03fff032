#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One slot of the medicine photo strip: the photo, or its caption while the
// slot is empty, with the slot's number drawn over it.
class MedicinePhotoCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MedicinePhotoCell";

    MedicinePhotoCell();
    std::string className() const override { return "MedicinePhotoCell"; }

    void bindCellData(const DataItemPtr& record, const ui::Size& size);
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& tipsLabel() const { return tips_; }
    const std::shared_ptr<ui::Label>& numberLabel() const { return number_; }
    const std::shared_ptr<ui::ImageView>& picture() const { return picture_; }

private:
    std::shared_ptr<ui::Label> tips_;
    std::shared_ptr<ui::Label> number_;
    std::shared_ptr<ui::ImageView> picture_;
};
