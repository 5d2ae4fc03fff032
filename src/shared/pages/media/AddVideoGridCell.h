#pragma once

#include "AddMediaGridCell.h"

// The video grid's tile: a medium shows a play icon over its thumbnail.
class AddVideoGridCell : public AddMediaGridCell {
public:
    AddVideoGridCell();
    std::string className() const override { return "AddVideoGridCell"; }
    // Four tiles a row.
    static CellClass cellClass();

    void gridViewBindCellData(AddMediaGridView& gridView, const DataItemPtr& record, long cellIndex) override;
    const std::shared_ptr<ui::ImageView>& playIcon() const { return playIcon_; }

protected:
    void layoutForSide(double side) override;

private:
    std::shared_ptr<ui::ImageView> playIcon_;
};
