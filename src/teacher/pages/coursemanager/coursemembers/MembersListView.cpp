#include "MembersListView.h"

#include "kit/listview/SectionData.h"

#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"

void MembersListView::didCreate()
{
    ListView::didCreate();
    ui::View::setHidden(true);
}

void MembersListView::responseNotify(const std::vector<std::string>& names)
{
    auto& centre = os::Environment::current().notificationCenter();
    for (const auto& name : names) {
        observers_.push_back(centre.addObserver(name, nullptr,
            os::bindWeak(this, [](MembersListView& list, const os::Notification&) { list.markDataAsNeedRefresh(); })));
    }
}

std::shared_ptr<SectionData> MembersListView::sectionData() const
{
    return dataOfSectionCount() > 0 ? dataOfSection(0) : nullptr;
}

void MembersListView::setDataCellClass(CellClass cellClass)
{
    dataCellClass_ = cellClass;
    if (auto section = sectionData())
        section->setDataCellClass(std::move(cellClass));
}

void MembersListView::createSection()
{
    auto self = sharedList();
    SectionData::sectionWithListView(self, dataCellClass_)->loadData();
}

void MembersListView::setHidden(bool hidden)
{
    if (hidden == isHidden())
        return;
    ui::View::setHidden(hidden);
    if (!hidden && !sectionData())
        createSection();
}

void MembersListView::refreshDataIfNeeded()
{
    if (isHidden() || !needRefreshData_)
        return;
    needRefreshData_ = false;
    if (auto section = sectionData())
        section->refreshData();
    else
        createSection();
}
