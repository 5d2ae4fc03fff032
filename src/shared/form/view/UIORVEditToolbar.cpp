#include "UIORVEditToolbar.h"

#include "kit/category/UITableView+InputBox.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/DataTableCell.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Text.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/image/ImageToolbar.h"

#include <cstdio>

namespace {

constexpr double kToolbarHeight = 44;
constexpr const char* kOverLimitTip = "亲,超过限制字数,不要再输入了!";

ui::Color toolbarHex(const char* hex)
{
    return ui::Color::fromHexString(hex).value_or(ui::Color::black());
}

std::shared_ptr<ui::Button> toolbarButton(ui::ImagePtr normal, ui::ImagePtr disabled, double width, double leftInset)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, { 0, 0, width, kToolbarHeight });
    button->setImage(std::move(normal), ui::ControlState::Normal);
    button->setImage(std::move(disabled), ui::ControlState::Disabled);
    if (leftInset != 0)
        button->setImageEdgeInsets({ 0, leftInset, 0, 0 });
    return button;
}

std::string textOf(ui::View& input)
{
    if (auto* field = dynamic_cast<ui::TextField*>(&input))
        return field->text();
    if (auto* text = dynamic_cast<ui::TextView*>(&input))
        return text->text();
    return {};
}

DataTableCell* enclosingCell(ui::View& view)
{
    for (ui::View* v = view.superview(); v; v = v->superview()) {
        if (auto* cell = dynamic_cast<DataTableCell*>(v))
            return cell;
    }
    return nullptr;
}

} // namespace

UIORVEditToolbar::UIORVEditToolbar() = default;

UIORVEditToolbar::~UIORVEditToolbar()
{
    removeKeyboardNotifications();
}

std::shared_ptr<UIORVEditToolbar> UIORVEditToolbar::initWithListView(const std::shared_ptr<ListView>& listView)
{
    auto toolbar = std::make_shared<UIORVEditToolbar>();
    toolbar->listView_ = listView;
    toolbar->build();
    toolbar->indexInputRows();
    toolbar->registerForKeyboardNotifications();
    return toolbar;
}

void UIORVEditToolbar::build()
{
    ui::Size screen = ui::Screen::bounds().size;
    setFrame({ 0, screen.height, screen.width, kToolbarHeight });
    auto on = [this](void (UIORVEditToolbar::*action)()) { return os::bindWeak(this, action); };
    backButton_ = toolbarButton(ImageToolbar::bar_icon_prev(), ImageToolbar::bar_icon_prev_disabled(), 40, -22);
    backButton_->addTarget(ui::ControlEvent::TouchUpInside, on(&UIORVEditToolbar::backItem));
    nextButton_ = toolbarButton(ImageToolbar::bar_icon_next(), ImageToolbar::bar_icon_next_disabled(), 40, -22);
    nextButton_->addTarget(ui::ControlEvent::TouchUpInside, on(&UIORVEditToolbar::nextItem));
    pickUpButton_ = toolbarButton(ImageToolbar::bar_icon_done(), ImageToolbar::bar_icon_done_disabled(), 44, 0);
    pickUpButton_->addTarget(ui::ControlEvent::TouchUpInside, on(&UIORVEditToolbar::doneButtonClicked));

    textCountLabel_ = ui::Label::create({ 0, 0, 80, kToolbarHeight });
    textCountLabel_->setFont(ui::Font::systemFont(14));
    textCountLabel_->setTextColor(toolbarHex("#444444"));
    textCountLabel_->setHighlightedTextColor(ui::Color::red());
    textCountLabel_->setBackgroundColor(ui::Color::clear());
    textCountLabel_->setTextAlignment(ui::TextAlignment::Right);

    setItems({ ui::BarButtonItem::withCustomView(backButton_), ui::BarButtonItem::fixedSpace(10),
        ui::BarButtonItem::withCustomView(nextButton_), ui::BarButtonItem::flexibleSpace(),
        ui::BarButtonItem::withCustomView(textCountLabel_), ui::BarButtonItem::fixedSpace(10),
        ui::BarButtonItem::withCustomView(pickUpButton_) });

    auto line = ui::View::create({ 0, kToolbarHeight - 0.5, screen.width, 0.5 });
    line->setBackgroundColor(toolbarHex("#b9b9b9"));
    line->setAutoresizingMask(ui::FlexibleWidth);
    addSubview(line);
    setBarTintColor(toolbarHex("#f0f0f0"));
    setBackgroundColor(toolbarHex("#f0f0f0"));
}

void UIORVEditToolbar::indexInputRows()
{
    currentIndexPath_.reset();
    currentFocusIndex_ = 0;
    arrayEditCellIndex_.clear();
    auto list = listView();
    if (list) {
        for (int s = 0; s < list->dataOfSectionCount(); ++s) {
            const auto& rows = *list->dataOfSection(s)->listData();
            for (std::size_t r = 0; r < rows.getItemsCount(); ++r) {
                auto row = rows.getItem(r);
                if (row && DataItemFormData::hasInputBox(*row))
                    arrayEditCellIndex_.push_back({ s, int(r) });
            }
        }
        list->endEditing(true);
    }
    currentIndexPath_.reset();
    currentFocusIndex_ = 0;
    bool stepping = arrayEditCellIndex_.size() >= 2;
    backButton_->setHidden(!stepping);
    nextButton_->setHidden(!stepping);
    if (stepping)
        updateButtons();
}

ui::View* UIORVEditToolbar::inputOf(const os::Notification& notification)
{
    auto* sender = const_cast<void*>(notification.sender);
    if (!sender)
        return nullptr;
    const std::string& name = notification.name;
    if (name.rfind("UITextField", 0) == 0)
        return static_cast<ui::TextField*>(sender);
    if (name.rfind("UITextView", 0) == 0)
        return static_cast<ui::TextView*>(sender);
    return nullptr;
}

void UIORVEditToolbar::registerForKeyboardNotifications()
{
    KeyboardNotificationsDelegate::registerForKeyboardNotifications();
    editObservers_.clear();
    auto& centre = os::Environment::current().notificationCenter();
    auto observe = [&](const char* name, void (UIORVEditToolbar::*handler)(ui::View&)) {
        editObservers_.push_back(centre.addObserver(
            name, nullptr, os::bindWeak(this, [handler](UIORVEditToolbar& self, const os::Notification& n) {
                if (ui::View* input = inputOf(n))
                    (self.*handler)(*input);
            })));
    };
    observe(ui::kTextFieldTextDidBeginEditingNotification, &UIORVEditToolbar::toolbarEditBegin);
    observe(ui::kTextViewTextDidBeginEditingNotification, &UIORVEditToolbar::toolbarEditBegin);
    observe(ui::kTextFieldTextDidChangeNotification, &UIORVEditToolbar::toolbarEditChanged);
    observe(ui::kTextViewTextDidChangeNotification, &UIORVEditToolbar::toolbarEditChanged);
    observe(ui::kTextFieldTextDidEndEditingNotification, &UIORVEditToolbar::toolbarEditEnd);
    observe(ui::kTextViewTextDidEndEditingNotification, &UIORVEditToolbar::toolbarEditEnd);
}

void UIORVEditToolbar::removeKeyboardNotifications()
{
    KeyboardNotificationsDelegate::removeKeyboardNotifications();
    editObservers_.clear();
}

void UIORVEditToolbar::updateButtons()
{
    backButton_->setEnabled(currentFocusIndex_ > 0);
    nextButton_->setEnabled(currentFocusIndex_ == 0 || currentFocusIndex_ + 1 < arrayEditCellIndex_.size());
}

void UIORVEditToolbar::makeCurrent(std::size_t index)
{
    currentFocusIndex_ = index;
    currentIndexPath_ = arrayEditCellIndex_[index];
    if (auto list = listView())
        list->scrollToRowAtIndexPath(*currentIndexPath_, ui::TableViewScrollPosition::Top, false);
}

void UIORVEditToolbar::focusCurrentLater()
{
    os::Environment::current().runLoop().schedule(0.1, os::bindWeak(this, [](UIORVEditToolbar& self) {
        auto list = self.listView();
        if (list && self.currentIndexPath_)
            UITableViewInputBox::focusInputBoxAtIndexPath(*list, self.currentIndexPath_);
    }));
}

void UIORVEditToolbar::backItem()
{
    if (currentFocusIndex_ == 0 || currentFocusIndex_ > arrayEditCellIndex_.size())
        return;
    makeCurrent(currentFocusIndex_ - 1);
    updateButtons();
    focusCurrentLater();
}

void UIORVEditToolbar::nextItem()
{
    if (currentFocusIndex_ + 1 >= arrayEditCellIndex_.size())
        return;
    makeCurrent(currentFocusIndex_ + 1);
    updateButtons();
    if (auto list = listView())
        UITableViewInputBox::focusInputBoxAtIndexPath(*list, currentIndexPath_);
}

void UIORVEditToolbar::doneButtonClicked()
{
    auto keep = sharedFromThis();
    if (currentFocusIndex_ < arrayEditCellIndex_.size())
        makeCurrent(currentFocusIndex_);
    setHidden(true);
    if (auto list = listView())
        list->endEditing(true);
}

void UIORVEditToolbar::focusOnIndex(std::ptrdiff_t index)
{
    if (index < 0 || std::size_t(index) >= arrayEditCellIndex_.size())
        return;
    if (auto list = listView())
        list->endEditing(true);
    makeCurrent(std::size_t(index));
    updateButtons();
    focusCurrentLater();
}

void UIORVEditToolbar::toolbarEditBegin(ui::View& input)
{
    DataTableCell* cell = enclosingCell(input);
    std::optional<std::size_t> found;
    if (cell) {
        ui::IndexPath path = cell->indexPath();
        for (std::size_t i = 0; i < arrayEditCellIndex_.size(); ++i) {
            if (arrayEditCellIndex_[i].row == path.row && arrayEditCellIndex_[i].section == path.section) {
                found = i;
                break;
            }
        }
    }
    if (!found) {
        setHidden(true);
        return;
    }
    currentFocusIndex_ = *found;
    currentIndexPath_ = arrayEditCellIndex_[*found];
    updateButtons();
    setHidden(false);
    checkTextChanged(input);
    if (auto* parent = superview())
        parent->bringSubviewToFront(this);
}

void UIORVEditToolbar::toolbarEditChanged(ui::View& input)
{
    if (!isHidden())
        checkTextChanged(input);
}

void UIORVEditToolbar::toolbarEditEnd(ui::View& input)
{
    auto keep = sharedFromThis();
    if (auto* field = dynamic_cast<ui::TextField*>(&input))
        field->setInputView(nullptr);
    else if (auto* text = dynamic_cast<ui::TextView*>(&input))
        text->setInputView(nullptr);
    setHidden(true);
    if (auto list = listView())
        list->endEditing(true);
}

void UIORVEditToolbar::checkTextChanged(ui::View& input)
{
    if (currentFocusIndex_ < arrayEditCellIndex_.size())
        currentIndexPath_ = arrayEditCellIndex_[currentFocusIndex_];
    DataTableCell* cell = enclosingCell(input);
    bool isText = dynamic_cast<ui::TextField*>(&input) || dynamic_cast<ui::TextView*>(&input);
    std::int32_t limit = cell && cell->detail() ? DataItemFormData::inputMaxCnWordsCount(*cell->detail()) : 0;
    if (!isText || limit <= 0) {
        textCountLabel_->setText("");
        textCountLabel_->setHighlighted(false);
        return;
    }
    auto length = os::utf16Length(textOf(input));
    char counter[48];
    std::snprintf(counter, sizeof counter, "%d/%d", int(length), int(limit));
    textCountLabel_->setText(counter);
    bool over = length > std::size_t(limit);
    textCountLabel_->setHighlighted(over);
    if (over)
        Tips::showTipsAutoHidden(kOverLimitTip);
}

void UIORVEditToolbar::keyboardWillShow(const os::Notification& notification)
{
    auto* parent = superview();
    if (!parent)
        return;
    double parentHeight = parent->bounds().height();
    ui::Rect frame = this->frame();
    setFrame({ frame.x(), parentHeight, frame.width(), frame.height() });
    const auto* info = std::any_cast<ui::KeyboardInfo>(&notification.userInfo);
    double keyboardHeight = info ? info->frameEnd.height() : 216;
    double duration = info && info->animationDuration > 0 ? info->animationDuration : 0.2;
    if (!UIViewMisc::parentsVisible(*this))
        return;
    auto self = os::sharedSelf(this);
    ui::View::animate(duration, [self, parentHeight, keyboardHeight] {
        ui::Rect f = self->frame();
        self->setFrame({ f.x(), parentHeight - keyboardHeight - kToolbarHeight, f.width(), f.height() });
    });
    auto list = listView();
    if (!list)
        return;
    if (!adjustInsetsByUser_ && list->isScrollEnabled()) {
        ui::EdgeInsets inset { 0, 0, keyboardHeight + kToolbarHeight, 0 };
        list->setContentInset(inset);
        list->setScrollIndicatorInsets(inset);
    }
    if (currentIndexPath_)
        list->scrollToRowAtIndexPath(*currentIndexPath_, ui::TableViewScrollPosition::Top, false);
}

void UIORVEditToolbar::keyboardWillHidden(const os::Notification&)
{
    auto list = listView();
    if (list && !adjustInsetsByUser_ && list->isScrollEnabled()) {
        list->setContentInset({});
        list->setScrollIndicatorInsets({});
    }
    auto* parent = superview();
    if (!parent)
        return;
    double parentHeight = parent->bounds().height();
    auto self = os::sharedSelf(this);
    ui::View::animate(0.25, [self, parentHeight] {
        ui::Rect f = self->frame();
        self->setFrame({ f.x(), parentHeight, f.width(), f.height() });
    });
}
