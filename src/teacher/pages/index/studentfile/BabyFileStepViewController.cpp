#include "BabyFileStepViewController.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/tips/Tips.h"
#include "shared/api/Apistudentinfo.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/util/UserInfo.h"
#include "shared/util/ViewUtil.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"

namespace {

constexpr double kFooterButtonInset = 10;
constexpr double kFooterButtonHeight = 45;
constexpr double kFooterButtonRadius = 20;
constexpr const char* kFooterButtonColour = "#00D186";

} // namespace

BabyFileStepViewController::~BabyFileStepViewController()
{
    if (loader_)
        loader_->stopLoading();
}

void BabyFileStepViewController::init()
{
    BaseViewController::init();
    registerForKeyboardNotifications();
    formView_ = FormView::create();
    formData_ = formView_->formData();
    for (const Binding& binding : bindings()) {
        if (binding.requiredText)
            formData_->bindKey(binding.key, std::string(binding.requiredText));
        else
            formData_->bindKey(binding.key, std::nullopt);
    }
}

void BabyFileStepViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("学生档案");
    navigationItem().setRightBarButtonItem(ViewUtil::barButton(
        "保存", os::bindWeak(this, [](BabyFileStepViewController& page) { page.save(SaveCaller::BarButton); })));

    auto self = os::sharedSelf(this);
    const double width = view()->bounds().size.width;
    eventLoadingView_ = EventLoadingView::create(self, width, 0);
    eventLoadingView_->showLoadingText(std::nullopt);
    view()->addSubview(eventLoadingView_);
    loadStepData();

    footerView_ = ui::View::create({ 0, view()->bounds().size.height - kFooterHeight, width, kFooterHeight });
    footerButton_ = ui::Button::create(ui::ButtonType::Custom,
        { kFooterButtonInset, kFooterButtonInset, width - 2 * kFooterButtonInset, kFooterButtonHeight });
    footerButton_->layer().cornerRadius = kFooterButtonRadius;
    footerButton_->setClipsToBounds(true);
    footerButton_->setBackgroundColor(*UIColorORV::fromString(kFooterButtonColour));
    footerButton_->setTitle(footerTitle());
    footerButton_->setTitleColor(ui::Color::white());
    footerButton_->addTarget(ui::ControlEvent::TouchUpInside,
        os::bindWeak(this, [](BabyFileStepViewController& page) { page.save(SaveCaller::FooterButton); }));
    footerView_->addSubview(footerButton_);
    view()->addSubview(footerView_);
}

void BabyFileStepViewController::loadStepData()
{
    if (loader_)
        loader_->stopLoading();
    loader_ = Apistudentinfo::getStudentInfo(UserInfo::studentId(), stepType(),
        os::bindWeak(this, [](BabyFileStepViewController& page, const auto&, const DataResultPtr& reply) {
            page.loader_.reset();
            page.onStepDataReply(reply);
        }));
}

void BabyFileStepViewController::onStepDataReply(const DataResultPtr& reply)
{
    if (reply->hasError()) {
        eventLoadingView_->showErrorText(reply->message());
        return;
    }
    eventLoadingView_->setHidden(true);
    const DataItemPtr detail = reply->detailinfo() ? reply->detailinfo() : DataItem::create();
    onStepDataLoaded(*detail);
    formData_->setupSourceData(detail);
    const ui::Size page = view()->bounds().size;
    formView_->setFrame({ 0, 0, page.width, page.height - kFooterHeight });
    formView_->setCtrl(os::sharedSelf(this));
    if (!formView_->superview())
        view()->insertSubview(formView_, 0);
    setupFormData();
}

void BabyFileStepViewController::reloadByEventLoadingView(EventLoadingView&)
{
    eventLoadingView_->showLoadingText(std::nullopt);
    loadStepData();
}

void BabyFileStepViewController::setupFormData()
{
    auto section = formView_->formSection();
    section->setSectionStatus(SectionDataStatusLoaded);
    formView_->clearFormItems();
    for (const Row& wanted : rows()) {
        if (!wanted.key) {
            DataItemFormData::into(DataItemFormData::sectionItem(), *section);
            continue;
        }
        auto row = formView_->itemWithFormKey(wanted.key);
        DataItemFormData::setCellType(*row, wanted.type);
        DataItemFormData::setCellTitle(*row, wanted.title);
        DataItemFormData::setPlaceholder(*row, wanted.placeholder);
        if (wanted.keyboard == Keyboard::Chinese)
            DataItemFormData::setInputChinese(*row, true);
        else if (wanted.keyboard == Keyboard::Number)
            DataItemFormData::setInputNumeric(*row, true);
        if (wanted.arrow)
            DataItemFormData::setHasArrow(*row, true);
        dressRow(*row);
        DataItemFormData::into(row, *section);
    }
    formView_->reloadData();
}

void BabyFileStepViewController::writePick(const std::string& formKey, const std::string& value)
{
    formData_->setString(value, formKey);
}

void BabyFileStepViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (!row)
        return;
    onRowTapped(DataItemFormData::formKey(*row));
}

bool BabyFileStepViewController::dataHasChanged()
{
    return formData_->dataHasChanged();
}

bool BabyFileStepViewController::hasUnsavedEdits()
{
    return formData_->dataHasChanged();
}

void BabyFileStepViewController::closeViewController(bool animated)
{
    if (!hasUnsavedEdits()) {
        BaseViewController::closeViewController(animated);
        return;
    }
    Tips::showConfirm(kDiscardQuestion, os::bindWeak(this, [animated](BabyFileStepViewController& page) {
        page.BaseViewController::closeViewController(animated);
    }));
}

void BabyFileStepViewController::onUserStatusChanged()
{
    if (!UserInfo::hasLogined() || formView_->superview())
        return;
    eventLoadingView_->showLoadingText(std::nullopt);
    loadStepData();
}

DataItemPtr BabyFileStepViewController::savedItem()
{
    auto item = formData_->getPostItem();
    item->setInt(stepType(), "stepType");
    item->setString(UserInfo::studentId(), "id");
    return item;
}

void BabyFileStepViewController::save(SaveCaller caller)
{
    if (formData_->hasEmptyValue())
        return;
    if (!checkBeforeChange())
        return;
    if (!savesUnchanged() && !dataHasChanged()) {
        if (caller == SaveCaller::FooterButton)
            goNext();
        else
            Tips::delayShowTipsAutoHidden(kUnchangedTip);
        return;
    }
    if (!checkChangedData())
        return;
    sendItem(savedItem(), caller);
}

void BabyFileStepViewController::sendItem(const DataItemPtr& item, SaveCaller caller)
{
    if (auto text = spinnerText())
        Tips::showTips(*text, true);
    Apistudentinfo::updateStudentInfo(item, std::nullopt,
        os::bindWeak(this, [item, caller](BabyFileStepViewController& page, const auto&, const DataResultPtr& reply) {
            Tips::showTips(reply->message(), kReplyTipSeconds);
            if (reply->hasError())
                return;
            // What was just saved is the form's loaded record: it no longer counts as a change.
            page.formData_->setupSourceData(item);
            page.onSaved(*item);
            if (caller != SaveCaller::FooterButton)
                return;
            os::Environment::current().runLoop().schedule(
                kReplyTipSeconds, os::bindWeak(&page, [](BabyFileStepViewController& p) { p.goNext(); }));
        }));
}

void BabyFileStepViewController::onKeyboardWillShow(double keyboardHeight)
{
    layoutForKeyboard(keyboardHeight);
}

void BabyFileStepViewController::onKeyboardWillHidden()
{
    layoutForKeyboard(0);
}

void BabyFileStepViewController::layoutForKeyboard(double keyboardHeight)
{
    const ui::Size page = view()->bounds().size;
    auto frame = formView_->frame();
    frame.size.height = page.height - kFooterHeight - keyboardHeight;
    formView_->setFrame(frame);
    auto footer = footerView_->frame();
    footer.origin.y = frame.maxY();
    footerView_->setFrame(footer);
}
