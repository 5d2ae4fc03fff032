#include "LogPublishViewController.h"

#include "LogViewController.h"
#include "PublishButtonView.h"

#include "kit/app/AppUtil.h"
#include "kit/category/ControllerPresenter.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiDict.h"
#include "shared/api/ApiGrowth.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/image/ImageCommon.h"
#include "shared/util/UserInfo.h"
#include "shared/view/ChildrenSelector.h"

#include <cstdlib>

namespace {

constexpr std::int32_t kGrowthTitleValueCell = 9;

} // namespace

std::shared_ptr<LogPublishViewController> LogPublishViewController::openLogPublishViewController(
    const std::shared_ptr<ui::ViewController>& from, const std::string& studentId)
{
    auto page = create<LogPublishViewController>();
    page->studentId_ = studentId;
    // The child whose timeline opened the form is the one it is written for,
    // until the picker chooses others.
    page->studentIds_ = studentId;
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

PublishFormViewController::Form LogPublishViewController::form() const
{
    Form form;
    form.title = "发布成长记录";
    form.maxWords = kGrowthMaxWords;
    form.placeholder = "编辑内容......";
    form.textTitle = "正文";
    form.uploadType = kGrowthUploadType;
    form.maxPictures = 9;
    form.emptyTip = "文字和图片至少应填一项";
    return form;
}

void LogPublishViewController::bindExtraKeys()
{
    if (UserInfo::isProviderApp())
        formData()->bindKey("classFlag", std::nullopt);
}

void LogPublishViewController::addExtraRows(SectionData& section)
{
    if (!UserInfo::isProviderApp())
        return;
    auto children = formView()->itemWithFormKey("classFlag");
    DataItemFormData::setCellType(*children, kGrowthTitleValueCell);
    DataItemFormData::setCellTitle(*children, "选择学生");
    DataItemFormData::setPlaceholder(*children, "请选择学生");
    DataItemFormData::setHasArrow(*children, true);
    DataItemFormData::setIsRequired(*children, true);
    DataItemFormData::setChecked(*children, true);
    DataItemFormData::into(children, section);
}

std::shared_ptr<ui::View> LogPublishViewController::footerView()
{
    return buildFootView();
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
    auto post = checkedPost();
    if (!post)
        return;
    const std::int32_t type = std::atoi(type_.c_str());
    const ApiText ids = studentIds_.empty() ? ApiText() : ApiText(studentIds_);
    sendPost(
        LogViewController::kPublishNotify, [type, ids, text = post->text, pictures = post->pictures](ApiCallback done) {
            if (UserInfo::isProviderApp())
                ApiGrowth::sendGrowthRecord(type, ids, text, pictures, std::move(done));
            else
                ApiGrowth::sendGrowthRecord(type, text, pictures, std::move(done));
        });
}
