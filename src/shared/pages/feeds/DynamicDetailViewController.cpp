#include "DynamicDetailViewController.h"

#include "DynamicDetailCommentCell.h"
#include "DynamicDetailView.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/WeakSelf.h"
#include "shared/api/ApiComment.h"
#include "shared/api/ApiDynamic.h"

std::shared_ptr<DynamicDetailViewController> DynamicDetailViewController::openDynamicDetailViewControllerWithType(
    const std::shared_ptr<ui::ViewController>& from, std::int32_t type, const DataItemPtr& item)
{
    auto page = create<DynamicDetailViewController>();
    page->item_ = item ? item : DataItem::create();
    page->type_ = type;
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

std::shared_ptr<DynamicDetailView> DynamicDetailViewController::detailView() const
{
    return std::static_pointer_cast<DynamicDetailView>(header());
}

void DynamicDetailViewController::viewDidLoad()
{
    if (type_ == 1)
        setTitle("校园动态");
    else if (type_ == 2)
        setTitle("校园活动");
    FeedDetailViewController::viewDidLoad();
}

void DynamicDetailViewController::viewWillDisappear(bool animated)
{
    FeedDetailViewController::viewWillDisappear(animated);
    writeBackCounts();
}

void DynamicDetailViewController::writeBackCounts()
{
    // Only what a reply said (and a praise made here since) is written back: without one the row keeps its own.
    auto header = detailView();
    auto detail = header && dataResult() ? header->dynamicData() : nullptr;
    if (!detail || !item_ || detail == item_)
        return;
    item_->setInt(detail->getInt("praiseCount"), "praiseCount");
    item_->setInt(detail->getInt("commentCount"), "commentCount");
    item_->setBool(detail->getBool("praiseStatus"), "praiseStatus");
    item_->setBool(false, "commentStatus");
}

DataSilentLoaderPtr DynamicDetailViewController::requestDetail(ApiCallback callback)
{
    return ApiDynamic::getActivcityInfo(item_->getString("id"), std::move(callback));
}

DataSilentLoaderPtr DynamicDetailViewController::requestAddComment(const std::string& content, ApiCallback callback)
{
    return ApiComment::addComment(item_->getString("id"), kRelatedType, content, std::move(callback));
}

std::shared_ptr<ui::View> DynamicDetailViewController::createHeader()
{
    auto header = DynamicDetailView::init();
    header->setViewController(os::sharedSelf(this));
    return header;
}

void DynamicDetailViewController::fillHeader(const DataItemPtr& record)
{
    detailView()->setupData(record);
}

DataItemPtr DynamicDetailViewController::firstHeaderRecord(const DataResult& reply)
{
    return reply.detailinfo();
}

SectionData::CellClass DynamicDetailViewController::commentCellClass() const
{
    return DataTableCell::cls<DynamicDetailCommentCell>();
}
