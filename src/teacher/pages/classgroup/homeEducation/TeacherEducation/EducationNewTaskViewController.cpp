#include "EducationNewTaskViewController.h"

#include "HomeEducationViewController.h"

#include "kit/app/AppControllers.h"
#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shared/api/ApiClassGroup.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/cell/FormTitleDateInputCell.h"
#include "shared/form/view/FormDataCellSelector.h"
#include "shared/form/view/UIORVEditToolbar.h"
#include "shared/pages/courseware/searchResult/SearchReaultViewController.h"
#include "shared/util/EditionPages.h"
#include "shared/util/UserInfo.h"

#include <chrono>

namespace newtask_detail {

constexpr std::int32_t kTagCourseware = 1;
constexpr std::int32_t kTagRange = 2;
constexpr const char* kButtonGrey = "#cccccc";
constexpr const char* kButtonGreen = "#00d186";

ui::Color taskColour(const char* text)
{
    return ui::Color::hex(std::uint32_t(std::stoul(std::string(text + 1), nullptr, 16)));
}

DataItemPtr recordOfNotification(const os::Notification& notification)
{
    if (const auto* record = std::any_cast<DataItemPtr>(&notification.object))
        return *record;
    if (const auto* record = std::any_cast<DataItemPtr>(&notification.userInfo))
        return *record;
    return nullptr;
}

} // namespace newtask_detail

using namespace newtask_detail;
namespace Form = DataItemFormData;

EducationNewTaskViewController::~EducationNewTaskViewController()
{
    if (toolbar_)
        toolbar_->removeKeyboardNotifications();
}

std::shared_ptr<EducationNewTaskViewController>
EducationNewTaskViewController::openEducationNewTaskViewControllerWithItem(
    const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& item)
{
    auto page = create<EducationNewTaskViewController>();
    page->setItem(item);
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

void EducationNewTaskViewController::installAsShareTarget()
{
    EditionPages::links().openTaskForm.fill([](const FromPage& from, const DataItemPtr& record) {
        // An editor still on screen took the record from the notification:
        // return to it. Otherwise open one with the record.
        auto editor = AppControllers::getViewController<EducationNewTaskViewController>();
        auto* navigation = editor ? editor->navigationController() : nullptr;
        if (!navigation) {
            openEducationNewTaskViewControllerWithItem(from, record);
            return;
        }
        navigation->popToViewController(editor.get(), true);
    });
}

void EducationNewTaskViewController::init()
{
    BaseViewController::init();
    registerForKeyboardNotifications();
    formData_ = FormData::init();
    formData_->bindKey("name", std::string("请输入任务名称"));
    formData_->bindKey("content", std::string("请输入任务内容"));
    formData_->bindKey("coursewareTitle", std::string("请输入课件名称"));
    formData_->bindKey("dueDateStr", std::string("请输入完成时间"));
    formData_->bindKey("taskUserTitle", std::string("请输入发送范围"));
    // Kept beside the shown titles, sent as they are.
    formData_->bindKey("coursewareId", std::nullopt);
    formData_->bindKey("taskUserId", std::nullopt);
    responseNotify({ kTaskSharedNotify },
        os::bindWeak(this, [](EducationNewTaskViewController& page, const os::Notification& notification) {
            page.receiptedNotify(notification);
        }));
}

void EducationNewTaskViewController::receiptedNotify(const os::Notification& notification)
{
    if (auto record = recordOfNotification(notification))
        item_ = record;
}

void EducationNewTaskViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("任务");
    const auto bounds = view()->bounds();
    auto self = os::sharedSelf(this);

    listView_ = ListView::listViewForDelegate(self);
    listView_->setFrame({ 0, 0, bounds.size.width, bounds.size.height });
    auto section = listView_->addSectionWithDataCellSelector(FormDataCellSelector::create());
    section->setSectionStatus(SectionDataStatusLoaded);
    view()->addSubview(listView_);
    setupSectionData();

    const double buttonWidth = ui::Screen::kWidth * 690 / 750;
    bottomBtn_ = ui::Button::create(ui::ButtonType::Custom, { 15, bounds.size.height - 80, buttonWidth, 40 });
    bottomBtn_->layer().cornerRadius = 10;
    bottomBtn_->setClipsToBounds(true);
    bottomBtn_->setTitle(std::string("发布"));
    bottomBtn_->setTitleColor(ui::Color::white());
    bottomBtn_->setBackgroundColor(taskColour(kButtonGrey));
    bottomBtn_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, &EducationNewTaskViewController::onPublished));
    view()->addSubview(bottomBtn_);
    // Room under the last row for the button.
    listView_->setContentInset({ 0, 0, 80, 0 });

    // A tap outside an input closes the keyboard; row taps still work.
    std::weak_ptr<ui::View> page = view();
    auto tap = UIViewMisc::setTapGesture(*listView_, {}, [page](ui::GestureRecognizer&) {
        if (auto v = page.lock())
            v->endEditing(true);
    });
    tap->setCancelsTouchesInView(false);

    toolbar_ = UIORVEditToolbar::initWithListView(listView_);
    view()->addSubview(toolbar_);
}

void EducationNewTaskViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (!item_ || !listView_)
        return;
    formData_->setString(item_->getString("title"), "coursewareTitle");
    formData_->setString(item_->getString("id"), "coursewareId");
    setupSectionData();
}

void EducationNewTaskViewController::setupSectionData()
{
    auto section = listView_ ? listView_->dataOfSection(0) : nullptr;
    if (!section)
        return;
    section->listData()->clearItems();
    auto add = [&section](const DataItemPtr& row) { Form::into(row, *section); };

    auto name = formData_->itemWithFormKey("name");
    Form::setCellType(*name, 21);
    Form::setHasInputBox(*name, true);
    Form::setInputMaxCnWordsCount(*name, 50);
    Form::setHasBottomLine(*name, true);
    Form::setPlaceholder(*name, "请输入任务名称");
    Form::setInputChinese(*name, true);
    add(name);

    auto content = formData_->itemWithFormKey("content");
    Form::setCellType(*content, 4);
    Form::setPlaceholder(*content, "请输入任务内容");
    Form::setInputMaxCnWordsCount(*content, 2000);
    Form::setInputChinese(*content, true);
    add(content);

    add(Form::sectionItem());

    // The courseware library belongs to the teacher edition.
    if (UserInfo::isProviderApp()) {
        auto courseware = formData_->itemWithFormKey("coursewareTitle");
        Form::setCellType(*courseware, 9);
        Form::setCellTitle(*courseware, "共育材料");
        Form::setCellTag(*courseware, kTagCourseware);
        Form::setPlaceholder(*courseware, "请输入课件名称");
        Form::setHasArrow(*courseware, true);
        Form::setIsRequired(*courseware, false);
        add(courseware);
    }

    auto due = formData_->itemWithFormKey("dueDateStr");
    Form::setCellType(*due, 22);
    Form::setCellTitle(*due, "完成时间");
    Form::setHasInputBox(*due, true);
    Form::setPlaceholder(*due, "请输入完成时间");
    Form::setCellDefaultDate(*due, FormTitleDateInputCell::now());
    Form::setIsRequired(*due, false);
    add(due);

    auto range = formData_->itemWithFormKey("taskUserTitle");
    Form::setCellType(*range, 9);
    Form::setCellTitle(*range, "发送范围");
    Form::setCellTag(*range, kTagRange);
    Form::setPlaceholder(*range, "请输入发送范围");
    Form::setHasArrow(*range, true);
    Form::setIsRequired(*range, false);
    add(range);

    listView_->reloadData();
}

void EducationNewTaskViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (!row)
        return;
    switch (Form::cellTag(*row)) {
    case kTagCourseware:
        BaseViewController::showBaseViewControllerWithNavBar<SearchReaultViewController>(sharedController());
        break;
    case kTagRange:
        loadTaskSenderData();
        break;
    default:
        break;
    }
}

void EducationNewTaskViewController::onEditingChanged(ui::View&)
{
    recolourPublishButton();
}

void EducationNewTaskViewController::recolourPublishButton()
{
    if (!bottomBtn_)
        return;
    const bool typed = !formData_->getFormValue("name").empty() || !formData_->getFormValue("content").empty();
    bottomBtn_->setBackgroundColor(taskColour(typed ? kButtonGreen : kButtonGrey));
}

// --- Range

void EducationNewTaskViewController::loadTaskSenderData()
{
    ApiClassGroup::getTaskSender(UserInfo::classId(),
        os::bindWeak(this, [](EducationNewTaskViewController& page, const auto&, const DataResultPtr& result) {
            if (!result || result->hasError())
                Tips::showTipsAutoHidden(result ? result->message() : std::string());
            auto candidates = DataItemArray::create();
            candidates->addObject(DataItem::fromDictionary({ { "nickName", "请选择" } }));
            if (result && !result->hasError()) {
                for (std::size_t i = 0; i < result->getItemsCount(); ++i) {
                    if (auto entry = result->getItem(i))
                        candidates->addObject(entry);
                }
            }
            page.itemArray_ = candidates;
            page.popupPickedView();
        }));
}

void EducationNewTaskViewController::popupPickedView()
{
    closePicker();
    const auto pageBounds = view()->bounds();
    const double screenWidth = ui::Screen::kWidth;
    const double overlayHeight = ui::Screen::kHeight - 63;
    auto self = os::sharedSelf(this);

    namePickView_ = ui::View::create({ 0, 0, screenWidth, overlayHeight });
    namePickView_->setBackgroundColor(ui::Color::black().withAlpha(0.6));

    const double panelHeight = pageBounds.size.height * 333 / 603;
    auto panel = ui::View::create({ 0, overlayHeight - panelHeight, pageBounds.size.width, panelHeight });
    panel->setBackgroundColor(ui::Color::white());
    namePickView_->addSubview(panel);

    auto caption = ui::Label::create({ 10, 10, pageBounds.size.width - 20, 0 });
    caption->setFont(ui::Font::systemFont(14));
    caption->setTextColor(ui::Color::hex(0x666666));
    caption->setText("发送范围");
    caption->sizeToFit();
    panel->addSubview(caption);

    pickView_ = std::make_shared<ui::PickerView>(ui::Rect { 0, 30, pageBounds.size.width, panelHeight - 30 });
    pickView_->setBackgroundColor(ui::Color::white());
    pickView_->setDataSource(self);
    pickView_->setDelegate(self);
    pickView_->reloadAllComponents();
    pickView_->selectRow(0, 0, false);
    panel->addSubview(pickView_);

    auto tap = UIViewMisc::setTapGesture(
        *namePickView_, self, [weak = std::weak_ptr<EducationNewTaskViewController>(self)](ui::GestureRecognizer&) {
            if (auto page = weak.lock())
                page->TapAciton();
        });
    tap->setCancelsTouchesInView(false);
    view()->endEditing(true);
    view()->addSubview(namePickView_);
}

void EducationNewTaskViewController::TapAciton()
{
    closePicker();
}

void EducationNewTaskViewController::closePicker()
{
    if (namePickView_)
        namePickView_->removeFromSuperview();
    namePickView_.reset();
    pickView_.reset();
}

bool EducationNewTaskViewController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch)
{
    // Touches on the picker's rows are the picker's.
    auto hit = touch.view.lock();
    for (const ui::View* v = hit.get(); v; v = v->superview()) {
        if (pickView_ && v == pickView_.get())
            return false;
    }
    view()->endEditing(true);
    return true;
}

int EducationNewTaskViewController::numberOfRowsInComponent(ui::PickerView&, int)
{
    return itemArray_ ? int(itemArray_->size()) : 0;
}

std::optional<std::string> EducationNewTaskViewController::titleForRow(ui::PickerView&, int row, int)
{
    auto entry = itemArray_ ? itemArray_->getItem(std::size_t(row)) : nullptr;
    return entry ? entry->getString("nickName") : std::string();
}

void EducationNewTaskViewController::didSelectRow(ui::PickerView&, int row, int)
{
    // "请选择" keeps the range chosen before.
    if (row <= 0 || !itemArray_)
        return;
    auto entry = itemArray_->getItem(std::size_t(row));
    if (!entry)
        return;
    formData_->setString(entry->getString("nickName"), "taskUserTitle");
    formData_->setString(entry->getString("userId"), "taskUserId");
    closePicker();
    setupSectionData();
}

// --- Publishing

void EducationNewTaskViewController::onPublished()
{
    // One save at a time: a second tap before the reply neither asks nor sends.
    if (saving_)
        return;
    auto values = formData_->getPostItem();
    const std::string name = NSStringMisc::trim(values->getString("name"));
    const std::string content = NSStringMisc::trim(values->getString("content"));
    if (name.empty()) {
        Tips::showTipsAutoHidden("请填写标题");
        return;
    }
    if (content.empty()) {
        Tips::showTipsAutoHidden("请填写内容");
        return;
    }
    const std::string taskUserId = values->getString("taskUserId");
    const std::string dueDateStr = values->getString("dueDateStr");
    const std::string coursewareId = UserInfo::isProviderApp() ? values->getString("coursewareId") : std::string();
    auto weak = os::weakSelf(this);
    Tips::showConfirm(
        "确定发布吗？",
        [weak, name, content, taskUserId, dueDateStr, coursewareId] {
            auto page = weak.lock();
            if (!page || page->saving_)
                return;
            page->saving_ = true;
            ApiClassGroup::saveTask(UserInfo::classId(), name, content, taskUserId, dueDateStr, coursewareId,
                [weak](const auto&, const DataResultPtr& result) {
                    auto self = weak.lock();
                    if (self)
                        self->saving_ = false;
                    Tips::showTipsAutoHidden(result ? result->message() : std::string());
                    if (!result || result->hasError() || !self)
                        return;
                    os::Environment::current().notificationCenter().post(
                        HomeEducationViewController::kPublishedNotify, nullptr);
                    self->closeViewController(true);
                });
        },
        [] {});
}

void EducationNewTaskViewController::closeViewController(bool animated)
{
    goBackto<HomeEducationViewController>(animated);
}
