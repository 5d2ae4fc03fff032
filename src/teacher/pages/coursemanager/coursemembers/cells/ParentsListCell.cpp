#include "ParentsListCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "kit/util/StringLinesUtil.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

double ParentsListCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    double height = 10 + StringLinesUtil::heightForLineNum(1, 14) + 10;
    auto parent = listView.dataOfIndexPath(indexPath);
    if (parent && !parent->getString("nickName").empty())
        height += 5 + StringLinesUtil::heightForLineNum(1, 12);
    return std::max(44.0, std::ceil(height));
}

void ParentsListCell::bindContent()
{
    const DataItem& parent = *detail();
    nameLabel()->setText(parent.getString("realName"));
    detailLabel()->setText(parent.getString("nickName"));
    const bool joined = parent.getBool("type");
    showStatus(joined ? "已加入" : "未加入", joined);
    inviteButton()->setHidden(joined);
}

void ParentsListCell::onInviteButtonClick()
{
    inviteMember(1);
}
