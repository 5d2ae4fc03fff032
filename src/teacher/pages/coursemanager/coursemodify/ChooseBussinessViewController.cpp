#include "ChooseBussinessViewController.h"

#include "chooseBussinessCategoryRightCell.h"
#include "chooseBussinesscategoryLeftcell.h"

#include "kit/data/model/DataResult.h"
#include "shared/api/ApiDict.h"

std::shared_ptr<ChooseBussinessViewController> ChooseBussinessViewController::openWithDelegate(
    const std::shared_ptr<ui::ViewController>& from, std::weak_ptr<ChooseBussinessViewControllerDelegate> delegate)
{
    auto page = showBaseViewController<ChooseBussinessViewController>(from);
    page->setDelegate(std::move(delegate));
    return page;
}

void ChooseBussinessViewController::viewDidLoad()
{
    setTitle("选择商圈");
    CourseDictColumnsViewController::viewDidLoad();
}

DataSilentLoaderPtr ChooseBussinessViewController::requestDict(ApiCallback callback)
{
    return ApiDict::getBusinessList("0", std::move(callback));
}

std::optional<std::string> ChooseBussinessViewController::emptyReplyText(const DataResult& reply) const
{
    if (reply.getItemsCount() == 0)
        return "服务器小弟开小差了，点击可重试";
    return std::nullopt;
}

SectionData::CellClass ChooseBussinessViewController::leftCellClass() const
{
    return DataTableCell::cls<chooseBussinesscategoryLeftcell>();
}

SectionData::CellClass ChooseBussinessViewController::rightCellClass() const
{
    return DataTableCell::cls<chooseBussinessCategoryRightCell>();
}

void ChooseBussinessViewController::onEntryChecked(const DataItemPtr& entry)
{
    if (auto delegate = delegate_.lock())
        delegate->pickedItem(*this, entry);
    closeViewController(true);
}
