#pragma once

#include "kit/listview/FlatTableCell.h"
#include "kit/listview/ListViewCellSelectorDelegate.h"

#include <cstdint>
#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class DataItem;

// A settings row: the title at the left, "cellValue" at the right before the
// arrow, 44 high. The cache row without a size and the version row are inert:
// no arrow, no highlight, no touches.
class SettingsListCell : public FlatTableCell {
public:
    // Row types the cell treats apart.
    static constexpr std::int32_t kCacheType = 1;
    static constexpr std::int32_t kVersionType = 5;

    std::string className() const override { return "SettingsListCell"; }
    static bool isInert(const DataItem& row);
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }
    const std::shared_ptr<ui::Label>& valueLabel() const { return value_; }
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }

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
