#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
} // namespace ui
class TeacherCheckGridView;

// A child's name on a rounded button; orange while the child is selected
// (the record's "checked"), grey otherwise. A tap flips the selection.
class TeacherCheckGridCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TeacherCheckGridCell";
    static constexpr const char* kSelected = "#f76c3e";
    static constexpr const char* kUnselected = "#efeff4";

    TeacherCheckGridCell();
    std::string className() const override { return "TeacherCheckGridCell"; }

    // (screen width - 50) / 4 wide, half as high.
    static ui::Size sizeForCell();

    void gridView(TeacherCheckGridView& grid, const DataItemPtr& record, int index);
    void onClick();

    const DataItemPtr& record() const { return record_; }
    const std::shared_ptr<ui::Button>& button() const { return button_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    void paint();

    DataItemPtr record_;
    std::shared_ptr<ui::Button> button_;
    std::shared_ptr<ui::Label> label_;
};
