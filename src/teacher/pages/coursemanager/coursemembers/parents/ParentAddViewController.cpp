#include "ParentAddViewController.h"

#include "ChooseChildrenViewController.h"
#include "MemberPicks.h"
#include "teacher/pages/coursemanager/coursemembers/MemberForm.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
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
#include "shared/pages/dict/DictViewController.h"
#include "shared/util/ViewUtil.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"
#include "platform/services/PhoneNumber.h"
#include "platform/ui/Button.h"

#include <tuple>

namespace parent_add_page {

enum : std::int32_t { kInputRow = 7, kValueRow = 9 };

} // namespace parent_add_page

std::shared_ptr<ParentAddViewController> ParentAddViewController::openWidthCourseId(
    const std::shared_ptr<ui::ViewController>& from, const std::string& courseId, const std::string& courseTitle,
    const std::string& childId, const std::string& childName)
{
    return openForCourseChild<ParentAddViewController>(from, courseId, courseTitle, childId, childName);
}

void ParentAddViewController::init()
{
    BaseViewController::init();
    pickedUsers_ = DataItemArray::create();
    formView_ = FormView::create();
    formView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
}

void ParentAddViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("添加家长");
    MemberPicks::checkPickedUsers(*pickedUsers_, childId_, childName_);
    formView_->setFrame(view()->bounds());
    formView_->setCtrl(os::sharedSelf(this));
    view()->addSubview(formView_);
    auto form = formView_->formData();
    form->bindKey("realName", std::string("请输入家长姓名"));
    form->bindKey("phone", std::string("请输入家长手机号"));
    form->bindKey("childrenIds", std::string("请选择家长对应的学生"));
    form->bindKey("relationshipId", std::nullopt);
    form->bindKey("relationshipValue", std::string("请选择家长与学生的关系"));
    form->bindKey("remark", std::nullopt);
    form->setString(pickedUsers_->getItemJoinedKeys("id"), "childrenIds");
    setupFormData();
}

void ParentAddViewController::setupFormData()
{
    using namespace parent_add_page;
    auto section = formView_->formSection();
    section->setSectionStatus(SectionDataStatusLoaded);
    formView_->clearFormItems();
    auto add = [&section](const DataItemPtr& row) { DataItemFormData::into(row, *section); };
    auto row = [this](const char* key, const char* title, std::int32_t type) {
        return MemberForm::titledRow(*formView_, key, title, type);
    };

    auto name = row("realName", "家长姓名", kInputRow);
    DataItemFormData::setInputChinese(*name, true);
    DataItemFormData::setPlaceholder(*name, "请输入");
    add(name);

    auto phone = row("phone", "家长手机", kInputRow);
    DataItemFormData::setInputNumeric(*phone, true);
    DataItemFormData::setPlaceholder(*phone, "请输入");
    add(phone);

    auto children = row("childrenIds", "对应的学生", kValueRow);
    DataItemFormData::setCellValue(*children, pickedUsers_->getItemJoinedKeys("realName"));
    DataItemFormData::setValueColor(*children, *UIColorORV::fromString("#6600CC"));
    DataItemFormData::setPlaceholder(*children, "请选择");
    DataItemFormData::setHasArrow(*children, true);
    add(children);

    auto relation = row("relationshipValue", "与学生的关系", kValueRow);
    DataItemFormData::setPlaceholder(*relation, "请选择");
    DataItemFormData::setHasArrow(*relation, true);
    add(relation);

    add(MemberForm::remarkRow(*formView_));

    formView_->reloadData();
    if (saveButton_)
        return;
    std::tie(saveButton_, toolbar_) = FormPage::addButtonFooter(formView_, *view(), formView_->bounds().size.width,
        "保存", os::bindWeak(this, &ParentAddViewController::submitData));
}

void ParentAddViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (!row)
        return;
    auto self = os::sharedSelf(this);
    const std::string key = DataItemFormData::formKey(*row);
    if (key == "childrenIds") {
        ChooseChildrenViewController::openWidthCourseId(
            sharedController(), courseId_, courseTitle_, childId_, childName_, pickedUsers_, self);
    } else if (key == "relationshipValue") {
        if (auto picker = DictViewController::openRelationPicker(sharedController(), self))
            picker->setTitle("与学生的关系");
    }
}

void ParentAddViewController::dictType(DictViewController&, std::int32_t, const DataItemPtr& dictItem)
{
    if (!dictItem)
        return;
    auto form = formView_->formData();
    form->setString(dictItem->getString("id"), "relationshipId");
    form->setString(dictItem->getString("value"), "relationshipValue");
    formView_->reloadData();
}

void ParentAddViewController::onChooseChildrenViewController(
    ChooseChildrenViewController&, const DataItemArrayPtr& pickedUsers)
{
    pickedUsers_ = pickedUsers ? pickedUsers->copy() : DataItemArray::create();
    formView_->formData()->setString(pickedUsers_->getItemJoinedKeys("id"), "childrenIds");
    MemberPicks::checkPickedUsers(*pickedUsers_, childId_, childName_);
    setupFormData();
}

void ParentAddViewController::submitData()
{
    view()->endEditing(true);
    auto form = formView_->formData();
    // A second tap while the save runs would add the parent twice.
    if (form->hasEmptyValue() || saving_)
        return;
    Tips::showTips("处理中,请稍等...");
    auto post = DataItemFormData::itemWithUserInfo();
    for (const char* key : { "realName", "phone", "childrenIds", "relationshipId", "relationshipValue", "remark" })
        post->setString(form->getFormValue(key), key);
    // The number goes in its one form, whichever way it was typed.
    post->setString(services::PhoneNumber::normalized(form->getFormValue("phone")), "phone");
    post->setString(courseId_, "courseId");
    saving_ = true;
    request_ = ApiProvider::createRelativeInfo(post,
        os::bindWeak(
            this, [](ParentAddViewController& page, const auto&, const DataResultPtr& reply) { page.onSaved(reply); }));
}

void ParentAddViewController::onSaved(const DataResultPtr& reply)
{
    request_.reset();
    saving_ = false;
    if (MemberForm::announceSaved(reply, kNotify))
        closeViewController();
}
