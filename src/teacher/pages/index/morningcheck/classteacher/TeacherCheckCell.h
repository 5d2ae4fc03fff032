#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}
class TeacherCheckGridView;

// One status group of the attendance board: a grey band with the group's
// label over the grid of its children (row record: "title", "itemArray").
class TeacherCheckCell : public DataTableCell {
public:
    std::string className() const override { return "TeacherCheckCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<TeacherCheckGridView>& gridView() const { return gridView_; }

private:
    std::shared_ptr<ui::View> band_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<TeacherCheckGridView> gridView_;
};
