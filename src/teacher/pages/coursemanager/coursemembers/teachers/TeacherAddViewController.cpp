#include "TeacherAddViewController.h"

#include "teacher/pages/coursemanager/coursemembers/MemberForm.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/tips/Tips.h"
#include "shared/api/ApiProvider.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormPage.h"
#include "shared/form/view/FormView.h"
#include "shared/form/view/UIORVEditToolbar.h"
#include "shared/util/ContentShareUtil.h"
#include "shared/util/ViewUtil.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"
#include "platform/services/PhoneNumber.h"
#include "platform/ui/Button.h"

#include <tuple>

namespace teacher_add_page {

enum : std::int32_t { kInputRow = 7 };
constexpr std::int32_t kInviteTeacher = 2;

} // namespace teacher_add_page

std::shared_ptr<TeacherAddViewController> TeacherAddViewController::openWidthCourseId(
    const std::shared_ptr<ui::ViewController>& from, const std::string& courseId)
{
    auto page = create<TeacherAddViewController>();
    page->courseId_ = courseId;
    page->showBaseViewController(from);
    return page;
}

void TeacherAddViewController::viewDidLoad()
{
    using namespace teacher_add_page;
    BaseViewController::viewDidLoad();
    setTitle("添加老师");
    formView_ = FormPage::fill(os::sharedSelf(this), *view());
    auto form = formView_->formData();
    form->bindKey("realName", std::string("请输入老师姓名"));
    form->bindKey("phone", std::string("请输入老师手机"));
    form->bindKey("remark", std::nullopt);

    auto section = formView_->formSection();
    section->setSectionStatus(SectionDataStatusLoaded);
    auto add = [&section](const DataItemPtr& row) { DataItemFormData::into(row, *section); };
    auto name = formView_->itemWithFormKey("realName");
    DataItemFormData::setCellTitle(*name, "老师姓名");
    DataItemFormData::setCellType(*name, kInputRow);
    DataItemFormData::setInputChinese(*name, true);
    DataItemFormData::setPlaceholder(*name, "请输入");
    add(name);
    auto phone = formView_->itemWithFormKey("phone");
    DataItemFormData::setCellTitle(*phone, "老师手机");
    DataItemFormData::setCellType(*phone, kInputRow);
    DataItemFormData::setInputNumeric(*phone, true);
    DataItemFormData::setPlaceholder(*phone, "请输入");
    add(phone);
    add(MemberForm::remarkRow(*formView_));
    formView_->reloadData();

    std::tie(saveButton_, toolbar_) = FormPage::addButtonFooter(formView_, *view(), formView_->bounds().size.width,
        "保存", os::bindWeak(this, &TeacherAddViewController::submitData));
}

void TeacherAddViewController::submitData()
{
    view()->endEditing(true);
    auto form = formView_->formData();
    // A second tap while the save runs would add the teacher twice.
    if (form->hasEmptyValue() || saving_)
        return;
    auto post = DataItemFormData::itemWithUserInfo();
    for (const char* key : { "realName", "phone", "remark" })
        post->setString(form->getFormValue(key), key);
    // The number goes in its one form, whichever way it was typed.
    post->setString(services::PhoneNumber::normalized(form->getFormValue("phone")), "phone");
    post->setString(courseId_, "courseId");
    Tips::showTips("处理中,请稍等...");
    saving_ = true;
    request_ = ApiProvider::createTeacherInfo(post,
        os::bindWeak(this,
            [](TeacherAddViewController& page, const auto&, const DataResultPtr& reply) { page.onSaved(reply); }));
}

void TeacherAddViewController::onSaved(const DataResultPtr& reply)
{
    request_.reset();
    saving_ = false;
    if (!MemberForm::announceSaved(reply, kNotify))
        return;
    if (reply->detailinfo() && reply->detailinfo()->getBool("redirect")) {
        auto form = formView_->formData();
        ContentShareUtil::inviteUser(sharedController(), teacher_add_page::kInviteTeacher, form->getFormValue("phone"),
            form->getFormValue("realName"), "");
        return;
    }
    closeViewController();
}
