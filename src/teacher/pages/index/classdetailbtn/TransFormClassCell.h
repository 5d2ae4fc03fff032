#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class Label;
}

// A class of the transfer overlay: its name centred in a white row.
class TransFormClassCell : public FlatTableCell {
public:
    std::string className() const override { return "TransFormClassCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& classLabel() const { return classLabel_; }

private:
    std::shared_ptr<ui::Label> classLabel_;
};
