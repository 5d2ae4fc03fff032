#include "BabyFileViewControllerStep4.h"

#include "platform/os/WeakSelf.h"
#include "teacher/pages/index/ClassDetailViewController.h"

#include "kit/data/model/DataItem.h"
#include "shared/pages/dict/DictionaryViewController.h"

namespace {

using K = BabyFileStepViewController::Keyboard;

constexpr BabyFileStepViewController::Row kStep4Rows[] = {
    {},
    { "info", 9, "监护人1", "" },
    {},
    { "keeperName", 7, "监护人1姓名", "请输入监护人1的姓名", K::Chinese },
    { "keeperRelation", 9, "与监护人1关系", "请选择与监护人关系", K::Ascii, true },
    { "keeperIdentifyType", 9, "监护人1身份证件类型", "请选择身份证件类型", K::Ascii, true },
    { "keeperIdentify", 7, "监护人1身份证件号码", "请输入身份证件号码" },
    { "keeperMobile", 7, "监护人1手机", "请输入手机号", K::Number },
    { "keeperPhone", 7, "监护人1电话", "请输入电话" },
    {},
    { "info", 9, "监护人2", "" },
    {},
    { "othKeeperName", 7, "姓名", "请输入监护人2姓名", K::Chinese },
    { "othKeeperRelation", 9, "与监护人关系", "请选择与监护人关系", K::Ascii, true },
    { "othKeeperIdentifyType", 9, "身份证件类型", "请选择身份证件类型", K::Ascii, true },
    { "othKeeperIdentify", 7, "身份证件号码", "请输入身份证件号码" },
    { "othKeeperMobile", 7, "手机", "请输入手机号", K::Number },
};

constexpr BabyFileStepViewController::Binding kStep4Bindings[] = {
    { "keeperName", "请输入监护人1姓名" },
    { "keeperRelation", "请输入与监护人1关系" },
    { "keeperIdentifyType", "请输入监护人1身份类型" },
    { "keeperIdentify", "请输入监护人1身份证号码" },
    { "keeperPhone", nullptr },
    { "keeperMobile", "请输入监护人1手机" },
    { "othKeeperName", nullptr },
    { "othKeeperRelation", nullptr },
    { "othKeeperIdentifyType", nullptr },
    { "othKeeperIdentify", nullptr },
    { "othKeeperMobile", nullptr },
};

} // namespace

std::shared_ptr<BabyFileViewControllerStep4> BabyFileViewControllerStep4::openBabyFileViewControllerStep4(
    const std::shared_ptr<ui::ViewController>& from)
{
    return showBaseViewControllerWithNavBar<BabyFileViewControllerStep4>(from);
}

std::span<const BabyFileStepViewController::Row> BabyFileViewControllerStep4::rows() const
{
    return kStep4Rows;
}

std::span<const BabyFileStepViewController::Binding> BabyFileViewControllerStep4::bindings() const
{
    return kStep4Bindings;
}

void BabyFileViewControllerStep4::onRowTapped(const std::string& formKey)
{
    lastTappedKey_ = formKey;
    std::weak_ptr<DictionaryViewControllerDelegate> delegate = os::sharedSelf(this);
    if (formKey == "keeperRelation" || formKey == "othKeeperRelation")
        DictionaryViewController::openRelationshipPicker(sharedController(), delegate);
    else if (formKey == "keeperIdentifyType" || formKey == "othKeeperIdentifyType")
        DictionaryViewController::openCertificatePicker(sharedController(), delegate);
}

void BabyFileViewControllerStep4::dictType(DictionaryViewController&, std::int32_t type, const DataItemPtr& entry)
{
    const std::string value = entry ? entry->getString("value") : std::string();
    if (type == DictionaryViewController::kRelationship
        && (lastTappedKey_ == "keeperRelation" || lastTappedKey_ == "othKeeperRelation"))
        writePick(lastTappedKey_, value);
    else if (type == DictionaryViewController::kCertificate
        && (lastTappedKey_ == "keeperIdentifyType" || lastTappedKey_ == "othKeeperIdentifyType"))
        writePick(lastTappedKey_, value);
    setupFormData();
}

void BabyFileViewControllerStep4::goNext()
{
    goBackto<ClassDetailViewController>();
}
