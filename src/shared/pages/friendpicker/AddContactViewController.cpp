#include "AddContactViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/tips/Tips.h"
#include "shared/api/ApiGroup.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/form/view/UIORVEditToolbar.h"
#include "shared/util/ContentShareUtil.h"
#include "shared/util/ViewUtil.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"
#include "platform/services/PhoneNumber.h"
#include "platform/ui/Button.h"

namespace {

constexpr std::int32_t kInviteInputCell = 8;

} // namespace

void AddContactViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("邀请亲友");
    listView_ = FormView::create(view()->bounds());
    listView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    listView_->setCtrl(os::sharedSelf(this));
    view()->addSubview(listView_);
    setupFormSettings();
    setupFormData();
    createFooterView();
    listView_->reloadData();
    listView_->layoutIfNeeded();
    toolbar_ = UIORVEditToolbar::initWithListView(listView_);
    view()->addSubview(toolbar_);
}

void AddContactViewController::setupFormSettings()
{
    listView_->formData()->bindKey("nickName", std::nullopt);
    listView_->formData()->bindKey("phone", std::nullopt);
}

void AddContactViewController::setupFormData()
{
    auto section = listView_->formSection();
    DataItemFormData::into(DataItemFormData::sectionItem(), *section);

    auto nickName = listView_->itemWithFormKey("nickName");
    DataItemFormData::setCellType(*nickName, kInviteInputCell);
    DataItemFormData::setCellTitle(*nickName, "亲友昵称");
    DataItemFormData::setPlaceholder(*nickName, "亲友昵称,比如宝宝的叔叔");
    DataItemFormData::setInputChinese(*nickName, true);
    DataItemFormData::into(nickName, *section);

    auto phone = listView_->itemWithFormKey("phone");
    DataItemFormData::setCellType(*phone, kInviteInputCell);
    DataItemFormData::setCellTitle(*phone, "手机号码");
    DataItemFormData::setPlaceholder(*phone, "亲友的手机号");
    DataItemFormData::setInputNumeric(*phone, true);
    DataItemFormData::into(phone, *section);
}

void AddContactViewController::createFooterView()
{
    const double width = view()->bounds().size.width;
    auto footer = ui::View::create({ 0, 0, width, 50 });
    inviteButton_ = ViewUtil::buttonOrange(
        "马上邀请", { width - 20, 40 }, os::bindWeak(this, &AddContactViewController::submitData));
    inviteButton_->setFrame({ 10, 10, width - 20, 40 });
    footer->addSubview(inviteButton_);
    listView_->setTableFooterView(footer);
}

void AddContactViewController::submitData()
{
    view()->endEditing(true);
    auto post = listView_->postItem();
    const std::string nickName = post->getString("nickName");
    // The number goes to the service in the one form numbers are compared in.
    const std::string phone = services::PhoneNumber::normalized(post->getString("phone"));
    if (nickName.empty()) {
        Tips::showTipsAutoHidden("请输入亲友昵称");
        return;
    }
    if (phone.empty()) {
        Tips::showTipsAutoHidden("请输入亲友的手机号");
        return;
    }
    Tips::showTips("处理中,请稍等...");
    request_ = ApiGroup::addFriend(nickName, phone, std::nullopt,
        [weak = os::weakSelf(this), nickName, phone](const DataSilentLoaderPtr&, const DataResultPtr& result) {
            if (auto self = weak.lock())
                self->onReply(result, nickName, phone);
            else if (result)
                Tips::showTipsAutoHidden(result->message());
        });
}

void AddContactViewController::onReply(
    const DataResultPtr& result, const std::string& nickName, const std::string& phone)
{
    request_.reset();
    if (!result)
        return;
    if (result->hasError()) {
        Tips::showTipsAutoHidden(result->message());
        return;
    }
    if (result->detailinfo()->getBool("redirect")) {
        // A number the service does not know yet: the friend is invited instead.
        ContentShareUtil::inviteUser(sharedController(), kInviteFriend, phone, nickName, "");
        return;
    }
    Tips::showTipsAutoHidden(result->message());
    os::Environment::current().notificationCenter().post(kNotify);
    closeViewController();
}
