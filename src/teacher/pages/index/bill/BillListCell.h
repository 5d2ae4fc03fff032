#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>
#include <string>

class TeacherCheckGridView;

// The one row of a meal's list: the class's children as a grid, selected
// when they had the meal (row record: "items", "type" 1 to 3).
class BillListCell : public DataTableCell {
public:
    std::string className() const override { return "BillListCell"; }
    // At least the list's height; more when the class needs more rows, so the list scrolls to them.
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<TeacherCheckGridView>& gridView() const { return gridView_; }

private:
    std::shared_ptr<TeacherCheckGridView> gridView_;
};
