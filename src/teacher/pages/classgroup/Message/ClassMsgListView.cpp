#include "ClassMsgListView.h"

#include "ClassMsgInlayerListCell.h"

#include "platform/os/WeakSelf.h"
#include "teacher/util/TeacherPages.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"

#include <algorithm>

void ClassMsgListView::didCreate()
{
    ListView::didCreate();
    setBounces(false);
    setScrollEnabled(false);
    setClipsToBounds(false);
    setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    addSectionWithDataCellClass(DataTableCell::cls<ClassMsgInlayerListCell>());
}

double ClassMsgListView::heightForClassMsg(const DataItemArrayPtr& posts)
{
    const std::size_t count = posts ? posts->size() : 0;
    return kRowHeight * double(std::max<std::size_t>(count, 1));
}

void ClassMsgListView::setClassMsg(const DataItemArrayPtr& posts)
{
    if (!ctrl())
        setCtrl(os::sharedSelf(this));
    const DataResultPtr& rows = dataOfSection(0)->listData();
    rows->items()->clear();
    if (posts)
        rows->items()->append(*posts);
    rows->setTotalCount(rows->getItemsCount());
    reloadData();
}

void ClassMsgListView::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    if (auto post = listView.dataOfIndexPath(indexPath))
        TeacherPages::links().openCircleMessageDetail(ControllerPresenter::presenterFor(*this), post);
}
