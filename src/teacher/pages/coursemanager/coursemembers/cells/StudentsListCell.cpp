#include "StudentsListCell.h"

#include "teacher/pages/coursemanager/coursemembers/MembersListView.h"
#include "teacher/util/TeacherPages.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "kit/util/StringLinesUtil.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double StudentsListCell::heightForCell(ListView&, ui::IndexPath)
{
    return std::max(44.0, std::ceil(double(StringLinesUtil::heightForLineNum(1, 14)) + 10 + 10));
}

void StudentsListCell::bindCellView()
{
    MembersListCell::bindCellView();
    inviteButton()->setTitle("添加");
}

void StudentsListCell::bindContent()
{
    const DataItem& student = *detail();
    nameLabel()->setText(student.getString("realName"));
    detailLabel()->setText("");
    const bool hasParents = student.getBool("type");
    if (hasParents) {
        char text[32];
        std::snprintf(text, sizeof text, "%d位家长", student.getInt("count"));
        showStatus(text, true);
    } else {
        showStatus("无家长", false);
    }
    inviteButton()->setHidden(hasParents);
}

void StudentsListCell::onInviteButtonClick()
{
    auto list = std::dynamic_pointer_cast<MembersListView>(listView());
    if (!list || !detail())
        return;
    TeacherPages::links().addParent(ControllerPresenter::presenterFor(*this), list->courseId(), list->courseTitle(),
        detail()->getString("id"), detail()->getString("realName"));
}
