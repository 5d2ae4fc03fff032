/*
 * Runs the second page of the student record. Picks return through three callbacks, for
 * dictionaries, regions and the household nature, which store them and then rebuild the rows. The
 * second level of the nature lives in nonFarmType_ instead of the form, so the change test, the
 * check and the saved item each handle it separately when the nature begins with the non-farm
 * prefix. loadedNonFarmType_ holds the value to compare with, set on load and again after a save.
 */
#include "BabyFileViewControllerStep2.h"

#include "BabyFileViewControllerStep3.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/tips/Tips.h"
#include "platform/os/WeakSelf.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/pages/dict/DictionaryViewController.h"

#include <algorithm>
#include <cctype>

namespace {

using K = BabyFileStepViewController::Keyboard;

// The arrow rows match the branches of onRowTapped key for key. The keys regCityStr and nowCityStr
// also carry the prefix from which AddressSelectorViewController builds the keys of the other
// levels.
constexpr BabyFileStepViewController::Row kStep2Rows[] = {
    { "accountNature", 9, "户口性质", "请选择户口性质", K::Ascii, true },
    { "nation", 9, "民族", "请选择民族", K::Ascii, true },
    { "nationality", 9, "国籍", "请选择国籍", K::Ascii, true },
    { "nativePlace", 9, "籍贯", "请输入籍贯", K::Ascii, true },
    { "homeplace", 9, "出生地", "请输入出生地", K::Ascii, true },
    { "overseas", 9, "港澳台侨", "请选择港澳台侨", K::Ascii, true },
    { "censusRegister", 9, "户籍", "请选择户籍", K::Ascii, true },
    { "regCityStr", 9, "户口所在地", "请选择户口所在地", K::Ascii, true },
    { "regAddress", 7, "户口所在地详细地址", "请输入户口所在地详细地址" },
    { "nowCityStr", 9, "现住地", "请选择现居地", K::Ascii, true },
    { "nowAddress", 7, "现住地详细地址", "请输入现居地详细地址", K::Chinese },
    { "zipcode", 7, "居住地邮编", "请输入邮编", K::Number },
    { "personHouseholds", 6, "人户一致", "" },
    { "specialSkill", 7, "幼儿特长", "请输入幼儿特长", K::Chinese },
};

// The first 14 keys follow the rows; the other 18 have no row and hold the remaining levels of the
// two residences. With regCityStr and nowCityStr they make up the ten keys per residence that
// kResidenceParts writes.
constexpr BabyFileStepViewController::Binding kStep2Bindings[] = {
    { "accountNature", "请填写户口性质" },
    { "nation", "请输入民族" },
    { "nationality", "请输入国籍" },
    { "nativePlace", "请输入籍贯" },
    { "homeplace", "请输入出生地" },
    { "overseas", "请输入是否是港澳台侨" },
    { "censusRegister", "请输入户籍类别" },
    { "regCityStr", "请输入户口所在地" },
    { "regAddress", "请输入户口所在地详细地址" },
    { "nowCityStr", "请输入现居地" },
    { "nowAddress", "请输入现居地详细地址" },
    { "zipcode", "请输入居住地邮编" },
    { "personHouseholds", "人户一致" },
    { "specialSkill", nullptr },
    { "regProvinceId", nullptr },
    { "regProvinceStr", nullptr },
    { "regCityId", nullptr },
    { "regDistrictId", nullptr },
    { "regDistrictStr", nullptr },
    { "regStreetId", nullptr },
    { "regStreetStr", nullptr },
    { "regCommitteeId", nullptr },
    { "regCommitteeStr", nullptr },
    { "nowProvinceId", nullptr },
    { "nowProvinceStr", nullptr },
    { "nowCityId", nullptr },
    { "nowDistrictId", nullptr },
    { "nowDistrictStr", nullptr },
    { "nowStreetId", nullptr },
    { "nowStreetStr", nullptr },
    { "nowCommitteeId", nullptr },
    { "nowCommitteeStr", nullptr },
};

// The picked region's keys and the residence key each goes to, after "reg" or "now".
struct ResidencePart {
    // Key in the item the region picker returns, such as "City".
    const char* pickedKey;
    // What follows the prefix in the form key: "CityStr" gives "regCityStr" or "nowCityStr".
    const char* formSuffix;
};
constexpr ResidencePart kResidenceParts[] = {
    { "ProvinceId", "ProvinceId" },
    { "Province", "ProvinceStr" },
    { "CityId", "CityId" },
    { "City", "CityStr" },
    { "DistrictId", "DistrictId" },
    { "District", "DistrictStr" },
    { "StreetId", "StreetId" },
    { "Street", "StreetStr" },
    { "CommitteeId", "CommitteeId" },
    { "Committee", "CommitteeStr" },
};

// Matched as a prefix, so a nature with more text after it also counts as non-farm.
constexpr const char* kNonFarmPrefix = "非农业";

// Works byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values other than EOF, and bytes of Chinese text can be negative where char is signed.
std::string loweredText(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

std::shared_ptr<BabyFileViewControllerStep2> BabyFileViewControllerStep2::openBabyFileViewControllerStep2(
    const std::shared_ptr<ui::ViewController>& from)
{
    return showBaseViewControllerWithNavBar<BabyFileViewControllerStep2>(from);
}

std::span<const BabyFileStepViewController::Row> BabyFileViewControllerStep2::rows() const
{
    return kStep2Rows;
}

std::span<const BabyFileStepViewController::Binding> BabyFileViewControllerStep2::bindings() const
{
    return kStep2Bindings;
}

// Both texts start equal, so a loaded type is no change until the user picks another.
void BabyFileViewControllerStep2::onStepDataLoaded(const DataItem& detail)
{
    nonFarmType_ = detail.getString("nonFarmType");
    loadedNonFarmType_ = nonFarmType_;
}

// The region picker is given the form key because one callback serves four rows and tells them
// apart by the key on the returned item.
void BabyFileViewControllerStep2::onRowTapped(const std::string& formKey)
{
    auto self = os::sharedSelf(this);
    std::weak_ptr<DictionaryViewControllerDelegate> dict = self;
    std::weak_ptr<AddressSelectorDelegate> region = self;
    if (formKey == "accountNature")
        ::AccountSelectorViewController::openAccountSelectorViewController(sharedController(), self);
    else if (formKey == "nation")
        DictionaryViewController::openNationPicker(sharedController(), dict);
    else if (formKey == "nationality")
        DictionaryViewController::openNationalityPicker(sharedController(), dict);
    else if (formKey == "nativePlace" || formKey == "homeplace")
        ::AddressSelectorViewController::openAddressSelector(sharedController(), region, formKey, 1);
    else if (formKey == "overseas")
        DictionaryViewController::openOverseasPicker(sharedController(), dict);
    else if (formKey == "censusRegister")
        DictionaryViewController::opencensusRegPicker(sharedController(), dict);
    else if (formKey == "regCityStr" || formKey == "nowCityStr")
        ::AddressSelectorViewController::openAddressSelector(sharedController(), region, formKey);
}

// A null entry writes an empty text to the key of its type; an unknown type writes nothing, but
// the rows are still rebuilt.
void BabyFileViewControllerStep2::dictType(DictionaryViewController&, std::int32_t type, const DataItemPtr& entry)
{
    const std::string value = entry ? entry->getString("value") : std::string();
    switch (type) {
    case DictionaryViewController::kNation:
        writePick("nation", value);
        break;
    case DictionaryViewController::kNationality:
        writePick("nationality", value);
        break;
    case DictionaryViewController::kOverseas:
        writePick("overseas", value);
        break;
    case DictionaryViewController::kCensusReg:
        writePick("censusRegister", value);
        break;
    default:
        break;
    }
    setupFormData();
}

// The method has the same name as the picker's class, so the parameter type needs the leading ::
// to name the class and not the method. A null item leaves the form's values as they are.
void BabyFileViewControllerStep2::AddressSelectorViewController(
    ::AddressSelectorViewController&, const DataItemPtr& item)
{
    if (!item) {
        setupFormData();
        return;
    }
    const std::string key = DataItemFormData::formKey(*item);
    if (key == "nativePlace" || key == "homeplace") {
        // These two rows keep just the province text, without an id or lower levels.
        writePick(key, item->getString("Province"));
    } else if (key == "regCityStr" || key == "nowCityStr") {
        // Relies on both prefixes being three letters long: "regCityStr" gives "reg", and the
        // picked "District" then goes to "regDistrictStr".
        const std::string prefix = key.substr(0, 3);
        // A level the user did not reach writes an empty text.
        for (const ResidencePart& part : kResidenceParts)
            writePick(prefix + part.formSuffix, item->getString(part.pickedKey));
    }
    setupFormData();
}

// Level 0 is the nature itself and goes into the form; another level is its type and stays in
// nonFarmType_. A new nature does not clear the type, since savedItem decides by the nature
// whether it is sent.
void BabyFileViewControllerStep2::AccountSelectorViewController(
    ::AccountSelectorViewController&, const DataItemPtr& item)
{
    if (item) {
        if (item->getInt("level") == 0)
            writePick("accountNature", item->getString("value"));
        else
            nonFarmType_ = item->getString("value");
    }
    setupFormData();
}

bool BabyFileViewControllerStep2::isNonFarmNature() const
{
    return formData()->getFormValue("accountNature").starts_with(kNonFarmPrefix);
}

bool BabyFileViewControllerStep2::dataHasChanged()
{
    if (BabyFileStepViewController::dataHasChanged())
        return true;
    // A missing type counts as a change so that the save reaches checkChangedData, which asks for
    // it. Otherwise letter case is ignored: loaded "Ab" and picked "AB" are equal, loaded "Ab" and
    // picked "Ac" differ.
    return isNonFarmNature() && (nonFarmType_.empty() || loweredText(nonFarmType_) != loweredText(loadedNonFarmType_));
}

bool BabyFileViewControllerStep2::checkChangedData()
{
    const auto& form = *formData();
    // City text and detailed address must both match exactly. Equal cities with "Road 1" against
    // "Road 2" make agree false, so a yes in personHouseholds stops the save, as does a no when
    // both match.
    const bool agree = form.getFormValue("regCityStr") == form.getFormValue("nowCityStr")
        && form.getFormValue("regAddress") == form.getFormValue("nowAddress");
    // The form gives the answer as text; the temporary DataItem reads it as a bool.
    DataItem answer;
    answer.setString(form.getFormValue("personHouseholds"), "personHouseholds");
    if (answer.getBool("personHouseholds") != agree) {
        Tips::showTipsAutoHidden("\"入户一致\"一项填写错误");
        return false;
    }
    if (isNonFarmNature() && nonFarmType_.empty()) {
        Tips::showTipsAutoHidden("请完善户口性质");
        return false;
    }
    return true;
}

DataItemPtr BabyFileViewControllerStep2::savedItem()
{
    auto item = BabyFileStepViewController::savedItem();
    // The type has no binding, so it is added here. Under another nature the key is removed,
    // because nonFarmType_ may still hold a type from an earlier pick or load.
    if (isNonFarmNature())
        item->setString(nonFarmType_, "nonFarmType");
    else
        item->remove("nonFarmType");
    return item;
}

void BabyFileViewControllerStep2::onSaved(const DataItem& item)
{
    // Taken from the saved item, not from nonFarmType_, so the next change test compares with what
    // was sent.
    loadedNonFarmType_ = item.getString("nonFarmType");
}

void BabyFileViewControllerStep2::goNext()
{
    BabyFileViewControllerStep3::openBabyFileViewControllerStep3(sharedController());
}
