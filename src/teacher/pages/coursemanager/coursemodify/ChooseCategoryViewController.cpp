#include "ChooseCategoryViewController.h"

#include "ChooseCategoryLeftCell.h"
#include "ChooseCategoryRightCell.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiDict.h"
#include "shared/util/ViewUtil.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"

std::shared_ptr<ChooseCategoryViewController> ChooseCategoryViewController::openChooseCategoryViewController(
    const std::shared_ptr<ui::ViewController>& from, std::weak_ptr<ChooseCategoryViewControllerDelegate> delegate)
{
    auto page = showBaseViewController<ChooseCategoryViewController>(from);
    page->setDelegate(std::move(delegate));
    return page;
}

void ChooseCategoryViewController::viewDidLoad()
{
    setTitle("课程选择");
    doneButton_ = ViewUtil::barButton("完成", os::bindWeak(this, &ChooseCategoryViewController::onDone));
    doneButton_->setEnabled(false);
    navigationItem().setRightBarButtonItem(doneButton_);
    CourseDictColumnsViewController::viewDidLoad();
}

DataSilentLoaderPtr ChooseCategoryViewController::requestDict(ApiCallback callback)
{
    return ApiDict::getCategoryList("0", std::move(callback));
}

std::optional<std::string> ChooseCategoryViewController::emptyReplyText(const DataResult& reply) const
{
    auto first = reply.getItem(0);
    if (!first || !first->getDataItemArray("list"))
        return "服务器小弟出了点问题，点击可重试";
    return std::nullopt;
}

SectionData::CellClass ChooseCategoryViewController::leftCellClass() const
{
    return DataTableCell::cls<ChooseCategoryLeftCell>();
}

SectionData::CellClass ChooseCategoryViewController::rightCellClass() const
{
    return DataTableCell::cls<ChooseCategoryRightCell>();
}

void ChooseCategoryViewController::onRightListChanged()
{
    if (doneButton_)
        doneButton_->setEnabled(checkedEntry() != nullptr);
}

void ChooseCategoryViewController::onDone()
{
    auto entry = checkedEntry();
    if (!entry)
        return;
    if (auto delegate = delegate_.lock())
        delegate->pickedItem(*this, entry);
    closeViewController(true);
}
