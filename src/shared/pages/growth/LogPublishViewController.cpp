#include "LogPublishViewController.h"

#include "LogViewController.h"
#include "PublishButtonView.h"

#include "kit/app/AppUtil.h"
#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiDict.h"
#include "shared/api/ApiGrowth.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/form/view/UIORVEditToolbar.h"
#include "shared/image/ImageCommon.h"
#include "shared/util/UserInfo.h"
#include "shared/util/ViewUtil.h"
#include "shared/view/ChildrenSelector.h"

#include <cstdlib>

namespace {

constexpr std::int32_t kGrowthTextCell = 4;
constexpr std::int32_t kGrowthPicturesCell = 3;
constexpr std::int32_t kGrowthTitleValueCell = 9;

} // namespace

std::shared_ptr<LogPublishViewController> LogPublishViewController::openLogPublishViewController(
    const std::string& studentId)
{
    auto from = ControllerPresenter::topController();
    auto page = create<LogPublishViewController>();
    page->studentId_ = studentId;
    // The child whose timeline opened the form is the one it is written for,
    // until the picker chooses others.
    page->studentIds_ = studentId;
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

void LogPublishViewController::init()
{
    BaseViewController::init();
    initFormSettings();
}

void LogPublishViewController::initFormSettings()
{
    formView_ = FormView::create();
    formData_ = formView_->formData();
    formData_->bindKey("messageContent", std::nullopt);
    formData_->bindKey("imgUrls", std::nullopt);
    if (UserInfo::isProviderApp())
        formData_->bindKey("classFlag", std::nullopt);
}

void LogPublishViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("发布成长记录");
    navigationItem().setRightBarButtonItem(
        ViewUtil::barButton("发布", os::bindWeak(this, &LogPublishViewController::onPublished)));
    formView_->setFrame(view()->bounds());
    formView_->setCtrl(std::static_pointer_cast<ListViewDelegate>(os::sharedSelf(this)));
    view()->addSubview(formView_);
    formView_->setTableFooterView(buildFootView());
    initFormData();
    editToolbar_ = UIORVEditToolbar::initWithListView(formView_);
    view()->addSubview(editToolbar_);
}

void LogPublishViewController::initFormData()
{
    auto section = formView_->formSection();
    section->setSectionStatus(SectionDataStatusLoaded);
    formView_->clearFormItems();
    auto text = formView_->itemWithFormKey("messageContent");
    DataItemFormData::setCellType(*text, kGrowthTextCell);
    DataItemFormData::setCellTitle(*text, "正文");
    DataItemFormData::setInputMaxCnWordsCount(*text, kGrowthMaxWords);
    DataItemFormData::setPlaceholder(*text, "编辑内容......");
    DataItemFormData::into(text, *section);
    auto pictures = formView_->itemWithFormKey("imgUrls");
    DataItemFormData::setCellType(*pictures, kGrowthPicturesCell);
    DataItemFormData::setUploadImageType(*pictures, kGrowthUploadType);
    DataItemFormData::setMaxUploadImages(*pictures, 9);
    DataItemFormData::into(pictures, *section);
    if (UserInfo::isProviderApp()) {
        auto children = formView_->itemWithFormKey("classFlag");
        DataItemFormData::setCellType(*children, kGrowthTitleValueCell);
        DataItemFormData::setCellTitle(*children, "选择学生");
        DataItemFormData::setPlaceholder(*children, "请选择学生");
        DataItemFormData::setHasArrow(*children, true);
        DataItemFormData::setIsRequired(*children, true);
        DataItemFormData::setChecked(*children, true);
        DataItemFormData::into(children, *section);
    }
    DataItemFormData::into(DataItemFormData::sectionItem(), *section);
    formView_->reloadData();
}

std::shared_ptr<ui::View> LogPublishViewController::buildFootView()
{
    const double w = view()->bounds().size.width;
    auto foot = ui::View::create({ 0, 0, w, 44 });
    foot->setBackgroundColor(ui::Color::white());
    auto label = ui::Label::create({ 10, 12, 40, 20 });
    label->setFont(ui::Font::systemFont(12));
    label->setText("分组");
    foot->addSubview(label);
    triangle_ = ui::ImageView::create({ w - 10 - 9, (44 - 9) / 2.0, 9, 9 });
    triangle_->setContentMode(ui::ContentMode::ScaleAspectFit);
    triangle_->setImage(ImageCommon::common_arrow());
    foot->addSubview(triangle_);
    rightBtn_ = PublishButtonView::initWithFrame({});
    rightBtn_->setFrame({ w - 25 - 50, 0, 50, 44 });
    rightBtn_->setText(GrowthRecordTypes::kOtherTitle);
    rightBtn_->setUserInteractionEnabled(false);
    foot->addSubview(rightBtn_);
    UIViewMisc::setTapGesture(
        *foot, {}, os::bindWeak(this, [](LogPublishViewController& page, ui::GestureRecognizer&) { page.onTap(); }));
    return foot;
}

void LogPublishViewController::onTap(PublishButtonView&)
{
    onTap();
}

void LogPublishViewController::onTap()
{
    const bool wasOpen = rightSelect_;
    rightSelect_ = !rightSelect_;
    if (wasOpen) {
        triangle_->setImage(ImageCommon::common_trangle_gray_right());
        return;
    }
    triangle_->setImage(ImageCommon::common_trangle_gray_down());
    loadDictData();
}

void LogPublishViewController::loadDictData()
{
    ApiDict::getDict(GrowthRecordTypes::kDictType,
        os::bindWeak(this, [](LogPublishViewController& self, const DataSilentLoaderPtr&, const DataResultPtr& reply) {
            if (!reply || reply->hasError())
                return;
            self.choices_ = GrowthRecordTypes::entriesOf(reply->items());
            if (self.choices_.size() > kMaxTypes)
                self.choices_.resize(kMaxTypes);
            std::vector<std::string> titles;
            for (const auto& entry : self.choices_)
                titles.push_back(entry.value);
            auto window = AppUtil::getWindow();
            if (!window)
                return;
            self.typeSheet_ = ui::ActionSheet::create({}, std::string("取消"), std::nullopt, titles);
            self.typeSheet_->setClickHandler(
                os::bindWeak(&self, [](LogPublishViewController& page, ui::ActionSheet& sheet, int index) {
                    page.chooseType(index == sheet.cancelButtonIndex() ? -1 : index);
                }));
            self.typeSheet_->showInView(*window);
        }));
}

void LogPublishViewController::chooseType(int index)
{
    if (index >= 0 && std::size_t(index) < choices_.size()) {
        rightBtn_->setText(choices_[std::size_t(index)].value);
        type_ = choices_[std::size_t(index)].id;
    }
    triangle_->setImage(ImageCommon::common_trangle_gray_right());
    rightSelect_ = !rightSelect_;
    typeSheet_.reset();
}

void LogPublishViewController::selectedIndexPath(ListView&, ui::IndexPath)
{
    ChildrenSelector::showClassSelector(os::sharedSelf(this));
}

void LogPublishViewController::selector(ChildrenSelector&, const std::string& ids)
{
    studentIds_ = ids;
}

void LogPublishViewController::onPublished()
{
    if (auto v = view())
        v->endEditing(true);
    auto post = formData_->getPostItem();
    const std::string text = post->getString("messageContent");
    const std::string pictures = NSStringMisc::trim(post->getString("imgUrls"));
    if (text.empty() && pictures.empty()) {
        Tips::showTipsAutoHidden("文字和图片至少应填一项");
        return;
    }
    Tips::showTips("处理中，请稍等...");
    const std::int32_t type = std::atoi(type_.c_str());
    auto done = os::bindWeak(
        this, [](LogPublishViewController& page, const DataSilentLoaderPtr&, const DataResultPtr& reply) {
            if (!reply)
                return;
            if (reply->message().empty())
                Tips::hiddenTips();
            else
                Tips::showTipsAutoHidden(reply->message());
            if (reply->hasError())
                return;
            os::Environment::current().notificationCenter().post(LogViewController::kPublishNotify);
            page.closeViewController(true);
        });
    if (UserInfo::isProviderApp()) {
        ApiText ids = studentIds_.empty() ? ApiText() : ApiText(studentIds_);
        ApiGrowth::sendGrowthRecord(type, ids, text, pictures, done);
    } else {
        ApiGrowth::sendGrowthRecord(type, text, pictures, done);
    }
}
