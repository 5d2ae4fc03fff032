#include "DictionaryViewController.h"

#include "DictCell.h"

#include "kit/category/ControllerPresenter.h"

std::string DictionaryViewController::titleOfType(std::int32_t type)
{
    switch (type) {
    case kCertificate:
        return "选择证件类型";
    case kRelationship:
        return "选择与联系人关系";
    case kClass:
        return "选择班级";
    case kNationality:
        return "选择国籍";
    case kGrade:
        return "选择年级";
    case kStudyMode:
        return "选择托班就读形式";
    case kBloodType:
        return "选择血型";
    case kAccountNature:
        return "选择户口性质";
    case kLeftBehind:
        return "留守儿童类型";
    case kHealth:
        return "健康状况";
    case kCensusReg:
        return "选择户籍类别";
    case kOverseas:
        return "港澳台侨外类型";
    case kNation:
        return "民族";
    default:
        return "";
    }
}

std::shared_ptr<DictionaryViewController> DictionaryViewController::open(
    const std::shared_ptr<ui::ViewController>& from, std::int32_t type, Delegate delegate)
{
    auto page = create<DictionaryViewController>();
    page->setDelegate(std::move(delegate));
    page->setDictType(type);
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

// clang-format off
std::shared_ptr<DictionaryViewController> DictionaryViewController::openCertificatePicker(const std::shared_ptr<ui::ViewController>& from, Delegate d) { return open(from, kCertificate, std::move(d)); }
std::shared_ptr<DictionaryViewController> DictionaryViewController::openRelationshipPicker(const std::shared_ptr<ui::ViewController>& from, Delegate d) { return open(from, kRelationship, std::move(d)); }
std::shared_ptr<DictionaryViewController> DictionaryViewController::openClassPicker(const std::shared_ptr<ui::ViewController>& from, Delegate d) { return open(from, kClass, std::move(d)); }
std::shared_ptr<DictionaryViewController> DictionaryViewController::openNationalityPicker(const std::shared_ptr<ui::ViewController>& from, Delegate d) { return open(from, kNationality, std::move(d)); }
std::shared_ptr<DictionaryViewController> DictionaryViewController::openGradePicker(const std::shared_ptr<ui::ViewController>& from, Delegate d) { return open(from, kGrade, std::move(d)); }
std::shared_ptr<DictionaryViewController> DictionaryViewController::openStudyModePicker(const std::shared_ptr<ui::ViewController>& from, Delegate d) { return open(from, kStudyMode, std::move(d)); }
std::shared_ptr<DictionaryViewController> DictionaryViewController::openBloodTypePicker(const std::shared_ptr<ui::ViewController>& from, Delegate d) { return open(from, kBloodType, std::move(d)); }
std::shared_ptr<DictionaryViewController> DictionaryViewController::openAccountNaturePicker(const std::shared_ptr<ui::ViewController>& from, Delegate d) { return open(from, kAccountNature, std::move(d)); }
std::shared_ptr<DictionaryViewController> DictionaryViewController::openLeftBehindPicker(const std::shared_ptr<ui::ViewController>& from, Delegate d) { return open(from, kLeftBehind, std::move(d)); }
std::shared_ptr<DictionaryViewController> DictionaryViewController::openhealthPicker(const std::shared_ptr<ui::ViewController>& from, Delegate d) { return open(from, kHealth, std::move(d)); }
std::shared_ptr<DictionaryViewController> DictionaryViewController::opencensusRegPicker(const std::shared_ptr<ui::ViewController>& from, Delegate d) { return open(from, kCensusReg, std::move(d)); }
std::shared_ptr<DictionaryViewController> DictionaryViewController::openOverseasPicker(const std::shared_ptr<ui::ViewController>& from, Delegate d) { return open(from, kOverseas, std::move(d)); }
std::shared_ptr<DictionaryViewController> DictionaryViewController::openNationPicker(const std::shared_ptr<ui::ViewController>& from, Delegate d) { return open(from, kNation, std::move(d)); }
// clang-format on

SectionData::CellClass DictionaryViewController::rowClass() const
{
    return DataTableCell::cls<DictCell>();
}

void DictionaryViewController::picked(const DataItemPtr& item)
{
    if (auto delegate = delegate_.lock())
        delegate->dictType(*this, dictType(), item);
}
