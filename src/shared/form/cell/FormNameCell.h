#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// Cell type 15: a title with an arrow that highlights when touched; the page
// decides what a tap does.
class FormNameCell : public FlatTableCell {
public:
    std::string className() const override { return "FormNameCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }

private:
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::ImageView> arrow_;
};
