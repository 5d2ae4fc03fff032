#pragma once

#include "kit/listview/FlatTableCell.h"
#include "shared/form/picker/SelectPickView.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// Cell type 6: a title and the SelectPickView on the right; a tap writes the
// choice's code as the row's value, and binding highlights the row's code.
class FormSelectPickCell : public FlatTableCell, public SelectPickViewDelegate {
public:
    std::string className() const override { return "FormSelectPickCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;
    void selectPickView(SelectPickView& picker, const std::string& sexType) override;

    const std::shared_ptr<ui::ImageView>& requiredMark() const { return requiredMark_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<SelectPickView>& selectPickView() const { return selectPickView_; }

private:
    std::shared_ptr<ui::ImageView> requiredMark_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<SelectPickView> selectPickView_;
};
