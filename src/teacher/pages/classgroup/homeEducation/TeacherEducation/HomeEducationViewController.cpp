#include "HomeEducationViewController.h"

#include "EducationNewTaskViewController.h"
#include "HomeEducationDetailViewController.h"
#include "HomeEducationTaskCell.h"

#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/listview/UIPullDownListView.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/NavigationItem.h"
#include "shared/api/ApiClassGroup.h"
#include "shared/util/UserInfo.h"
#include "shared/util/ViewUtil.h"

HomeEducationViewController::~HomeEducationViewController()
{
    // The pull header holds this page without owning it.
    if (listView_)
        listView_->stopLoading();
}

void HomeEducationViewController::init()
{
    BaseViewController::init();
    responseNotify({ kPublishedNotify },
        os::bindWeak(this,
            [](HomeEducationViewController& page, const os::Notification&) { page.markListViewAsNeedRefresh(); }));
}

void HomeEducationViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("任务表");
    navigationItem().setRightBarButtonItem(ViewUtil::barButton(
        "新建", os::bindWeak(this, [](HomeEducationViewController& page) { page.onCreatNewTask(); })));

    const auto bounds = view()->bounds();
    listView_ = ListView::create<UIPullDownListView>({ 0, 0, bounds.size.width, bounds.size.height });
    listView_->setCtrl(os::sharedSelf(this));
    auto section = SectionData::sectionWithListView(listView_, DataTableCell::cls<HomeEducationTaskCell>());
    section->setPageSize(kPageSize);
    section->loadData();
    view()->addSubview(listView_);
    listView_->reloadData();
}

std::shared_ptr<DataCenter> HomeEducationViewController::dataCenterForSection(SectionData& section)
{
    return ApiClassGroup::getTaskListForManager(UserInfo::classId(), std::int32_t(section.pageSize()),
        std::int32_t(section.pageAt()), section.dataCenterDelegate());
}

void HomeEducationViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    if (auto task = listView.dataOfIndexPath(indexPath))
        HomeEducationDetailViewController::openHomeEducationDetail(sharedController(), task);
}

void HomeEducationViewController::finishPullDownList(UIPullDownListView&)
{
    headerRereshing();
}

void HomeEducationViewController::headerRereshing()
{
    // The header does not wait for the reply.
    if (auto pull = std::dynamic_pointer_cast<UIPullListView>(listView_))
        pull->resetPullStatus();
    markListViewAsNeedRefresh();
}

void HomeEducationViewController::markListViewAsNeedRefresh()
{
    if (!listView_)
        return;
    if (auto section = listView_->dataOfSection(0))
        section->refreshData();
}

void HomeEducationViewController::onCreatNewTask()
{
    BaseViewController::showBaseViewControllerWithNavBar<EducationNewTaskViewController>(sharedController());
}
