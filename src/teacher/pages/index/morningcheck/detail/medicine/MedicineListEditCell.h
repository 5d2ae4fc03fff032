#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}
class MedicinePhotos;

// One medicine the family entrusted: its name, its photos and the parents'
// remark, ending in a grey band.
class MedicineListEditCell : public FlatTableCell {
public:
    std::string className() const override { return "MedicineListEditCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The height of a remark wrapped to the remark's width.
    static double heightForString(const std::string& text);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& nameValue() const { return nameValue_; }
    const std::shared_ptr<ui::Label>& remarkCaption() const { return remarkCaption_; }
    const std::shared_ptr<ui::Label>& remarkValue() const { return remarkValue_; }
    const std::shared_ptr<MedicinePhotos>& photos() const { return photos_; }

private:
    bool hasPhotos() const;

    std::shared_ptr<ui::Label> nameCaption_;
    std::shared_ptr<ui::Label> nameValue_;
    std::shared_ptr<ui::Label> remarkCaption_;
    std::shared_ptr<ui::Label> remarkValue_;
    std::shared_ptr<MedicinePhotos> photos_;
    std::shared_ptr<ui::View> band_;
};
