/*
 * Runs the first page of the student record: tables describe the rows and the checked keys, tapped
 * rows open pickers, and the picks come back through dictType and dictItem into the form. The head
 * picture takes its own path: onCellImageChanged keeps the image and uploads it, and the address
 * in the reply waits in headImgUrl_ until savedItem puts it into the saved item. The base class
 * drives the save and calls the overrides here for the checks, the change test and the way on to
 * step 2.
 */
#include "BabyFileViewControllerStep1.h"

#include "BabyFileViewControllerStep2.h"

#include "kit/category/NSDate+CustomInterval.h"
#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "kit/util/UIImage+ORV.h"
#include "shared/api/ApiUpload.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/image/ImageMine.h"
#include "shared/pages/dict/DictionaryViewController.h"
#include "shared/pages/dict/GetClassViewController.h"
#include "shared/util/UserInfo.h"

#include "platform/os/Clock.h"
#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"

#include <chrono>

namespace {

using K = BabyFileStepViewController::Keyboard;

// The rows with an arrow are those whose keys onRowTapped knows, so a new picker row also needs a
// branch there and a case in the callback that takes the pick.
constexpr BabyFileStepViewController::Row kStep1Rows[] = {
    { "headImgUrl", 11, "学生图像", "" },
    { "childName", 7, "姓名", "请输入姓名", K::Chinese },
    { "nameSpelling", 7, "姓名拼音", "请输入学生姓名拼音" },
    { "oldName", 7, "曾用名", "请输入曾用名", K::Chinese },
    { "identifyType", 9, "证件类型", "请输入证件类型", K::Ascii, true },
    { "identify", 7, "证件号码", "请输入证件号码" },
    { "sex", 5, "性别", "" },
    { "birthdayStr", 12, "出生日期", "请选择出生日期" },
    { "admissionDateStr", 12, "入园日期", "请选择入园时间" },
    { "gradeStr", 9, "所在年级", "请选择所在年级", K::Ascii, true },
    { "className", 9, "所在班级", "请输入所在班级", K::Ascii, true },
    { "studyMode", 9, "就读方式", "请输入就读方式", K::Ascii, true },
    { "bloodType", 9, "血型", "请选择血型", K::Ascii, true },
    { "health", 9, "健康状态", "请选择健康状态", K::Ascii, true },
    { "height", 7, "身高(厘米)", "请输入身高单位为厘米", K::Number },
    { "weight", 7, "体重(千克)", "请输入体重单位为千克", K::Number },
};

// Longer than the row table by gradeId and classId, which have no row: the picker callbacks write
// them next to the gradeStr and className texts.
constexpr BabyFileStepViewController::Binding kStep1Bindings[] = {
    { "headImgUrl", nullptr },
    { "childName", "请输入学生姓名" },
    { "nameSpelling", "请输入学生姓名拼音" },
    { "oldName", nullptr },
    { "identifyType", "请输入证件类型" },
    { "identify", "请输入证件号码" },
    { "sex", "请选择性别" },
    { "birthdayStr", "请选择出生日期" },
    { "admissionDateStr", "请输入入园时间" },
    { "gradeId", nullptr },
    { "gradeStr", "请输入所在年级" },
    { "classId", nullptr },
    { "className", "请输入所在班级" },
    { "studyMode", "请输入就读方式" },
    { "bloodType", nullptr },
    { "health", "请输入健康状态" },
    { "height", "请输入身高" },
    { "weight", "请输入体重" },
};

constexpr double kStep1DaySeconds = 86400;
// A birth date less than this many days back is taken for a typing slip.
constexpr double kStep1YoungestDays = -60;
// Negated in dressRow, so the birthday row gets a default date 20 years before now.
constexpr int kStep1DefaultBirthYearsBack = 20;

} // namespace

std::shared_ptr<BabyFileViewControllerStep1> BabyFileViewControllerStep1::openChildDetailViewControllerStep1(
    const std::shared_ptr<ui::ViewController>& from)
{
    return showBaseViewControllerWithNavBar<BabyFileViewControllerStep1>(from);
}

std::span<const BabyFileStepViewController::Row> BabyFileViewControllerStep1::rows() const
{
    return kStep1Rows;
}

std::span<const BabyFileStepViewController::Binding> BabyFileViewControllerStep1::bindings() const
{
    return kStep1Bindings;
}

void BabyFileViewControllerStep1::dressRow(DataItem& row)
{
    const std::string key = DataItemFormData::formKey(row);
    if (key == "headImgUrl") {
        // setupFormData fills the rows anew from the table, so the picked picture is kept in
        // headImage_ and set again here; before a pick the row gets just the default picture.
        if (headImage_)
            DataItemFormData::setCellImage(row, headImage_);
        DataItemFormData::setCellPlaceHolderImage(row, ImageMine::mine_baby_square_headpic_default());
        DataItemFormData::setCellErrorImage(row, ImageMine::mine_baby_square_headpic_default());
    } else if (key == "birthdayStr") {
        DataItemFormData::setCellDefaultDate(
            row, NSDateCustomInterval::dateWithYearIntervalSinceNow(-kStep1DefaultBirthYearsBack));
    }
}

// The dictionary pickers get a weak pointer, which by itself does not keep this page alive. Their
// pick comes back in dictType and the class pick in dictItem; a key without a branch opens
// nothing.
void BabyFileViewControllerStep1::onRowTapped(const std::string& formKey)
{
    auto self = os::sharedSelf(this);
    std::weak_ptr<DictionaryViewControllerDelegate> delegate = self;
    if (formKey == "identifyType")
        DictionaryViewController::openCertificatePicker(sharedController(), delegate);
    else if (formKey == "gradeStr")
        DictionaryViewController::openGradePicker(sharedController(), delegate);
    else if (formKey == "className")
        GetClassViewController::openGetClassViewController(sharedController(), gradeId_, UserInfo::schoolId(), self);
    else if (formKey == "studyMode")
        DictionaryViewController::openStudyModePicker(sharedController(), delegate);
    else if (formKey == "bloodType")
        DictionaryViewController::openBloodTypePicker(sharedController(), delegate);
    else if (formKey == "health")
        DictionaryViewController::openhealthPicker(sharedController(), delegate);
}

// One callback serves five pickers, and the type tells which key to write. A null entry becomes an
// empty text that is written like a pick, whereas dictItem writes nothing on null.
void BabyFileViewControllerStep1::dictType(DictionaryViewController&, std::int32_t type, const DataItemPtr& entry)
{
    const std::string value = entry ? entry->getString("value") : std::string();
    switch (type) {
    case DictionaryViewController::kCertificate:
        writePick("identifyType", value);
        break;
    case DictionaryViewController::kGrade:
        // Kept as a member besides the form key because onRowTapped hands it to the class picker.
        gradeId_ = entry ? entry->getString("id") : std::string();
        writePick("gradeId", gradeId_);
        writePick("gradeStr", value);
        break;
    case DictionaryViewController::kStudyMode:
        writePick("studyMode", value);
        break;
    case DictionaryViewController::kBloodType:
        writePick("bloodType", value);
        break;
    case DictionaryViewController::kHealth:
        writePick("health", value);
        break;
    default:
        break;
    }
    setupFormData();
}

void BabyFileViewControllerStep1::dictItem(GetClassViewController&, const DataItemPtr& entry)
{
    if (entry) {
        writePick("classId", entry->getString("id"));
        writePick("className", entry->getString("value"));
    }
    setupFormData();
}

void BabyFileViewControllerStep1::onCellImageChanged(const DataItemPtr& row)
{
    if (!row)
        return;
    // Stored before the upload, since uploadHeadImage reads the picture from headImage_ and
    // returns at once when it is null.
    headImage_ = DataItemFormData::cellImage(*row);
    uploadHeadImage();
}

void BabyFileViewControllerStep1::uploadHeadImage()
{
    if (!headImage_)
        return;
    const std::string bytes = UIImageORV::postImageData(UIImageORV::croppedNetworkPostImage(headImage_));
    ApiUpload::getImageUrl(kHeadPictureUploadType, DataBytes(bytes.begin(), bytes.end()),
        os::bindWeak(this, [](BabyFileViewControllerStep1& page, const auto&, const DataResultPtr& reply) {
            // On an error headImgUrl_ keeps the address of an earlier upload, so a later save
            // still sends that one; without an earlier upload it stays empty.
            if (reply->hasError()) {
                Tips::showTipsAutoHidden(reply->message());
                return;
            }
            const auto detail = reply->detailinfo();
            // A reply without detail empties the address, which savedItem and dataHasChanged then
            // treat as no uploaded picture.
            page.headImgUrl_ = detail ? detail->getString("imgUrl") : std::string();
        }));
}

// Runs before the change test, so dates that break a rule stop the save even when nothing was
// edited.
bool BabyFileViewControllerStep1::checkBeforeChange()
{
    const auto birthday = NSStringConversion::toDate(formData()->getFormValue("birthdayStr"));
    const auto admission = NSStringConversion::toDate(formData()->getFormValue("admissionDateStr"));
    // The order is strict, so equal dates are refused, and a date that could not be read gets the
    // same tip. The use of birthday below relies on this return.
    if (!birthday || !admission || !(*admission > *birthday)) {
        Tips::showTipsAutoHidden("入园日期 需晚于 出生日期。");
        return false;
    }
    const double nowSeconds = os::Environment::current().clock().wallTime();
    const double birthSeconds = std::chrono::duration<double>(birthday->time_since_epoch()).count();
    // The difference is negative for a past date. Born 30 days ago gives -30, which is above -60
    // and stops the save; 90 days ago gives -90 and passes, as does exactly 60. A future date
    // gives a positive number and is stopped too.
    if ((birthSeconds - nowSeconds) / kStep1DaySeconds > kStep1YoungestDays) {
        Tips::showTipsAutoHidden("宝宝出生日期可能有误。");
        return false;
    }
    return true;
}

bool BabyFileViewControllerStep1::dataHasChanged()
{
    // A picture uploaded on this page counts as a change until the page closes.
    return BabyFileStepViewController::dataHasChanged() || !headImgUrl_.empty();
}

// Compares with the last saved address instead of testing for an empty one. After uploading A and
// saving it both members hold A, so the picture no longer counts as unsaved, while dataHasChanged
// still returns true.
bool BabyFileViewControllerStep1::hasUnsavedEdits()
{
    return BabyFileStepViewController::hasUnsavedEdits() || headImgUrl_ != savedHeadImgUrl_;
}

void BabyFileViewControllerStep1::onSaved(const DataItem&)
{
    savedHeadImgUrl_ = headImgUrl_;
}

// Settles the picture key whatever the base item holds: an uploaded address is sent, otherwise the
// key is taken out, so a save without an upload sends no picture address.
DataItemPtr BabyFileViewControllerStep1::savedItem()
{
    auto item = BabyFileStepViewController::savedItem();
    if (headImgUrl_.empty())
        item->remove("headImgUrl");
    else
        item->setString(headImgUrl_, "headImgUrl");
    return item;
}

void BabyFileViewControllerStep1::goNext()
{
    BabyFileViewControllerStep2::openBabyFileViewControllerStep2(sharedController());
}
