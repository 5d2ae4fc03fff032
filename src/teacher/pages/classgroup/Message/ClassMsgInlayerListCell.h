#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>
#include <string>

class JigsawView;

namespace ui {
class Label;
}

// One post of a member's day: its pictures or video in a square, the
// start of its text and, for pictures, how many there are.
class ClassMsgInlayerListCell : public DataTableCell {
public:
    std::string className() const override { return "ClassMsgInlayerListCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<JigsawView>& media() const { return media_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return text_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return count_; }

private:
    std::shared_ptr<JigsawView> media_;
    std::shared_ptr<ui::Label> text_;
    std::shared_ptr<ui::Label> count_;
};
