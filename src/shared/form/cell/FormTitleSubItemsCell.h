#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

class FormTitleSubItemsGridView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// Cell type 16: a titled row with an arrow whose value is a short list of
// items (`subItems`, each with a "value"), shown as grey chips packed
// against the arrow; without items the row shows its placeholder there.
// A tap is the page's row selection.
class FormTitleSubItemsCell : public FlatTableCell {
public:
    std::string className() const override { return "FormTitleSubItemsCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& requiredMark() const { return requiredMark_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<FormTitleSubItemsGridView>& gridView() const { return gridView_; }
    const std::shared_ptr<ui::Label>& placeholder() const { return placeholder_; }
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }

private:
    std::shared_ptr<ui::ImageView> requiredMark_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<FormTitleSubItemsGridView> gridView_;
    std::shared_ptr<ui::Label> placeholder_;
    std::shared_ptr<ui::ImageView> arrow_;
};
