#pragma once

#include "MembersListCell.h"

// A parent of the course with the nickname under the name, "已加入" or
// "未加入" with an "邀请" button (an invitation of type 1). It is also the
// parent row of the student detail page.
class ParentsListCell : public MembersListCell {
public:
    std::string className() const override { return "ParentsListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindContent() override;
    void onInviteButtonClick() override;
};
