#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>
#include <string>

class DataItem;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// Cell type 9: a title and a value that wraps onto as many lines as it
// needs; the value is the row's "cellValue" when set, else its form value,
// and the placeholder shows in light grey while both are empty.
class FormTitleValueCell : public FlatTableCell {
public:
    std::string className() const override { return "FormTitleValueCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The text the row shows: "cellValue" when non-empty, else the form value.
    static std::string shownText(const DataItem& row);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& requiredMark() const { return requiredMark_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& value() const { return value_; }
    const std::shared_ptr<ui::Label>& placeholder() const { return placeholder_; }
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }

protected:
    // Sizes the title to its text (the left-aligned variant: five characters).
    virtual void adjustTitleLabelSize();
    virtual bool leftAligned() const { return false; }
    // Row height for a title of that width.
    static double heightForRow(const DataItem& row, double listWidth, double titleWidth);

private:
    std::shared_ptr<ui::ImageView> requiredMark_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> value_;
    std::shared_ptr<ui::Label> placeholder_;
    std::shared_ptr<ui::ImageView> arrow_;
};
