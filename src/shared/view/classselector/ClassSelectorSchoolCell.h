#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A row of the class pickers: a check box showing the record's "checked" and
// its "value" on one line, green while the record is "focused". A tap on the
// check area goes to the list's controller (`ClassSelectorIconDelegate`);
// the rest of the row is an ordinary row tap.
class ClassSelectorSchoolCell : public DataTableCell {
public:
    std::string className() const override { return "ClassSelectorSchoolCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const ui::View& checkArea() const { return *checkArea_; }
    const ui::ImageView& checkBox() const { return *checkBox_; }
    const ui::Label& titleLabel() const { return *titleLabel_; }

protected:
    // The row's background colour.
    virtual ui::Color rowColor() const;

private:
    void checkAreaTapped();

    std::shared_ptr<ui::View> checkArea_;
    std::shared_ptr<ui::ImageView> checkBox_;
    std::shared_ptr<ui::Label> titleLabel_;
};
