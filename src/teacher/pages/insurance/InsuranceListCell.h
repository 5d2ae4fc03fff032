#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// A claimed insurance: the parent's nickname and phone, the claim date at the right.
class InsuranceListCell : public FlatTableCell {
public:
    std::string className() const override { return "InsuranceListCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 60; }

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::Label>& nickNameLabel() const { return nickNameLabel_; }
    const std::shared_ptr<ui::Label>& phoneLabel() const { return phoneLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }

private:
    std::shared_ptr<ui::Label> nickNameLabel_;
    std::shared_ptr<ui::Label> phoneLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
};
