#include "TwoPaneSelector.h"

#include "kit/app/AppUtil.h"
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
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/image/ImageCommon.h"
#include "shared/view/RecipeButtonView.h"

namespace {

constexpr double kPaneRowHeight = 44;
constexpr double kPaneMaskAlpha = 0.3;
constexpr double kPaneFadeSeconds = 0.3;

} // namespace

using DataItemFormData::setChecked;
using DataItemFormData::setFocused;

TwoPaneSelector::TwoPaneSelector()
    : ui::View(ui::Screen::bounds())
{
}

TwoPaneSelector::~TwoPaneSelector()
{
    if (loader_)
        loader_->stopLoading();
}

void TwoPaneSelector::buildLayout(SectionData::CellClass groupCells, SectionData::CellClass memberCells, bool allTicked)
{
    const double w = ui::Screen::kWidth;
    const double h = ui::Screen::kHeight;
    const double top = 0.3 * h;
    const double left = 0.6 * w;
    const double right = w - left;
    const auto grey = NSStringConversion::toColor("EDEBEC");
    auto self = os::sharedSelf(this);
    auto weakSelf = os::weakSelf(this);
    auto on = [weakSelf](void (TwoPaneSelector::*action)()) {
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
    UIViewMisc::setTapGesture(*maskView_, {}, on(&TwoPaneSelector::onClose));
    addSubview(maskView_);

    auto selectAll = [&](ui::Rect frame, const ui::Color& background, void (TwoPaneSelector::*action)()) {
        auto button = RecipeButtonView::create();
        button->setFrame(frame);
        button->setBackgroundColor(background);
        button->setImage(ImageCommon::common_checkbox_style_unchecked());
        button->setHighlightedImage(ImageCommon::common_checkbox_style_checked());
        button->setText("全选");
        if (allTicked)
            button->setHighlighted(true);
        button->setDelegate(self);
        UIViewMisc::setTapGesture(*button, {}, on(action));
        addSubview(button);
        return button;
    };
    btnAllSchool_ = selectAll({ 0, top, left, kPaneRowHeight }, ui::Color::white(), &TwoPaneSelector::onAllSchool);
    btnAllClass_ = selectAll({ left, top, right, kPaneRowHeight }, grey, &TwoPaneSelector::onAllClass);

    const double listTop = top + kPaneRowHeight;
    const double listHeight = h - kPaneRowHeight - listTop;
    auto pane = [&](ui::Rect frame, const ui::Color& background, SectionData::CellClass cells) {
        auto view = ListView::listViewForDelegate(self);
        view->setFrame(frame);
        view->setBackgroundColor(background);
        view->addSectionWithDataCellClass(std::move(cells));
        addSubview(view);
        return view;
    };
    schoolListView_ = pane({ 0, listTop, left, listHeight }, ui::Color::white(), std::move(groupCells));
    classListView_ = pane({ left, listTop, right, listHeight }, grey, std::move(memberCells));

    auto bottomButton
        = [&](ui::Rect frame, const char* title, const char* background, void (TwoPaneSelector::*action)()) {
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
    btnOK_ = bottomButton({ 0, h - kPaneRowHeight, left, kPaneRowHeight }, "确定", "01D186", &TwoPaneSelector::onOK);
    btnCancel_ = bottomButton(
        { left, h - kPaneRowHeight, right, kPaneRowHeight }, "取消", "C1C1C1", &TwoPaneSelector::onClose);
    // "确定" reports a choice only once there is a list to choose from, so a
    // failed load never replaces the owner's choice with an empty one.
    setOKEnabled(false);
}

void TwoPaneSelector::setOKEnabled(bool enabled)
{
    btnOK_->setEnabled(enabled);
    btnOK_->setAlpha(enabled ? 1.0 : 0.5);
}

// --- Showing and closing

void TwoPaneSelector::show()
{
    os::checkMainThread(className().c_str());
    if (shown_ || closed_)
        return;
    auto window = AppUtil::getWindow();
    if (!window)
        return;
    window->endEditing(true);
    auto self = os::sharedSelf(this);
    window->addSubview(self);
    NSObjectORV::objRetain(self);
    shown_ = true;
    maskView_->setAlpha(0);
    std::weak_ptr<ui::View> mask = maskView_;
    ui::View::animate(kPaneFadeSeconds, [mask] {
        if (auto view = mask.lock())
            view->setAlpha(kPaneMaskAlpha);
    });
}

void TwoPaneSelector::onClose()
{
    os::checkMainThread(className().c_str());
    if (closed_)
        return;
    closed_ = true;
    auto keep = sharedFromThis();
    removeFromSuperview();
    if (loader_)
        loader_->stopLoading();
    if (shown_)
        NSObjectORV::objAutoRelease(static_cast<const TwoPaneSelector*>(this));
}

// --- Loading

void TwoPaneSelector::load(const std::function<std::shared_ptr<DataSilentLoader>(ApiCallback)>& request)
{
    loader_ = request(
        os::bindWeak(this, [](TwoPaneSelector& self, const DataSilentLoaderPtr&, const DataResultPtr& result) {
            self.dataLoaded(result);
        }));
}

void TwoPaneSelector::dataLoaded(const DataResultPtr& result)
{
    loader_.reset();
    if (closed_)
        return;
    if (!result || result->hasError()) {
        // Without the list there is nothing to choose: "确定" stays off.
        listFailed(result);
        return;
    }
    dataResult_ = result;
    listLoaded();
    setOKEnabled(true);
}

void TwoPaneSelector::listFailed(const DataResultPtr& result)
{
    std::string message = result ? result->message() : std::string();
    Tips::showTipsAutoHidden(message.empty() ? LibStrings::get_common_text_data_format_error() : message);
}

std::vector<DataItemPtr> TwoPaneSelector::groups() const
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

std::vector<DataItemPtr> TwoPaneSelector::membersOf(const DataItem& group)
{
    std::vector<DataItemPtr> out;
    auto list = group.getDataItemArray("list");
    if (!list)
        return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (auto member = list->getItem(i))
            out.push_back(member);
    }
    return out;
}

void TwoPaneSelector::setPaneRows(ListView& pane, const std::vector<DataItemPtr>& rows)
{
    auto section = pane.dataOfSection(0);
    if (!section)
        return;
    section->listData()->clearItems();
    for (const auto& row : rows)
        section->listData()->addItem(row);
}

void TwoPaneSelector::reloadLists()
{
    schoolListView_->reloadData();
    classListView_->reloadData();
}

// --- Choosing

void TwoPaneSelector::focusGroup(const DataItemPtr& group)
{
    for (const auto& each : groups())
        setFocused(*each, false);
    setFocused(*group, true);
    schoolItem_ = group;
    setPaneRows(*classListView_, membersOf(*group));
}

void TwoPaneSelector::onAllSchool()
{
    const bool on = !btnAllSchool_->highlighted();
    btnAllSchool_->setHighlighted(on);
    btnAllClass_->setHighlighted(on);
    for (const auto& group : groups()) {
        setChecked(*group, on);
        for (const auto& member : membersOf(*group))
            setChecked(*member, on);
    }
    reloadLists();
}

void TwoPaneSelector::tickFocusedGroup()
{
    const bool on = !btnAllClass_->highlighted();
    btnAllClass_->setHighlighted(on);
    if (schoolItem_) {
        for (const auto& member : membersOf(*schoolItem_))
            setChecked(*member, on);
    }
    // Unticking a group's members unticks the left "全选"; ticking them
    // leaves it as it is.
    if (!on)
        btnAllSchool_->setHighlighted(false);
    if (schoolItem_)
        setChecked(*schoolItem_, on);
}
