#include "NoticeManageListViewController.h"

#include "AddNoticeViewController.h"
#include "NoticeManageListCell.h"

#include "kit/listview/SectionData.h"
#include "shared/api/ApiClassGroup.h"
#include "shared/util/UserInfo.h"

std::shared_ptr<NoticeManageListViewController> NoticeManageListViewController::openManageListViewController(
    const std::shared_ptr<ui::ViewController>& from)
{
    return showBaseViewControllerWithNavBar<NoticeManageListViewController>(from);
}

DataTableCell::CellClass NoticeManageListViewController::rowClass() const
{
    return DataTableCell::cls<NoticeManageListCell>();
}

void NoticeManageListViewController::rightBarButtonItemAction()
{
    AddNoticeViewController::openAddNoticeViewControllerWithNoticeId(sharedController(), std::nullopt);
}

std::shared_ptr<DataCenter> NoticeManageListViewController::dataCenterForSection(SectionData& section)
{
    return ApiClassGroup::getNoticeListWithClassId(UserInfo::classId(), std::int32_t(section.pageSize()),
        std::int32_t(section.pageAt()), section.dataCenterDelegate());
}
