#include "RecipeDetailViewController.h"

#include "RecipeDetailCommentCell.h"
#include "RecipeDetailView.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/WeakSelf.h"
#include "shared/api/ApiRecipe.h"

std::shared_ptr<RecipeDetailViewController> RecipeDetailViewController::openRecipeDetailViewController(
    const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& item)
{
    auto page = create<RecipeDetailViewController>();
    page->item_ = item ? item : DataItem::create();
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

std::shared_ptr<RecipeDetailView> RecipeDetailViewController::detailView() const
{
    return std::static_pointer_cast<RecipeDetailView>(header());
}

void RecipeDetailViewController::viewDidLoad()
{
    setTitle("食谱详情");
    FeedDetailViewController::viewDidLoad();
}

DataSilentLoaderPtr RecipeDetailViewController::requestDetail(ApiCallback callback)
{
    return ApiRecipe::getRecipeMsgById(item_->getString("id"), std::move(callback));
}

DataSilentLoaderPtr RecipeDetailViewController::requestAddComment(const std::string& content, ApiCallback callback)
{
    return ApiRecipe::addComment(item_->getString("id"), kRelatedType, content, std::move(callback));
}

std::shared_ptr<ui::View> RecipeDetailViewController::createHeader()
{
    auto header = RecipeDetailView::init();
    header->setViewController(os::sharedSelf(this));
    return header;
}

void RecipeDetailViewController::fillHeader(const DataItemPtr& record)
{
    detailView()->setupData(record);
}

DataItemPtr RecipeDetailViewController::firstHeaderRecord(const DataResult&)
{
    // The list's record, shared with the row, until a refresh brings the server's own.
    return item_;
}

SectionData::CellClass RecipeDetailViewController::commentCellClass() const
{
    return DataTableCell::cls<RecipeDetailCommentCell>();
}
