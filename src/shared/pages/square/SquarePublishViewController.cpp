#include "SquarePublishViewController.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/NavigationItem.h"
#include "shared/api/ApiSquare.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/form/view/UIORVEditToolbar.h"
#include "shared/util/LoginGate.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr std::int32_t kSquareTextCell = 4;
constexpr std::int32_t kSquarePicturesCell = 3;

} // namespace

void SquarePublishViewController::init()
{
    BaseViewController::init();
    initFormSettings();
}

void SquarePublishViewController::initFormSettings()
{
    formView_ = FormView::create();
    formData_ = formView_->formData();
    formData_->bindKey("messageContent", std::nullopt);
    formData_->bindKey("imgUrls", std::nullopt);
}

void SquarePublishViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("发布到广场");
    navigationItem().setRightBarButtonItem(
        ViewUtil::barButton("发布", os::bindWeak(this, &SquarePublishViewController::submitData)));
    formView_->setFrame(view()->bounds());
    formView_->setCtrl(std::static_pointer_cast<ListViewDelegate>(os::sharedSelf(this)));
    view()->addSubview(formView_);
    initFormData();
    editToolbar_ = UIORVEditToolbar::initWithListView(formView_);
    view()->addSubview(editToolbar_);
}

void SquarePublishViewController::initFormData()
{
    auto section = formView_->formSection();
    section->setSectionStatus(SectionDataStatusLoaded);
    formView_->clearFormItems();
    DataItemFormData::into(DataItemFormData::sectionItem(), *section);
    auto text = formView_->itemWithFormKey("messageContent");
    DataItemFormData::setCellType(*text, kSquareTextCell);
    DataItemFormData::setInputMaxCnWordsCount(*text, kSquareMaxWords);
    DataItemFormData::setPlaceholder(*text, "说点什么吧...");
    DataItemFormData::into(text, *section);
    DataItemFormData::into(DataItemFormData::sectionItem(), *section);
    auto pictures = formView_->itemWithFormKey("imgUrls");
    DataItemFormData::setCellType(*pictures, kSquarePicturesCell);
    DataItemFormData::setUploadImageType(*pictures, kSquareUploadType);
    DataItemFormData::into(pictures, *section);
    DataItemFormData::into(DataItemFormData::sectionItem(), *section);
    formView_->reloadData();
}

void SquarePublishViewController::submitData()
{
    auto post = formData_->getPostItem();
    if (NSStringMisc::trim(post->getString("messageContent")).empty()
        && NSStringMisc::trim(post->getString("imgUrls")).empty()) {
        Tips::showTipsAutoHidden("文字或图片,至少填一个");
        return;
    }
    if (!LoginGate::checkLogin())
        return;
    Tips::showTips("处理中，请稍等...");
    ApiSquare::saveSquare(
        post, os::bindWeak(this, [](SquarePublishViewController& page, const auto&, const DataResultPtr& reply) {
            if (!reply || reply->message().empty())
                Tips::hiddenTips();
            else
                Tips::showTipsAutoHidden(reply->message());
            if (!reply || reply->hasError())
                return;
            os::Environment::current().notificationCenter().post(kSquarePublishSuccessNotify);
            page.closeViewController(true);
        }));
}
