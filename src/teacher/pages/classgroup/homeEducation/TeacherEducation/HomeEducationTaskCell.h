#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

class LaceView;

namespace ui {
class Button;
class Label;
} // namespace ui

// A task of the task list: its name, an ordinary task's status on the
// right, the range it went to, a "删除" button and a lace strip. The row
// height does not depend on the texts.
class HomeEducationTaskCell : public DataTableCell {
public:
    std::string className() const override { return "HomeEducationTaskCell"; }

    // One line of the 16-point and one of the 12-point system font + 82.
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    // Asks, then deletes the row's task and reloads the list from page 1.
    void onDelete();

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::Label>& rangeLabel() const { return rangeLabel_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }
    const std::shared_ptr<LaceView>& laceView() const { return laceView_; }

private:
    void creatDeleteButton();

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::Label> rangeLabel_;
    std::shared_ptr<ui::Button> deleteButton_;
    std::shared_ptr<LaceView> laceView_;
};
