#include "ClassSelector.h"

#include "ClassSelectorClassCell.h"
#include "ClassSelectorDelegate.h"
#include "ClassSelectorSchoolCell.h"

#include "kit/app/AppUtil.h"
#include "kit/category/NSMutableString+AppendString.h"
#include "kit/category/NSObject+ORV.h"
#include "kit/category/NSString+Conversion.h"
#include "kit/category/UIView+Misc.h"
#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/tips/Tips.h"
#include "platform/os/MainThread.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiDict.h"
#include "shared/form/datamodel/DataItem+FormData.h"
#include "shared/image/ImageCommon.h"
#include "shared/util/UserInfo.h"
#include "shared/view/RecipeButtonView.h"

namespace classselector_detail {

constexpr double kPickerRowHeight = 44;
constexpr double kPickerMaskAlpha = 0.3;
constexpr double kPickerFadeSeconds = 0.3;

// Replaces the rows of the list's one section with the records themselves.
void setPaneRows(ListView& list, const std::vector<DataItemPtr>& rows)
{
    auto section = list.dataOfSection(0);
    if (!section)
        return;
    section->listData()->clearItems();
    for (const auto& row : rows)
        section->listData()->addItem(row);
}

} // namespace classselector_detail

using namespace classselector_detail;
using DataItemFormData::checked;
using DataItemFormData::setChecked;
using DataItemFormData::setFocused;

ClassSelector::ClassSelector()
    : ui::View(ui::Screen::bounds())
{
}

ClassSelector::~ClassSelector()
{
    if (loader_)
        loader_->stopLoading();
}

std::shared_ptr<ClassSelector> ClassSelector::create()
{
    auto selector = std::make_shared<ClassSelector>();
    selector->buildLayout();
    selector->loadClasses();
    return selector;
}

std::shared_ptr<ClassSelector> ClassSelector::showClassSelector(const std::weak_ptr<ClassSelectorDelegate>& delegate)
{
    auto selector = create();
    selector->setDelegate(delegate);
    selector->show();
    return selector;
}

void ClassSelector::buildLayout()
{
    const double w = ui::Screen::kWidth;
    const double h = ui::Screen::kHeight;
    const double top = 0.3 * h;
    const double left = 0.6 * w;
    const double right = w - left;
    const auto grey = NSStringConversion::toColor("EDEBEC");
    auto self = std::static_pointer_cast<ClassSelector>(sharedFromThis());
    std::weak_ptr<ClassSelector> weakSelf = self;
    auto on = [weakSelf](void (ClassSelector::*action)()) {
        return [weakSelf, action](ui::GestureRecognizer& tap) {
            auto target = weakSelf.lock();
            if (target && tap.state() == ui::GestureState::Ended)
                (target.get()->*action)();
        };
    };

    setFrame(ui::Screen::bounds());
    setBackgroundColor(ui::Color::clear());

    // The backdrop is uncovered only above the panes.
    maskView_ = ui::View::create(bounds());
    maskView_->setBackgroundColor(ui::Color::black());
    maskView_->setAlpha(0);
    UIViewMisc::setTapGesture(*maskView_, {}, on(&ClassSelector::onClose));
    addSubview(maskView_);

    auto selectAll = [&](ui::Rect frame, const ui::Color& background, void (ClassSelector::*action)()) {
        auto button = RecipeButtonView::create();
        button->setFrame(frame);
        button->setBackgroundColor(background);
        button->setImage(ImageCommon::common_checkbox_style_unchecked());
        button->setHighlightedImage(ImageCommon::common_checkbox_style_checked());
        button->setText("全选");
        button->setHighlighted(true);
        button->setDelegate(std::weak_ptr<RecipeButtonViewDelegate>(self));
        UIViewMisc::setTapGesture(*button, {}, on(action));
        addSubview(button);
        return button;
    };
    btnAllSchool_ = selectAll({ 0, top, left, kPickerRowHeight }, ui::Color::white(), &ClassSelector::onAllSchool);
    btnAllClass_ = selectAll({ left, top, right, kPickerRowHeight }, grey, &ClassSelector::onAllClass);

    const double listTop = top + kPickerRowHeight;
    const double listHeight = h - top - 2 * kPickerRowHeight;
    auto pane = [&](ui::Rect frame, const ui::Color& background, SectionData::CellClass cells) {
        auto view = ListView::listViewForDelegate(std::weak_ptr<ListViewDelegate>(self));
        view->setFrame(frame);
        view->setBackgroundColor(background);
        view->addSectionWithDataCellClass(std::move(cells));
        addSubview(view);
        return view;
    };
    schoolListView_
        = pane({ 0, listTop, left, listHeight }, ui::Color::white(), DataTableCell::cls<ClassSelectorSchoolCell>());
    classListView_ = pane({ left, listTop, right, listHeight }, grey, DataTableCell::cls<ClassSelectorClassCell>());

    auto bottomButton
        = [&](ui::Rect frame, const char* title, const char* background, void (ClassSelector::*action)()) {
              auto button = ui::Button::create(ui::ButtonType::Custom, frame);
              button->setTitle(std::string(title));
              button->setTitleColor(ui::Color::white());
              button->setBackgroundColor(NSStringConversion::toColor(background));
              button->addTarget(ui::ControlEvent::TouchUpInside, [weakSelf, action] {
                  if (auto target = weakSelf.lock())
                      (target.get()->*action)();
              });
              addSubview(button);
              return button;
          };
    btnOK_ = bottomButton({ 0, h - kPickerRowHeight, left, kPickerRowHeight }, "确定", "01D186", &ClassSelector::onOK);
    btnCancel_ = bottomButton(
        { left, h - kPickerRowHeight, right, kPickerRowHeight }, "取消", "C1C1C1", &ClassSelector::onClose);
    // "确定" reports a choice only once there are classes to choose from, so a
    // failed load never replaces the owner's classes with an empty choice.
    setOKEnabled(false);
}

void ClassSelector::setOKEnabled(bool enabled)
{
    btnOK_->setEnabled(enabled);
    btnOK_->setAlpha(enabled ? 1.0 : 0.5);
}

// --- Showing and closing

void ClassSelector::show()
{
    os::checkMainThread("ClassSelector");
    if (shown_ || closed_)
        return;
    auto window = AppUtil::getWindow();
    if (!window)
        return;
    window->endEditing(true);
    auto self = std::static_pointer_cast<ClassSelector>(sharedFromThis());
    window->addSubview(self);
    NSObjectORV::objRetain(self);
    shown_ = true;
    maskView_->setAlpha(0);
    std::weak_ptr<ui::View> mask = maskView_;
    ui::View::animate(kPickerFadeSeconds, [mask] {
        if (auto view = mask.lock())
            view->setAlpha(kPickerMaskAlpha);
    });
}

void ClassSelector::onClose()
{
    os::checkMainThread("ClassSelector");
    if (closed_)
        return;
    closed_ = true;
    auto keep = sharedFromThis();
    removeFromSuperview();
    if (loader_)
        loader_->stopLoading();
    if (shown_)
        NSObjectORV::objAutoRelease(static_cast<const ClassSelector*>(this));
}

// --- Loading

void ClassSelector::loadClasses()
{
    std::weak_ptr<ClassSelector> weakSelf = std::static_pointer_cast<ClassSelector>(sharedFromThis());
    loader_ = ApiDict::getClassList(UserInfo::schoolId(), [weakSelf](const auto&, const DataResultPtr& result) {
        if (auto self = weakSelf.lock())
            self->dataLoaded(result);
    });
}

void ClassSelector::dataLoaded(const DataResultPtr& result)
{
    loader_.reset();
    if (closed_)
        return;
    if (!result || result->hasError()) {
        std::string message = result ? result->message() : std::string();
        Tips::showTipsAutoHidden(message.empty() ? LibStrings::get_common_text_data_format_error() : message);
        return;
    }
    dataResult_ = result;
    auto all = schools();
    for (const auto& school : all) {
        setChecked(*school, true);
        setFocused(*school, false);
        for (const auto& klass : classesOf(*school))
            setChecked(*klass, true);
    }
    schoolItem_ = all.empty() ? nullptr : all.front();
    if (schoolItem_)
        setFocused(*schoolItem_, true);
    setPaneRows(*schoolListView_, all);
    setPaneRows(*classListView_, schoolItem_ ? classesOf(*schoolItem_) : std::vector<DataItemPtr> {});
    reloadLists();
    setOKEnabled(true);
}

std::vector<DataItemPtr> ClassSelector::schools() const
{
    std::vector<DataItemPtr> out;
    if (!dataResult_)
        return out;
    for (std::size_t i = 0; i < dataResult_->getItemsCount(); ++i) {
        if (auto item = dataResult_->getItem(i))
            out.push_back(item);
    }
    return out;
}

std::vector<DataItemPtr> ClassSelector::classesOf(const DataItem& school)
{
    std::vector<DataItemPtr> out;
    auto list = school.getDataItemArray("list");
    if (!list)
        return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (auto klass = list->getItem(i))
            out.push_back(klass);
    }
    return out;
}

void ClassSelector::reloadLists()
{
    schoolListView_->reloadData();
    classListView_->reloadData();
}

// --- Choosing

void ClassSelector::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto item = listView.dataOfIndexPath(indexPath);
    if (!item)
        return;
    if (&listView == schoolListView_.get()) {
        for (const auto& school : schools())
            setFocused(*school, false);
        setFocused(*item, true);
        schoolItem_ = item;
        setPaneRows(*classListView_, classesOf(*item));
        reloadLists();
        return;
    }
    if (&listView != classListView_.get())
        return;
    setChecked(*item, !checked(*item));
    if (schoolItem_) {
        bool all = true;
        for (const auto& klass : classesOf(*schoolItem_))
            all = all && checked(*klass);
        setChecked(*schoolItem_, all);
    }
    reloadLists();
}

void ClassSelector::onAllSchool()
{
    const bool on = !btnAllSchool_->highlighted();
    btnAllSchool_->setHighlighted(on);
    btnAllClass_->setHighlighted(on);
    for (const auto& school : schools()) {
        setChecked(*school, on);
        for (const auto& klass : classesOf(*school))
            setChecked(*klass, on);
    }
    reloadLists();
}

void ClassSelector::onAllClass()
{
    const bool on = !btnAllClass_->highlighted();
    btnAllClass_->setHighlighted(on);
    if (schoolItem_) {
        for (const auto& klass : classesOf(*schoolItem_))
            setChecked(*klass, on);
    }
    // Unchecking a school's classes unchecks the school "全选"; checking them
    // leaves it as it is.
    if (!on)
        btnAllSchool_->setHighlighted(false);
    if (schoolItem_)
        setChecked(*schoolItem_, on);
    reloadLists();
}

void ClassSelector::onOK()
{
    auto keep = sharedFromThis();
    if (!dataResult_ || closed_)
        return;
    std::string ids;
    for (const auto& school : schools()) {
        for (const auto& klass : classesOf(*school)) {
            if (checked(*klass))
                NSMutableStringAppendString::appendString(ids, klass->getString("id"), ",");
        }
    }
    if (auto owner = delegate())
        owner->selector(*this, ids);
    onClose();
}
