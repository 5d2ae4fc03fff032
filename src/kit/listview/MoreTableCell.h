#pragma once

#include "kit/listview/DataTableCell.h"

namespace ui {
class Label;
}

// The next-page row: "Next %d data" with the section's page size.
class MoreTableCell : public DataTableCell {
public:
    std::string className() const override { return "MoreTableCell"; }
    void bindCellView() override;
    void bindCellData() override;
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::Label> label_;
};
