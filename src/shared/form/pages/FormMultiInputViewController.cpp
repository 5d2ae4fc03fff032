#include "FormMultiInputViewController.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/category/UITableView+InputBox.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TextView.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/form/cell/FormMultiInputViewCell.h"
#include "shared/form/view/UIORVEditToolbar.h"
#include "shared/util/ViewUtil.h"

#include <algorithm>

namespace {

ui::TextView* firstTextView(ui::View& view)
{
    for (const auto& sub : view.subviews()) {
        if (auto* text = dynamic_cast<ui::TextView*>(sub.get()))
            return text;
        if (auto* found = firstTextView(*sub))
            return found;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<FormMultiInputViewController> FormMultiInputViewController::showMultiInput(
    const std::shared_ptr<ui::ViewController>& from, const std::string& text, const std::string& placeholder,
    const std::string& title, bool isRequired, std::int32_t maxCnWords,
    std::weak_ptr<FormMultiInputViewControllerDelegate> delegate)
{
    auto page = create<FormMultiInputViewController>();
    page->srcText_ = text;
    page->placeholder_ = placeholder;
    page->isRequired_ = isRequired;
    page->maxCnWords_ = maxCnWords;
    page->delegate_ = std::move(delegate);
    page->setTitle(title);
    page->showBaseViewController(from, false);
    return page;
}

void FormMultiInputViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    doneItem_ = ViewUtil::barButton("完成", os::bindWeak(this, &FormMultiInputViewController::submitData));
    navigationItem().setRightBarButtonItem(doneItem_);
    inputText_ = srcText_;

    listView_ = ListView::create(view()->bounds());
    listView_->setCtrl(os::sharedSelf(this));
    listView_->setScrollEnabled(false);
    auto section = listView_->addSectionWithDataCellClass(DataTableCell::cls<FormMultiInputViewCell>());
    auto row = DataItemFormData::itemWithCellTitle("", 18);
    DataItemFormData::setFormValue(*row, inputText_);
    DataItemFormData::setPlaceholder(*row, placeholder_);
    DataItemFormData::setInputMaxCnWordsCount(*row, maxCnWords_);
    section->listData()->clearItems();
    section->listData()->addItem(row);
    view()->addSubview(listView_);
    listView_->reloadData();
    listView_->layoutIfNeeded();

    toolBar_ = UIORVEditToolbar::initWithListView(listView_);
    toolBar_->setAdjustInsetsByUser(true);
    view()->addSubview(toolBar_);

    registerForKeyboardNotifications();
}

void FormMultiInputViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // The keyboard comes up once the page is on screen, so the toolbar and
    // the text area hear it show and make room for it.
    if (focusedOnce_)
        return;
    focusedOnce_ = true;
    UITableViewInputBox::focusInputBoxAtIndexPath(*listView_, ui::IndexPath { 0, 0 });
}

void FormMultiInputViewController::takeText(ui::View& input)
{
    if (auto* text = dynamic_cast<ui::TextView*>(&input))
        inputText_ = NSStringMisc::trim(text->text());
    if (isRequired_ && doneItem_)
        doneItem_->setEnabled(!inputText_.empty());
}

void FormMultiInputViewController::onEditingChanged(ui::View& input)
{
    takeText(input);
}

void FormMultiInputViewController::onEndEdited(ui::View& input)
{
    takeText(input);
}

void FormMultiInputViewController::submitData()
{
    view()->endEditing(true);
    if (isRequired_ && inputText_.empty())
        return;
    auto keep = shared_from_this();
    if (auto delegate = delegate_.lock())
        delegate->onFormMultiInputViewController(*this, inputText_);
    closeViewController();
}

void FormMultiInputViewController::sizeTextArea(double height)
{
    if (!listView_)
        return;
    auto cell = listView_->cellForRowAtIndexPath(ui::IndexPath { 0, 0 });
    ui::TextView* text = cell ? firstTextView(*cell) : nullptr;
    if (!text)
        return;
    ui::Rect frame = text->frame();
    text->setFrame({ frame.x(), frame.y(), frame.width(), std::max(0.0, height) });
}

void FormMultiInputViewController::onKeyboardWillShow(double keyboardHeight)
{
    double toolbarHeight = toolBar_ ? toolBar_->frame().height() : 0;
    sizeTextArea(view()->bounds().height() - keyboardHeight - toolbarHeight);
}

void FormMultiInputViewController::onKeyboardWillHidden()
{
    sizeTextArea(view()->bounds().height());
}
