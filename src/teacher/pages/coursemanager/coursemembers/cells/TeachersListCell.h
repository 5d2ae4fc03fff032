#pragma once

#include "MembersListCell.h"

// A teacher of the course with the phone under the name, "已加入" or
// "未加入" with an "邀请" button (an invitation of type 2).
class TeachersListCell : public MembersListCell {
public:
    std::string className() const override { return "TeachersListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindContent() override;
    void onInviteButtonClick() override;
};
