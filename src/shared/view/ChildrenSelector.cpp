#include "ChildrenSelector.h"

#include "ChildrenSelectorDelegate.h"
#include "RecipeButtonView.h"
#include "classselector/ClassSelectorClassCell.h"
#include "classselector/ClassSelectorSchoolCell.h"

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
#include "kit/net/DataSilentLoader.h"
#include "kit/tips/Tips.h"
#include "platform/os/MainThread.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiGrowth.h"
#include "shared/form/datamodel/DataItem+FormData.h"
#include "shared/image/ImageCommon.h"

#include <unordered_set>

namespace {

constexpr double kRowHeight = 44;
constexpr double kMaskAlpha = 0.3;
constexpr double kFadeSeconds = 0.3;

using DataItemFormData::checked;
using DataItemFormData::setChecked;
using DataItemFormData::setFocused;

// Replaces the rows of the list's one section.
void setRows(ListView& list, const std::vector<DataItemPtr>& rows)
{
    auto section = list.dataOfSection(0);
    if (!section)
        return;
    section->listData()->clearItems();
    for (const auto& row : rows)
        section->listData()->addItem(row);
}

} // namespace

ChildrenSelector::ChildrenSelector()
    : ui::View(ui::Screen::bounds())
{
}

ChildrenSelector::~ChildrenSelector()
{
    if (loader_)
        loader_->stopLoading();
}

std::shared_ptr<ChildrenSelector> ChildrenSelector::create()
{
    auto selector = std::make_shared<ChildrenSelector>();
    selector->buildLayout();
    selector->loadData();
    return selector;
}

std::shared_ptr<ChildrenSelector> ChildrenSelector::showClassSelector(
    const std::weak_ptr<ChildrenSelectorDelegate>& delegate)
{
    auto selector = create();
    selector->setDelegate(delegate);
    selector->show();
    return selector;
}

void ChildrenSelector::buildLayout()
{
    const double w = ui::Screen::kWidth;
    const double h = ui::Screen::kHeight;
    const double top = 0.3 * h;
    const double left = 0.6 * w;
    const double right = w - left;
    const auto grey = NSStringConversion::toColor("EDEBEC");
    auto self = std::static_pointer_cast<ChildrenSelector>(sharedFromThis());
    std::weak_ptr<ChildrenSelector> weakSelf = self;
    auto on = [weakSelf](void (ChildrenSelector::*action)()) {
        return [weakSelf, action](ui::GestureRecognizer& tap) {
            auto target = weakSelf.lock();
            if (target && tap.state() == ui::GestureState::Ended)
                (target.get()->*action)();
        };
    };

    setFrame(ui::Screen::bounds());
    setBackgroundColor(ui::Color::clear());

    maskView_ = ui::View::create(bounds());
    maskView_->setBackgroundColor(ui::Color::black());
    maskView_->setAlpha(0);
    UIViewMisc::setTapGesture(*maskView_, {}, on(&ChildrenSelector::onClose));
    addSubview(maskView_);

    auto selectAll = [&](ui::Rect frame, const ui::Color& background, void (ChildrenSelector::*action)()) {
        auto button = RecipeButtonView::create();
        button->setFrame(frame);
        button->setBackgroundColor(background);
        button->setImage(ImageCommon::common_checkbox_style_unchecked());
        button->setHighlightedImage(ImageCommon::common_checkbox_style_checked());
        button->setText("全选");
        button->setDelegate(std::weak_ptr<RecipeButtonViewDelegate>(self));
        UIViewMisc::setTapGesture(*button, {}, on(action));
        addSubview(button);
        return button;
    };
    btnAllSchool_ = selectAll({ 0, top, left, kRowHeight }, ui::Color::white(), &ChildrenSelector::onAllSchool);
    btnAllClass_ = selectAll({ left, top, right, kRowHeight }, grey, &ChildrenSelector::onAllClass);

    const double listTop = top + kRowHeight;
    const double listHeight = h - kRowHeight - listTop;
    auto list = [&](ui::Rect frame, const ui::Color& background, SectionData::CellClass cells) {
        auto view = ListView::listViewForDelegate(std::weak_ptr<ListViewDelegate>(self));
        view->setFrame(frame);
        view->setBackgroundColor(background);
        view->addSectionWithDataCellClass(std::move(cells));
        addSubview(view);
        return view;
    };
    schoolListView_
        = list({ 0, listTop, left, listHeight }, ui::Color::white(), DataTableCell::cls<ClassSelectorSchoolCell>());
    classListView_ = list({ left, listTop, right, listHeight }, grey, DataTableCell::cls<ClassSelectorClassCell>());

    auto bottomButton
        = [&](ui::Rect frame, const char* title, const char* background, void (ChildrenSelector::*action)()) {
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
    btnOK_ = bottomButton({ 0, h - kRowHeight, left, kRowHeight }, "确定", "01D186", &ChildrenSelector::onOK);
    btnCancel_
        = bottomButton({ left, h - kRowHeight, right, kRowHeight }, "取消", "C1C1C1", &ChildrenSelector::onClose);
    // OK reports a choice only once there is a list to choose from.
    setOKEnabled(false);
}

void ChildrenSelector::setOKEnabled(bool enabled)
{
    btnOK_->setEnabled(enabled);
    btnOK_->setAlpha(enabled ? 1.0 : 0.5);
}

// --- Showing and closing

void ChildrenSelector::show()
{
    os::checkMainThread("ChildrenSelector");
    if (shown_ || closed_)
        return;
    auto window = AppUtil::getWindow();
    if (!window)
        return;
    window->endEditing(true);
    auto self = std::static_pointer_cast<ChildrenSelector>(sharedFromThis());
    window->addSubview(self);
    NSObjectORV::objRetain(self);
    shown_ = true;
    maskView_->setAlpha(0);
    std::weak_ptr<ui::View> mask = maskView_;
    ui::View::animate(kFadeSeconds, [mask] {
        if (auto view = mask.lock())
            view->setAlpha(kMaskAlpha);
    });
}

void ChildrenSelector::onClose()
{
    os::checkMainThread("ChildrenSelector");
    if (closed_)
        return;
    closed_ = true;
    auto keep = sharedFromThis();
    removeFromSuperview();
    if (loader_)
        loader_->stopLoading();
    if (shown_)
        NSObjectORV::objAutoRelease(static_cast<const ChildrenSelector*>(this));
}

// --- Loading

void ChildrenSelector::loadData()
{
    std::weak_ptr<ChildrenSelector> weakSelf = std::static_pointer_cast<ChildrenSelector>(sharedFromThis());
    loader_ = ApiGrowth::getRelStudentIList([weakSelf](const DataSilentLoaderPtr&, const DataResultPtr& result) {
        if (auto self = weakSelf.lock())
            self->dataLoaded(result);
    });
}

void ChildrenSelector::dataLoaded(const DataResultPtr& result)
{
    loader_.reset();
    if (closed_)
        return;
    if (!result || result->hasError()) {
        // Without the list there is nothing to choose: OK stays off, so the
        // page keeps the choice it had instead of receiving an empty one.
        std::string message = result ? result->message() : std::string();
        Tips::showTipsAutoHidden(message.empty() ? LibStrings::get_common_text_data_format_error() : message);
        return;
    }
    dataResult_ = result;
    setupList();
    setOKEnabled(true);
}

std::vector<DataItemPtr> ChildrenSelector::classes() const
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

std::vector<DataItemPtr> ChildrenSelector::studentsOf(const DataItem& schoolClass)
{
    std::vector<DataItemPtr> out;
    auto list = schoolClass.getDataItemArray("list");
    if (!list)
        return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (auto student = list->getItem(i))
            out.push_back(student);
    }
    return out;
}

void ChildrenSelector::setupList()
{
    std::vector<std::string> initial;
    if (auto d = delegate())
        initial = d->getInitialValue();
    const std::unordered_set<std::string> unticked(initial.begin(), initial.end());

    auto all = classes();
    bool everyStudentTicked = true;
    bool firstClassTicked = true;
    for (std::size_t c = 0; c < all.size(); ++c) {
        bool classTicked = true;
        for (const auto& student : studentsOf(*all[c])) {
            bool on = !unticked.contains(student->getString("id"));
            setChecked(*student, on);
            classTicked = classTicked && on;
        }
        setChecked(*all[c], classTicked);
        setFocused(*all[c], false);
        everyStudentTicked = everyStudentTicked && classTicked;
        if (c == 0)
            firstClassTicked = classTicked;
    }
    btnAllClass_->setHighlighted(firstClassTicked);
    btnAllSchool_->setHighlighted(everyStudentTicked);

    schoolItem_ = all.empty() ? nullptr : all.front();
    if (schoolItem_)
        setFocused(*schoolItem_, true);
    setRows(*schoolListView_, all);
    setupClassListView();
    reloadLists();
}

void ChildrenSelector::setupClassListView()
{
    setRows(*classListView_, schoolItem_ ? studentsOf(*schoolItem_) : std::vector<DataItemPtr> {});
}

void ChildrenSelector::reloadLists()
{
    schoolListView_->reloadData();
    classListView_->reloadData();
}

// --- Choosing

ChildrenSelector::Pane ChildrenSelector::paneOf(const ListView& listView) const
{
    if (&listView == schoolListView_.get())
        return Pane::Classes;
    if (&listView == classListView_.get())
        return Pane::Students;
    return Pane::None;
}

void ChildrenSelector::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto item = listView.dataOfIndexPath(indexPath);
    if (!item)
        return;
    switch (paneOf(listView)) {
    case Pane::Students:
        onClickRightItem(item);
        break;
    case Pane::Classes:
        for (const auto& schoolClass : classes())
            setFocused(*schoolClass, false);
        setFocused(*item, true);
        schoolItem_ = item;
        setupClassListView();
        checkSelectStatus();
        reloadLists();
        break;
    case Pane::None:
        break;
    }
}

void ChildrenSelector::onClickRightItem(const DataItemPtr& student)
{
    if (!student)
        return;
    setChecked(*student, !checked(*student));
    if (schoolItem_) {
        auto rows = studentsOf(*schoolItem_);
        std::size_t ticked = 0;
        for (const auto& row : rows)
            ticked += checked(*row) ? 1 : 0;
        setChecked(*schoolItem_, ticked == rows.size());
    }
    checkSelectStatus();
    reloadLists();
}

void ChildrenSelector::onClickIcon(ListView& listView, const DataItemPtr& item)
{
    Pane pane = paneOf(listView);
    if (!item || pane == Pane::None)
        return;
    if (pane == Pane::Students) {
        onClickRightItem(item);
        return;
    }
    // The row is the class record of the reply itself, so its own students
    // follow its tick; the focus stays where it is.
    bool on = !checked(*item);
    setChecked(*item, on);
    for (const auto& student : studentsOf(*item))
        setChecked(*student, on);
    if (item == schoolItem_)
        btnAllClass_->setHighlighted(on);
    checkSelectStatus();
    reloadLists();
}

void ChildrenSelector::onAllClass()
{
    bool on = !btnAllClass_->highlighted();
    btnAllClass_->setHighlighted(on);
    if (schoolItem_) {
        for (const auto& student : studentsOf(*schoolItem_))
            setChecked(*student, on);
    }
    if (!on)
        btnAllSchool_->setHighlighted(false);
    if (schoolItem_)
        setChecked(*schoolItem_, on);
    checkSelectStatus();
    reloadLists();
}

void ChildrenSelector::onAllSchool()
{
    bool on = !btnAllSchool_->highlighted();
    btnAllSchool_->setHighlighted(on);
    btnAllClass_->setHighlighted(on);
    for (const auto& schoolClass : classes()) {
        setChecked(*schoolClass, on);
        for (const auto& student : studentsOf(*schoolClass))
            setChecked(*student, on);
    }
    reloadLists();
}

void ChildrenSelector::checkSelectStatus()
{
    bool classTicked = true;
    if (schoolItem_) {
        for (const auto& student : studentsOf(*schoolItem_))
            classTicked = classTicked && checked(*student);
    }
    btnAllClass_->setHighlighted(classTicked);

    bool schoolTicked = true;
    for (const auto& schoolClass : classes())
        schoolTicked = schoolTicked && checked(*schoolClass);
    btnAllSchool_->setHighlighted(schoolTicked);
}

void ChildrenSelector::onOK()
{
    auto keep = sharedFromThis();
    if (!dataResult_ || closed_) {
        onClose();
        return;
    }
    std::string ids;
    std::vector<std::string> unticked;
    for (const auto& schoolClass : classes()) {
        for (const auto& student : studentsOf(*schoolClass)) {
            std::string id = student->getString("id");
            if (checked(*student))
                NSMutableStringAppendString::appendString(ids, id, ",");
            else
                unticked.push_back(id);
        }
    }
    if (auto d = delegate()) {
        d->selector(*this, ids);
        d->setInitialValue(unticked);
    }
    onClose();
}
