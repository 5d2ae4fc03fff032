#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// Cell type 14: a small title over a telephone number with a telephone
// picture after it; the row highlights when touched and the page places the call.
class FormTelCell : public FlatTableCell {
public:
    std::string className() const override { return "FormTelCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& tel() const { return tel_; }
    const std::shared_ptr<ui::ImageView>& telIndicator() const { return telIndicator_; }

private:
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> tel_;
    std::shared_ptr<ui::ImageView> telIndicator_;
};
