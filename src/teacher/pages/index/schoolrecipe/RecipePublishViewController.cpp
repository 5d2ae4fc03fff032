#include "RecipePublishViewController.h"

#include "RecipePickerViewController.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "shared/api/ApiRecipe.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/form/view/UIORVEditToolbar.h"
#include "shared/util/ViewUtil.h"
#include "teacher/pages/login/HomeLoginViewController.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/NavigationItem.h"

namespace {

constexpr std::int32_t kRecipeTextCell = 4;
constexpr std::int32_t kRecipePicturesCell = 3;

} // namespace

std::shared_ptr<RecipePublishViewController> RecipePublishViewController::openRecipePublishViewController()
{
    return showBaseViewControllerWithNavBar<RecipePublishViewController>();
}

void RecipePublishViewController::init()
{
    BaseViewController::init();
    initFormSettings();
}

void RecipePublishViewController::initFormSettings()
{
    formView_ = FormView::create();
    formData_ = formView_->formData();
    formData_->bindKey("messageContent", std::nullopt);
    formData_->bindKey("imgUrls", std::nullopt);
}

void RecipePublishViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("发布食谱");
    navigationItem().setRightBarButtonItem(
        ViewUtil::barButton("发布", os::bindWeak(this, &RecipePublishViewController::onPublish)));
    formView_->setFrame(view()->bounds());
    formView_->setCtrl(std::static_pointer_cast<ListViewDelegate>(os::sharedSelf(this)));
    view()->addSubview(formView_);
    initFormData();
    editToolbar_ = UIORVEditToolbar::initWithListView(formView_);
    view()->addSubview(editToolbar_);
}

void RecipePublishViewController::initFormData()
{
    auto section = formView_->formSection();
    section->setSectionStatus(SectionDataStatusLoaded);
    formView_->clearFormItems();
    auto text = formView_->itemWithFormKey("messageContent");
    DataItemFormData::setCellType(*text, kRecipeTextCell);
    DataItemFormData::setInputMaxCnWordsCount(*text, kRecipeMaxWords);
    DataItemFormData::setPlaceholder(*text, "编辑内容......");
    DataItemFormData::into(text, *section);
    auto pictures = formView_->itemWithFormKey("imgUrls");
    DataItemFormData::setCellType(*pictures, kRecipePicturesCell);
    DataItemFormData::setUploadImageType(*pictures, kRecipeUploadType);
    DataItemFormData::into(pictures, *section);
    DataItemFormData::into(DataItemFormData::sectionItem(), *section);
    formView_->reloadData();
}

void RecipePublishViewController::onPublish()
{
    auto post = formData_->getPostItem();
    const std::string text = NSStringMisc::trim(post->getString("messageContent"));
    const std::string pictures = NSStringMisc::trim(post->getString("imgUrls"));
    if (text.empty() && pictures.empty()) {
        Tips::showTipsAutoHidden("文字或图片,至少填一个");
        return;
    }
    if (!HomeLoginViewController::checkLogin())
        return;
    Tips::showTips("处理中，请稍等...");
    ApiRecipe::saveRecipeMsg(text, pictures,
        os::bindWeak(this, [](RecipePublishViewController& page, const auto&, const DataResultPtr& reply) {
            if (reply->message().empty())
                Tips::hiddenTips();
            else
                Tips::showTipsAutoHidden(reply->message());
            if (reply->hasError())
                return;
            os::Environment::current().notificationCenter().post(
                RecipePickerViewController::kRecipePublishSuccessNotify);
            page.closeViewController(true);
        }));
}
