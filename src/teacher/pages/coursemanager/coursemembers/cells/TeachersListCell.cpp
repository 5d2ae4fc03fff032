#include "TeachersListCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "kit/util/StringLinesUtil.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

double TeachersListCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    double height = 10 + StringLinesUtil::heightForLineNum(1, 14) + 10;
    auto teacher = listView.dataOfIndexPath(indexPath);
    if (teacher && !teacher->getString("phone").empty())
        height += 5 + StringLinesUtil::heightForLineNum(1, 12);
    return std::max(44.0, std::ceil(height));
}

void TeachersListCell::bindContent()
{
    const DataItem& teacher = *detail();
    nameLabel()->setText(teacher.getString("realName"));
    detailLabel()->setText(teacher.getString("phone"));
    const bool joined = teacher.getBool("type");
    showStatus(joined ? "已加入" : "未加入", joined);
    inviteButton()->setHidden(joined);
}

void TeachersListCell::onInviteButtonClick()
{
    inviteMember(2);
}
