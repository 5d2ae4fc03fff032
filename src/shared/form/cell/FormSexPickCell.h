#pragma once

#include "kit/listview/FlatTableCell.h"
#include "shared/form/picker/SexPickView.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// Cell type 5: a title and the SexPickView on the right; a tap writes the
// choice's code as the row's value, and binding highlights the row's code.
class FormSexPickCell : public FlatTableCell, public SexPickViewDelegate {
public:
    std::string className() const override { return "FormSexPickCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;
    void sexPickView(SexPickView& picker, const std::string& sexType) override;

    const std::shared_ptr<ui::ImageView>& requiredMark() const { return requiredMark_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<SexPickView>& sexPickView() const { return sexPickView_; }

private:
    std::shared_ptr<ui::ImageView> requiredMark_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<SexPickView> sexPickView_;
};
