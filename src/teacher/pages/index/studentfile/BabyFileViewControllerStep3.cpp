#include "BabyFileViewControllerStep3.h"

#include "BabyFileViewControllerStep4.h"

#include "kit/data/model/DataItem.h"
#include "platform/os/WeakSelf.h"
#include "shared/pages/dict/DictionaryViewController.h"

namespace {

using K = BabyFileStepViewController::Keyboard;

constexpr BabyFileStepViewController::Row kStep3Rows[] = {
    { "leftBehind", 9, "留守儿童", "", K::Ascii, true },
    { "isMilitaryChildren", 6, "军烈子女", "" },
    { "onlyChild", 6, "独生子女", "" },
    { "specialCare", 6, "优抚子女", "" },
    { "militaryChildren", 6, "部队子女", "" },
    { "workerChildren", 6, "进城务工人员随迁子女", "" },
    { "isBasicLiving", 6, "低保", "" },
    { "orphan", 6, "孤儿", "" },
    { "deformityChild", 6, "残疾幼儿", "" },
    { "isBoarder", 6, "寄宿生", "" },
    { "idiocrasy", 7, "特异体质", "请输入特异体质", K::Chinese },
};

// The boarder question is checked before the disabled-child one.
constexpr BabyFileStepViewController::Binding kStep3Bindings[] = {
    { "leftBehind", "请输入是否留守儿童" },
    { "isMilitaryChildren", "请输是否军烈子女" },
    { "onlyChild", "请输入是否独生子女" },
    { "specialCare", "是否优抚子女" },
    { "militaryChildren", "请输入是否部队子女" },
    { "workerChildren", "请输入是否进城务工人员随迁子女" },
    { "isBasicLiving", "请输入是否低保" },
    { "orphan", "请输入是否孤儿" },
    { "isBoarder", "请输入是否寄宿生" },
    { "deformityChild", "请输入是否残疾幼儿" },
    { "idiocrasy", nullptr },
};

} // namespace

std::shared_ptr<BabyFileViewControllerStep3> BabyFileViewControllerStep3::openBabyFileViewControllerStep3(
    const std::shared_ptr<ui::ViewController>& from)
{
    return showBaseViewControllerWithNavBar<BabyFileViewControllerStep3>(from);
}

std::span<const BabyFileStepViewController::Row> BabyFileViewControllerStep3::rows() const
{
    return kStep3Rows;
}

std::span<const BabyFileStepViewController::Binding> BabyFileViewControllerStep3::bindings() const
{
    return kStep3Bindings;
}

void BabyFileViewControllerStep3::onRowTapped(const std::string& formKey)
{
    if (formKey == "leftBehind")
        DictionaryViewController::openLeftBehindPicker(sharedController(), os::sharedSelf(this));
}

void BabyFileViewControllerStep3::dictType(DictionaryViewController&, std::int32_t type, const DataItemPtr& entry)
{
    if (type == DictionaryViewController::kLeftBehind && entry)
        writePick("leftBehind", entry->getString("value"));
    setupFormData();
}

void BabyFileViewControllerStep3::goNext()
{
    BabyFileViewControllerStep4::openBabyFileViewControllerStep4(sharedController());
}
