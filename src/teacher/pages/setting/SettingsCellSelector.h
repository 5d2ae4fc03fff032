#pragma once

#include "kit/listview/FlatTableCell.h"
#include "kit/listview/ListViewCellSelectorDelegate.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A settings row: the title at the left, "cellValue" at the right before the
// arrow, 44 high.
class SettingsListCell : public FlatTableCell {
public:
    std::string className() const override { return "SettingsListCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }
    const std::shared_ptr<ui::Label>& valueLabel() const { return value_; }

private:
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> value_;
    std::shared_ptr<ui::ImageView> arrow_;
};

// The rows of a settings page: gap rows ("isSection") as blank gaps, the
// others as settings rows.
class SettingsCellSelector : public ListViewCellSelectorDelegate {
public:
    ui::Class<DataTableCell> getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData) override;
};
