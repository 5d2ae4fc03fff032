#include "kit/listview/SectionData.h"

#include "kit/constant/AppGlobals.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/EmptyTableCell.h"
#include "kit/listview/ErrorTableCell.h"
#include "kit/listview/ListView.h"
#include "kit/listview/LoadingTableCell.h"
#include "kit/listview/MoreTableCell.h"
#include "kit/net/DataCenter.h"

#include <algorithm>

std::shared_ptr<SectionData> SectionData::create()
{
    return std::make_shared<SectionData>();
}

std::shared_ptr<SectionData> SectionData::sectionWithListView(
    const std::shared_ptr<ListView>& listView, CellClass cellClass)
{
    auto section = create();
    section->setDataCellClass(std::move(cellClass));
    return section->into(listView);
}

SectionData::SectionData()
    : pageSize_(APP_LISTVIEW_DEFAULT_PAGESIZE())
    , listData_(DataResult::create())
    , dataCellClass_(DataTableCell::cls<DataTableCell>())
    , moreCellClass_(DataTableCell::cls<MoreTableCell>())
    , errorCellClass_(DataTableCell::cls<ErrorTableCell>())
    , emptyCellClass_(DataTableCell::cls<EmptyTableCell>())
    , loadingCellClass_(DataTableCell::cls<LoadingTableCell>())
{
}

SectionData::~SectionData()
{
    if (dataLoader_)
        dataLoader_->stopLoading();
}

std::shared_ptr<SectionData> SectionData::into(const std::shared_ptr<ListView>& listView)
{
    if (listView)
        listView->addSectionData(shared_from_this());
    return shared_from_this();
}

std::shared_ptr<ListViewDelegate> SectionData::controller() const
{
    auto list = listView();
    return list ? list->ctrl() : nullptr;
}

void SectionData::dropLoader()
{
    if (!dataLoader_)
        return;
    auto loader = std::move(dataLoader_);
    dataLoader_.reset();
    loader->stopLoading();
}

// --- Loading -----------------------------------------------------------------

void SectionData::loadData()
{
    auto list = listView();
    if (!list)
        return;
    sectionStatus_ = SectionDataStatusLoading;
    dropLoader();

    auto ctrl = list->ctrl();
    if (ctrl) {
        if (auto cached = ctrl->dataCacheForSection(*this)) {
            onDataLoaded(cached, true);
            return;
        }
        dataLoader_ = ctrl->dataCenterForSection(*this);
    }
    if (!dataLoader_) {
        // Nothing will ever answer: rather than a loading row that never
        // ends, the section goes back to what it showed, and a section that
        // holds nothing shows its empty row.
        sectionStatus_ = SectionDataStatusLoaded;
        if (!isRefreshData_ && pageAt_ > 1)
            --pageAt_;
        isRefreshData_ = false;
        list->reloadData();
        return;
    }
    dataLoader_->setDelegate(weak_from_this());
    if (!isRefreshData_)
        list->reloadData();
}

void SectionData::refreshData()
{
    if (sectionStatus_ == SectionDataStatusLoading)
        return;
    pageAt_ = 1;
    isRefreshData_ = true;
    loadData();
}

void SectionData::loadDataforNextPage()
{
    if (!hasNextPage())
        return;
    isRefreshData_ = false;
    ++pageAt_;
    loadData();
}

void SectionData::clearData()
{
    pageAt_ = 1;
    isLoadDataOK_ = true;
    listData_->clear();
    sectionStatus_ = SectionDataStatusNotStart;
    if (auto list = listView())
        list->reloadData();
}

void SectionData::stopLoading()
{
    listView_.reset();
    dropLoader();
}

void SectionData::onReceived(DataCenter& dataCenter, const DataResultPtr& result)
{
    // Only the request in flight may answer; one that was replaced is ignored.
    if (&dataCenter != dataLoader_.get())
        return;
    dropLoader();
    onDataLoaded(result ? result : DataResult::create(), false);
}

void SectionData::onReloginSignal(DataCenter& dataCenter)
{
    if (&dataCenter == dataLoader_.get())
        dropLoader();
}

void SectionData::onDataLoaded(const DataResultPtr& reply, bool isCachedData)
{
    // The page may drop the list (and this section with it) while it looks at the reply.
    auto self = shared_from_this();
    sectionStatus_ = SectionDataStatusLoaded;
    isLoadDataOK_ = !reply->hasError();
    if (isRefreshData_)
        listData_->clearItems();
    std::size_t heldBefore = listData_->getItemsCount();

    listData_->setMessage(reply->message());
    listData_->setHasError(reply->hasError());
    listData_->setLocalError(reply->localError());
    if (reply.get() != listData_.get())
        listData_->detailinfo()->append(*reply->detailinfo());

    auto ctrl = controller();
    bool taken = ctrl && ctrl->dataLoadedForSection(*this, reply, isCachedData);
    if (!taken && reply.get() != listData_.get())
        mergeReply(reply, heldBefore);

    auto list = listView();
    bool refreshed = isRefreshData_;
    isRefreshData_ = false;
    if (!list)
        return;
    if (refreshed && !hovering_)
        list->setContentOffset({ 0, 0 });
    list->reloadData();
    list->autoCheckAndLoadNextPage();
}

void SectionData::mergeReply(const DataResultPtr& reply, std::size_t heldBefore)
{
    listData_->setStatusCode(reply->statusCode());
    if (reply->hasError()) {
        // A failed reply's rows are dropped; a total it names is taken as
        // from any reply (its message, flags and record are already held).
        if (reply->totalCount() != 0)
            listData_->setTotalCount(std::max<std::uint64_t>(reply->totalCount(), listData_->getItemsCount()));
        return;
    }
    listData_->setTotalCount(std::max<std::uint64_t>(reply->totalCount(), heldBefore));
    // A row added on the server between two pages shifts the next page by
    // one, so it repeats a row already shown: rows already held under the
    // envelope's unique key are skipped.
    listData_->items()->appendUniqueItems(*reply->items(), listData_->itemUniqueKey());
}

// --- Queries -----------------------------------------------------------------

bool SectionData::hasNextPage() const
{
    if (listView_.expired() || sectionStatus_ != SectionDataStatusLoaded)
        return false;
    std::uint32_t shown = pageAt_ * pageSize_;
    return shown < listData_->totalCount();
}

bool SectionData::loadFinished() const
{
    if (sectionStatus_ != SectionDataStatusLoaded)
        return false;
    if (listData_->totalCount() == listData_->getItemsCount())
        return true;
    std::uint32_t shown = pageAt_ * pageSize_;
    return isLoadDataOK_ && shown >= listData_->totalCount();
}

DataItemPtr SectionData::getItem(std::size_t index) const
{
    return listData_->getItem(index);
}

std::ptrdiff_t SectionData::indexOfData(const DataItemPtr& item) const
{
    if (!item)
        return -1;
    const auto& values = listData_->items()->toArray();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (DataItemArray::recordIn(values[i]) == item.get())
            return std::ptrdiff_t(i);
    }
    return -1;
}

void SectionData::scrollToIndex(std::size_t index, bool animated, ui::TableViewScrollPosition position)
{
    auto list = listView();
    if (!list || index >= listData_->getItemsCount())
        return;
    int section = list->indexOfSectionData(this);
    if (section < 0)
        return;
    list->scrollToRowAtIndexPath({ section, int(index) }, position, animated);
}

int SectionData::numberOfRows() const
{
    int n = int(listData_->getItemsCount());
    switch (sectionStatus_) {
    case SectionDataStatusNotStart:
        return n;
    case SectionDataStatusLoading:
        return n + 1;
    case SectionDataStatusLoaded:
        if (loadFinished())
            return n > 0 ? n : 1;
        if (!isLoadDataOK_)
            return n + 1;
        return hasNextPage() ? n + 1 : n;
    default:
        return n + 1;
    }
}

bool SectionData::isDataRow(int row) const
{
    return row >= 0 && std::size_t(row) < listData_->getItemsCount();
}
