#pragma once

#include "teacher/pages/classgroup/NewManage/studentNews/StudentNewsListCell.h"

#include <memory>

namespace ui {
class Button;
}

// A row of the class activity list: the news row with the time beside the
// author and the enrolment button, which shows the record's "status".
class StudentActivityListCell : public StudentNewsListCell {
public:
    std::string className() const override { return "StudentActivityListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath)
    {
        return StudentNewsListCell::heightForCell(listView, indexPath);
    }

    // 0 enrolled, 1 expired, 2 join (the only one that takes taps), 3 full.
    static void buttonChangeType(int type, ui::Button& button);
    // The look for an enrolment state: 2 → 0, 3 → 3, 4 → 1, any other → 2;
    // nothing for 0 (the button is hidden).
    static std::optional<int> typeForStatus(std::int64_t status);

    void bindCellView() override;
    void bindCellData() override;
    // The join button: asks, enrols, and marks the row enrolled.
    void joinGroupAction();

    const std::shared_ptr<ui::Button>& join() const { return join_; }

protected:
    void placeTime() override;

private:
    std::shared_ptr<ui::Button> join_;
};
