/*
 * Collects a new user's profile in a form whose rows depend on the role, and turns it into the
 * record that the password page receives. Picked pictures are uploaded at once, and their
 * addresses wait in members until the record is built. A picked institution is stored too, and the
 * rows are then built again. Both the next and the skip button end in registrationRecord, which
 * differs only by its flag. The role, phone and proof must be set before the view loads.
 */
#include "PerfectDataViewController.h"

#include "SettingPassordViewController.h"
#include "teacher/pages/account/AccountSession.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "kit/util/UIImage+ORV.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "shared/api/ApiUpload.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/form/view/UIORVEditToolbar.h"
#include "shared/image/ImageCommon.h"
#include "shared/pages/common/ProviderDictViewController.h"

namespace {

constexpr const char* kHeadKey = "headImgUrl";
constexpr const char* kLicenceKey = "businessImgUrl";
constexpr const char* kProviderNameKey = "providerName";

// These numbers go to setCellType as they are and decide which kind of cell shows a row, so they
// must agree with the types the form view knows.
constexpr std::int32_t kPictureRow = 11;
constexpr std::int32_t kTitleInputRow = 7;
constexpr std::int32_t kSexRow = 5;
constexpr std::int32_t kTitleValueRow = 9;
constexpr std::int32_t kMultiInputRow = 17;

bool isLeader(std::int32_t roleId)
{
    return roleId == 1;
}

// True for the roles that type in their organisation's name and describe it; role 2 picks an
// existing one from a list instead.
bool describesOrganisation(std::int32_t roleId)
{
    return roleId == 1 || roleId == 3;
}

} // namespace

std::shared_ptr<PerfectDataViewController> PerfectDataViewController::openWithPerfectDataViewController(
    const std::shared_ptr<ui::ViewController>& from, std::int32_t roleId, const std::string& phone, PhoneProof proof)
{
    // The rows depend on the role, so both are set before the page's view loads.
    auto page = create<PerfectDataViewController>();
    page->roleId_ = roleId;
    page->phone_ = phone;
    page->proof_ = std::move(proof);
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

// The form is made here because viewDidLoad uses formView_ and formData_ without testing them.
void PerfectDataViewController::init()
{
    BaseViewController::init();
    formView_ = FormView::create();
    formData_ = formView_->formData();
}

void PerfectDataViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("完善资料");
    // The bound keys must match the rows that buildRows adds, so the two role tests here are
    // repeated there. Role 2 gets four keys, role 3 gets five with the description, and role 1
    // gets six with the licence as well.
    formData_->bindKey(kHeadKey, std::string("请上传自己的头像"));
    formData_->bindKey("nickName", std::string("请输入昵称"));
    formData_->bindKey("sex", std::nullopt);
    formData_->bindKey(kProviderNameKey, std::string("请输入机构名称"));
    if (isLeader(roleId_))
        formData_->bindKey(kLicenceKey, std::string("请上传营业执照"));
    if (describesOrganisation(roleId_))
        formData_->bindKey("desc", std::string("请输入机构介绍"));

    formView_->setFrame(view()->bounds());
    formView_->setCtrl(os::sharedSelf(this));
    view()->addSubview(formView_);
    buildRows();
}

// Runs when the view loads and again after an institution is picked. The rows are made anew each
// time, while the footer and toolbar are made once.
void PerfectDataViewController::buildRows()
{
    auto section = formView_->formSection();
    DataItemFormData::into(DataItemFormData::sectionItem(), *section);
    // Fetches the form's item for a key, gives it a title and cell type and appends it to the
    // section, so the order of the calls is the order on the page. The item is returned for
    // settings that only some rows need.
    auto add = [&](const char* key, const char* title, std::int32_t type) {
        auto row = formView_->itemWithFormKey(key);
        DataItemFormData::setCellTitle(*row, title);
        DataItemFormData::setCellType(*row, type);
        DataItemFormData::into(row, *section);
        return row;
    };
    add(kHeadKey, "头像", kPictureRow);
    auto nick = add("nickName", "昵称", kTitleInputRow);
    DataItemFormData::setPlaceholder(*nick, "请输入昵称");
    DataItemFormData::setInputChinese(*nick, true);
    add("sex", "性别", kSexRow);
    if (describesOrganisation(roleId_)) {
        auto provider = add(kProviderNameKey, "机构名称", kTitleInputRow);
        DataItemFormData::setPlaceholder(*provider, "请输入机构名称");
        DataItemFormData::setInputChinese(*provider, true);
    } else {
        // Role 2 cannot type here: the row shows a value, and a tap on it leads through
        // selectedIndexPath to the institution list.
        auto provider = add(kProviderNameKey, "机构名称", kTitleValueRow);
        DataItemFormData::setPlaceholder(*provider, "请选择机构");
        DataItemFormData::setHasArrow(*provider, true);
    }
    if (isLeader(roleId_)) {
        auto licence = add(kLicenceKey, "营业执照", kPictureRow);
        DataItemFormData::setCellErrorImage(*licence, ImageCommon::placeholder_square_error());
    }
    if (describesOrganisation(roleId_)) {
        auto desc = add("desc", "机构介绍", kMultiInputRow);
        DataItemFormData::setSubTitle(*desc, "机构介绍");
        DataItemFormData::setPlaceholder(*desc, "机构介绍信息");
        DataItemFormData::setSubPlaceholder(*desc, "机构介绍信息");
        DataItemFormData::setInputChinese(*desc, true);
        DataItemFormData::setInputMaxCnWordsCount(*desc, 200);
    }
    formView_->reloadData();
    // A rebuild stops here. Without this test each picked institution would put another toolbar on
    // the page and replace both buttons.
    if (nextButton_)
        return;

    const double w = view()->frame().width();
    auto footer = ui::View::create({ 0, 0, w, 160 });
    nextButton_ = AccountSession::greenButton("下一步", 30, w, 44, 22);
    nextButton_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &PerfectDataViewController::submitData));
    footer->addSubview(nextButton_);
    skipButton_ = AccountSession::greenButton("跳过", nextButton_->frame().maxY() + 10, w, 44, 22);
    skipButton_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &PerfectDataViewController::jumpPass));
    footer->addSubview(skipButton_);
    formView_->setTableFooterView(footer);
    toolbar_ = UIORVEditToolbar::initWithListView(formView_);
    if (toolbar_)
        view()->addSubview(toolbar_);
}

// Starts an upload as soon as a picture row changes. Other rows, and a row whose picture is
// missing, are ignored.
void PerfectDataViewController::onCellImageChanged(const DataItemPtr& row)
{
    const std::string key = DataItemFormData::formKey(*row);
    if (key != kHeadKey && key != kLicenceKey)
        return;
    auto picture = DataItemFormData::cellImage(*row);
    if (!picture)
        return;
    const std::string jpeg = UIImageORV::postImageData(UIImageORV::croppedNetworkPostImage(picture));
    // The key is captured by value because the reply comes back later and must still know which of
    // the two addresses it fills. The proof goes along because no session exists at this stage.
    ApiUpload::getImageUrl(key == kHeadKey ? kHeadUploadType : kLicenceUploadType, DataBytes(jpeg.begin(), jpeg.end()),
        proof_,
        os::bindWeak(
            this, [key](PerfectDataViewController& page, const MultiPartRequestPtr&, const DataResultPtr& reply) {
                page.uploadFinished(key, reply);
            }));
}

void PerfectDataViewController::uploadFinished(const std::string& formKey, const DataResultPtr& reply)
{
    if (!reply)
        return;
    if (reply->hasError()) {
        // The row keeps the picked picture and still counts as filled.
        Tips::showTipsAutoHidden(reply->message());
        return;
    }
    // A good reply without detail leaves the address empty, and registrationRecord then omits its
    // key.
    std::string& address = formKey == kHeadKey ? headImageUrl_ : businessImageUrl_;
    address = reply->detailinfo() ? reply->detailinfo()->getString("imgUrl") : std::string();
}

// Only the organisation name row reacts; taps on other rows do nothing here. The page passes
// itself along to receive the choice in onPickedProviderDict.
void PerfectDataViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (!row || DataItemFormData::formKey(*row) != kProviderNameKey)
        return;
    ProviderDictViewController::openProviderDictViewController(sharedController(), os::sharedSelf(this), proof_);
}

// The id and the shown name are kept apart: the row displays the name, while providerId_ goes into
// the record. A null item changes nothing.
void PerfectDataViewController::onPickedProviderDict(const DataItemPtr& item)
{
    if (!item)
        return;
    providerId_ = item->getString("id");
    formData_->setString(item->getString("value"), kProviderNameKey);
    formData_->setString(providerId_, "providerId");
    // buildRows only adds rows, so the old ones are cleared first. The name is already in the form
    // data by then, ready for the new row.
    formView_->clearFormItems();
    buildRows();
}

// Starts from the form's own values and adds what the form does not hold. For a leader whose head
// picture was uploaded but whose licence upload failed, the finished record has skipType 0 and an
// "image" address, but no "businessImg" key.
DataItemPtr PerfectDataViewController::registrationRecord(bool skipped) const
{
    auto record = formView_->postItem();
    // The picture rows hold the picked picture's size, not an address: the
    // addresses go under their own keys.
    record->remove(kHeadKey);
    record->remove(kLicenceKey);
    record->setString(phone_, "phone");
    record->setInt(roleId_, "roleId");
    record->setInt(skipped ? 1 : 0, "skipType");
    // The account is made for whoever checked the phone's code: the proof
    // pair of that check goes with the record.
    record->setString(proof_.userId, "userId");
    record->setString(proof_.userToken, "userToken");
    // A skipped profile still carries the phone, the role and the proof, which the account needs,
    // along with whatever postItem returned. The uploaded addresses are not added.
    if (skipped)
        return record;
    if (!headImageUrl_.empty())
        record->setString(headImageUrl_, "image");
    if (!businessImageUrl_.empty())
        record->setString(businessImageUrl_, "businessImg");
    if (!providerId_.empty())
        record->setString(providerId_, "providerId");
    return record;
}

// Editing is ended before the form is tested. If the form reports an empty value, the page stays
// open and no record is built.
void PerfectDataViewController::submitData()
{
    view()->endEditing(true);
    if (formData_->hasEmptyValue())
        return;
    // The uploads are not awaited: a picture whose upload has not succeeded
    // by now goes without its address.
    SettingPassordViewController::openWithPhone(sharedController(), registrationRecord(false));
}

// Goes on without testing the form, so a profile with empty rows passes; skipType 1 marks it in
// the record.
void PerfectDataViewController::jumpPass()
{
    SettingPassordViewController::openWithPhone(sharedController(), registrationRecord(true));
}
