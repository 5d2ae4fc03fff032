#include "DictViewController.h"

#include "DictViewCell.h"

#include "kit/category/ControllerPresenter.h"

namespace {

constexpr std::int32_t kIdType = 2;
constexpr std::int32_t kRelation = 3;

} // namespace

std::string DictViewController::titleOfType(std::int32_t type)
{
    switch (type) {
    case kIdType:
        return "选择证件类型";
    case kRelation:
        return "我与宝宝的关系";
    default:
        return "选择";
    }
}

std::shared_ptr<DictViewController> DictViewController::open(
    const std::shared_ptr<ui::ViewController>& from, std::int32_t type, Delegate delegate)
{
    auto page = create<DictViewController>();
    page->setDelegate(std::move(delegate));
    page->setDictType(type);
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

std::shared_ptr<DictViewController> DictViewController::openIdTypePicker(
    const std::shared_ptr<ui::ViewController>& from, Delegate delegate)
{
    return open(from, kIdType, std::move(delegate));
}

std::shared_ptr<DictViewController> DictViewController::openRelationPicker(
    const std::shared_ptr<ui::ViewController>& from, Delegate delegate)
{
    return open(from, kRelation, std::move(delegate));
}

SectionData::CellClass DictViewController::rowClass() const
{
    return DataTableCell::cls<DictViewCell>();
}

void DictViewController::picked(const DataItemPtr& item)
{
    if (auto delegate = delegate_.lock())
        delegate->dictType(*this, dictType(), item);
}
