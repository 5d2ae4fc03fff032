#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

class MedicinePhotos;

// A row of the dose page: one medicine's photos in a captioned strip.
class DoseTableCell : public DataTableCell {
public:
    std::string className() const override { return "DoseTableCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    const std::shared_ptr<MedicinePhotos>& photos() const { return photos_; }

private:
    std::shared_ptr<MedicinePhotos> photos_;
};
