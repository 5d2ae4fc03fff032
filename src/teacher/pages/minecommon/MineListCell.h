#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A menu row of the personal pages: a 34-point picture, the title and a grey
// arrow, 44 high. Rows carry "icon" (a catalogue picture name) and "title".
class MineListCell : public FlatTableCell {
public:
    std::string className() const override { return "MineListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& iconView() const { return icon_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }

private:
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::ImageView> arrow_;
};
