#pragma once

#include "MembersListCell.h"

// A student of the course: "%d位家长" in blue, or "无家长" in grey with an
// "添加" button that opens the add-parent form with the student chosen.
class StudentsListCell : public MembersListCell {
public:
    std::string className() const override { return "StudentsListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindContent() override;
    void onInviteButtonClick() override;
};
