#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>

namespace ui {
class CollectionView;
class Label;
} // namespace ui

// A small grey chip showing a sub-item's "value"; longer texts shrink to
// half size, then are cut.
class FormTitleSubItemsGridCell : public ui::CollectionViewCell {
public:
    FormTitleSubItemsGridCell();
    static std::shared_ptr<FormTitleSubItemsGridCell> init();
    std::string className() const override { return "FormTitleSubItemsGridCell"; }

    // Four wide characters at 12 points + 10, by one 12-point line + 10.
    static ui::Size sizeForCell();
    void bindCellData(ui::CollectionView& gridView, const DataItemPtr& item, int cellIndex);
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& title() const { return title_; }

private:
    std::shared_ptr<ui::Label> title_;
};
