#pragma once

#include "kit/listview/FlatTableCell.h"
#include "shared/form/picker/VacateSelectPickView.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// Cell type 19: a title and the VacateSelectPickView on the right; a tap writes the
// choice's code as the row's value, and binding highlights the row's code.
class VacateSelectorCell : public FlatTableCell, public VacateSelectPickViewDelegate {
public:
    std::string className() const override { return "VacateSelectorCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;
    void VacateSelectPickView(::VacateSelectPickView& picker, const std::string& selectType) override;

    const std::shared_ptr<ui::ImageView>& requiredMark() const { return requiredMark_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<::VacateSelectPickView>& vacateSelectPickView() const { return vacateSelectPickView_; }

private:
    std::shared_ptr<ui::ImageView> requiredMark_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<::VacateSelectPickView> vacateSelectPickView_;
};
